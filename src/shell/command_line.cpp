/*
 * Turns the program's arguments into an action and carries it out. Help, version and usage errors
 * are answered without touching a directory; otherwise the working directory is found, made where
 * missing and entered, the server is chosen, and the full-screen program or a subcommand runs. The
 * process changes its current folder on the way, so the folder it started in is kept for file
 * names the user gives. Output of a subcommand goes through stream pointers that are set for the
 * length of its run.
 */
#include "shell/command_line.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "data/folder_names.h"
#include "platform/runtime/records/server_choice.h"
#include "shell/version.h"

namespace inv::shell {

namespace {

namespace fs = std::filesystem;

// The text comes without prefix or line end, as run_command_line adds "inv: " and the usage lines.
CommandLine error_of(std::string text) {
  CommandLine c;
  c.action = CommandLine::Action::Error;
  c.error = std::move(text);
  return c;
}

// The result points into the table, so the table must outlive each CommandLine that holds it.
const Subcommand* find_subcommand(const std::vector<Subcommand>& table, std::string_view name) {
  auto it = std::find_if(table.begin(), table.end(), [&](const Subcommand& s) { return s.name == name; });
  return it == table.end() ? nullptr : &*it;
}

// Hands out the pointer itself by reference, so that CommandStreams can set it. Null means that no
// run has set a stream, and command_out then falls back to std::cout.
std::ostream*& out_stream() {
  static std::ostream* s = nullptr;
  return s;
}
std::ostream*& err_stream() {
  static std::ostream* s = nullptr;
  return s;
}

// The streams of one run, given back when it ends.
class CommandStreams {
 public:
  // The earlier pointers are kept, not assumed null, so a run within another gives the outer one
  // its streams back.
  CommandStreams(std::ostream& out, std::ostream& err) : out_(out_stream()), err_(err_stream()) {
    out_stream() = &out;
    err_stream() = &err;
  }
  ~CommandStreams() {
    out_stream() = out_;
    err_stream() = err_;
  }
  // The destructor of a copy would put the old streams back while the run still needs its own.
  CommandStreams(const CommandStreams&) = delete;
  CommandStreams& operator=(const CommandStreams&) = delete;

 private:
  std::ostream* out_;
  std::ostream* err_;
};

// The current folder from before enter_directory changed it. Empty until run_command_line sets it,
// or when the system could not name it.
fs::path& started_in() {
  static fs::path path;
  return path;
}

// An unset variable and an empty one both give "", so callers treat them alike.
std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// An entry of the help: the name at two blanks, its text at column 17, or on
// the next line below a longer name.
void add_entry(std::string& out, const std::string& name, const std::string& text) {
  constexpr size_t column = 17;
  out += "  " + name;
  // "--help" has 6 characters and gets 9 blanks: 2 + 6 + 9 = 17. A name of 14 still fits with one
  // blank; INV_SAFETY_COPY, with 15, sends its text to the next line.
  if (name.size() + 3 <= column)
    out += std::string(column - 2 - name.size(), ' ');
  else
    out += "\n" + std::string(column, ' ');
  out += text + "\n";
}

// A subcommand that failed leaves no working directory it made: the lock
// file it took goes, then each folder it made, innermost first, where empty.
void forget_made_folders(const std::vector<fs::path>& made) {
  // Goes back first, so that the process does not stand in a folder it is about to remove. Errors
  // are ignored throughout, and fs::remove leaves a folder that still holds something. The list
  // must not be empty, because its last entry is taken as the place of the lock file.
  std::error_code ec;
  fs::current_path(started_in(), ec);
  fs::remove(made.back() / data::LOCK_FILE, ec);
  for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove(*it, ec);
}

}  // namespace

// Reads from left to right and stops at the first error or request for help or version. The
// options of inv itself are recognised after a subcommand too; what remains there is passed on to
// the subcommand.
CommandLine parse_command_line(const std::vector<std::string>& args, const std::vector<Subcommand>& table) {
  CommandLine c;
  bool options_ended = false;
  bool dir_option = false, dir_argument = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is too short to be an option and counts as a plain word.
    bool option = !options_ended && a.size() > 1 && a[0] == '-';
    if (option && a == "--") {
      // The "--" itself is dropped. After it "-house" can name a directory, and a subcommand
      // receives "--dir" as an argument of its own.
      options_ended = true;
      continue;
    }
    if (option && (a == "--help" || a == "-h")) {
      CommandLine help;
      help.action = CommandLine::Action::Help;
      // Only a subcommand already read counts: its name before --help asks for its own help, after
      // --help it is not looked at.
      help.subcommand = c.subcommand;
      return help;
    }
    if (option && (a == "--version" || a == "-V")) {
      CommandLine version;
      version.action = CommandLine::Action::Version;
      return version;
    }
    if (option && (a == "--dir" || a.starts_with("--dir="))) {
      std::string value;
      if (a == "--dir") {
        if (i + 1 >= args.size()) return error_of("--dir needs the name of a directory");
        // The next argument is taken as it stands, even with a leading dash, and the step of i
        // keeps the loop from reading it again.
        value = args[++i];
      } else {
        value = a.substr(6);
      }
      // An empty directory in the result means that none was given, so accepting one here would
      // silently select the default.
      if (value.empty()) return error_of("--dir needs the name of a directory");
      if (dir_option || dir_argument) return error_of("the working directory is given twice");
      dir_option = true;
      c.directory = value;
      continue;
    }
    if (option && (a == "--server" || a.starts_with("--server="))) {
      std::string value;
      if (a == "--server") {
        if (i + 1 >= args.size()) return error_of("--server needs a connection string (postgresql://...)");
        value = args[++i];
      } else {
        value = a.substr(9);
      }
      if (value.empty()) return error_of("--server needs a connection string (postgresql://...)");
      // Empty values were refused just above, so a filled server text is proof enough of an
      // earlier --server.
      if (!c.server.empty()) return error_of("the server is given twice");
      c.server = value;
      continue;
    }
    // Stands after inv's own options and before the unknown-option error, so that a subcommand can
    // have options inv does not know.
    if (c.subcommand) {  // its own arguments and options
      c.arguments.push_back(a);
      continue;
    }
    if (option) return error_of("unknown option " + a);
    // Once a directory stands as a plain word, later words are no longer looked up as subcommands:
    // a subcommand goes first, or the directory is given with --dir.
    if (const Subcommand* s = dir_argument ? nullptr : find_subcommand(table, a)) {
      c.subcommand = s;
      c.action = CommandLine::Action::Subcommand;
      continue;
    }
    if (a.empty()) return error_of("the name of the working directory is empty");
    if (dir_option || dir_argument) return error_of("give one working directory, not " + c.directory + " and " + a);
    dir_argument = true;
    c.directory = a;
  }
  return c;
}

std::string default_directory() {
  std::string data_home = environment("XDG_DATA_HOME");
  // The XDG rules allow only absolute paths here, so a relative value is passed over as if unset.
  if (!data_home.empty() && data_home[0] == '/') return (fs::path(data_home) / "inv").string();
  std::string home = environment("HOME");
  if (home.empty()) {
    // Without HOME the user's entry in the password database supplies the folder. If that fails
    // too, the result is empty and the caller must handle it.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) return "";
  return (fs::path(home) / ".local" / "share" / "inv").string();
}

std::string usage_text(const std::vector<Subcommand>& table) {
  std::string out = "Usage: inv [--server CONNINFO] [--dir DIRECTORY] [DIRECTORY]\n";
  for (const Subcommand& s : table) {
    out += "       inv [--server CONNINFO] [--dir DIRECTORY] " + std::string(s.name);
    if (!s.arguments.empty()) out += " " + std::string(s.arguments);
    out += "\n";
  }
  out += "       inv --help | --version\n";
  return out;
}

std::string help_text(const std::vector<Subcommand>& table) {
  std::string where = default_directory();
  std::string out = usage_text(table);
  out +=
      "\n"
      "inv keeps a household or office inventory for insurance purposes: the items\n"
      "you own, the policies that cover them, businesses, claims, dated tasks and\n"
      "notes, with exact reports. It is a full-screen program for the terminal.\n"
      "\n"
      "Options:\n"
      "  DIRECTORY, --dir DIRECTORY\n"
      "                 the working directory: the inventory files (DATA/), colour\n"
      "                 sets, help and documents; made, readable by you alone, when\n"
      "                 it is missing. Default: $XDG_DATA_HOME/inv, else\n"
      "                 ~/.local/share/inv";
  // The option text above ends without a full stop, so that the actual path can follow where a
  // home folder is known.
  out += where.empty() ? ".\n" : " (here: " + where + ").\n";
  out +=
      "  --server CONNINFO\n"
      "                 keep the inventories and the files they share on a\n"
      "                 PostgreSQL server: a libpq connection string or URI\n"
      "                 (postgresql://host/inventory?sslmode=verify-full). The\n"
      "                 password comes from ~/.pgpass, PGPASSWORD or a service\n"
      "                 file, never from inv. Default: $INV_SERVER, else none\n"
      "                 (SQLite files in the working directory's DATA/).\n";
  add_entry(out, "--help", "show this text and end");
  add_entry(out, "--version", "show the version and end");
  if (!table.empty()) {
    out += "\nSubcommands (on the same working directory, without a terminal):\n";
    for (const Subcommand& s : table) {
      std::string form(s.name);
      if (!s.arguments.empty()) form += " " + std::string(s.arguments);
      add_entry(out, form, std::string(s.summary));
    }
    out += "Each has its own help: inv SUBCOMMAND --help.\n";
  }
  out += "\nEnvironment:\n";
  add_entry(out, "INV_SERVER", "the server when --server is not given (a connection string or URI)");
  add_entry(out, "INV_COLOURS", "direct, palette, 256, 16, 8 or mono: how colours are drawn");
  add_entry(out, "COLORTERM", "truecolor or 24bit: the terminal shows direct colour");
  add_entry(out, "ESCDELAY", "milliseconds to wait after Esc for the rest of a key (35)");
  add_entry(out, "TERM", "the terminal type");
  add_entry(out, "INV_SAFETY_COPY", "off: no safety copy of the data in backups/ at start-up");
  add_entry(out, "INV_SAFETY_COPIES", "how many safety copies are kept at most (7)");
  add_entry(out, "INV_SAFETY_COPY_SPACE", "the most space they take: 3x the data (the default), or 500M, 2G");
  out += "\nThe manual page inv(1) says more; inside the program F1 opens the help.\n";
  return out;
}

// Makes the directory where needed and moves the process into it. On failure it returns false with
// a full sentence in *error, which must not be null; made_now may be null and otherwise collects
// the made folders, outermost first.
bool enter_directory(const std::string& directory, std::string* error, std::vector<fs::path>* made_now) {
  fs::path path(directory);
  // Each missing folder on the way is made for the user alone.
  fs::path made;
  for (const fs::path& part : path) {
    // For "a/b/c" this grows through "a", "a/b" and "a/b/c", so a parent exists before its child
    // is made.
    made /= part;
    struct stat st {};
    // stat follows symbolic links, so a link to a directory is accepted as one.
    if (stat(made.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) {
        *error = "inv cannot use " + directory + " as its working directory: " + made.string() +
                 " is not a directory.";
        return false;
      }
      continue;
    }
    // errno still comes from stat here: anything but a missing name, such as a denied access, ends
    // the attempt. EEXIST from mkdir is accepted, as another process may have made the folder in
    // between.
    if (errno != ENOENT || (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)) {
      *error = "inv cannot make its working directory " + made.string() + ": " + std::strerror(errno) + ".";
      return false;
    }
    // Stored as an absolute path, because a relative one would point elsewhere after chdir.
    if (made_now) made_now->push_back(fs::absolute(made));
  }
  if (chdir(path.c_str()) != 0) {
    *error = "inv cannot work in " + directory + ": " + std::strerror(errno) + ".";
    return false;
  }
  return true;
}

// Returns the exit status: 0 for help and version, EXIT_USAGE for bad arguments, EXIT_SET_UP when
// there is no usable directory, otherwise what the program or subcommand returns.
int run_command_line(const std::vector<std::string>& args, const std::vector<Subcommand>& table,
                     const std::function<int()>& interactive, std::ostream& out, std::ostream& err) {
  CommandLine c = parse_command_line(args, table);
  switch (c.action) {
    case CommandLine::Action::Help:
      if (c.subcommand && !c.subcommand->help.empty())
        out << c.subcommand->help;
      else
        out << help_text(table);
      return 0;
    case CommandLine::Action::Version:
      out << "inv " << VERSION << "\n";
      return 0;
    case CommandLine::Action::Error:
      err << "inv: " << c.error << "\n" << usage_text(table) << "Try 'inv --help' for more.\n";
      return EXIT_USAGE;
    case CommandLine::Action::Run:
    case CommandLine::Action::Subcommand:
      break;
  }
  std::string directory = c.directory.empty() ? default_directory() : c.directory;
  if (directory.empty()) {
    err << "inv: no home folder is known, so there is no default working directory; give one with --dir.\n";
    return EXIT_SET_UP;
  }
  std::string error;
  std::error_code ec;
  // Has to come before enter_directory, which changes the current folder.
  started_in() = fs::current_path(ec);
  // Checked before any folder is made: a subcommand that needs existing data would otherwise
  // create an empty directory and work on that.
  if (c.subcommand && !c.subcommand->nothing_to.empty() && !fs::is_directory(directory, ec)) {
    err << "inv " << c.subcommand->name << ": there is nothing to " << c.subcommand->nothing_to << ": "
        << fs::absolute(directory, ec).lexically_normal().string() << " holds no inventory ("
        << (fs::exists(directory, ec) ? "it is not a folder" : "there is no such folder") << ")\n";
    return EXIT_SET_UP;
  }
  std::vector<fs::path> made;
  if (!enter_directory(directory, &error, &made)) {
    err << error << "\n";
    return EXIT_SET_UP;
  }
  // The server's text is kept in memory only: never written, never shown whole.
  if (std::string server = c.server.empty() ? environment("INV_SERVER") : c.server; !server.empty())
    rt::choose_server(server);
  // The full-screen program returns here, so folders made for it stay whatever its status.
  if (!c.subcommand) return interactive();
  CommandStreams streams(out, err);
  int status = c.subcommand->run(c.arguments);
  // After success the new folders stay, as they are now the working directory; folders that were
  // there before are not in the list.
  if (status != 0 && !made.empty()) forget_made_folders(made);
  return status;
}

std::ostream& command_out() { return out_stream() ? *out_stream() : std::cout; }
std::ostream& command_err() { return err_stream() ? *err_stream() : std::cerr; }

// The process works inside the working directory by now, but users mean names relative to where
// they typed the command: "list.csv" typed in /home/me becomes /home/me/list.csv. With no known
// starting folder the name stays as given.
std::filesystem::path user_path(const std::string& name) {
  fs::path p(name);
  if (p.is_absolute() || started_in().empty()) return p;
  return started_in() / p;
}

}  // namespace inv::shell
