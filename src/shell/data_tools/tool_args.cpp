/*
 * Sorts a data subcommand's arguments into options, flags and plain words, and gives the
 * subcommands their error endings, file check and time stamps. Parsing goes left to right and
 * stops at the first mistake, leaving what was already sorted beside the error text, so a caller
 * has to look at error before using the rest. The ending helpers print the message and return the
 * exit status for the caller to pass on.
 */
#include "shell/data_tools/tool_args.h"

#include <algorithm>
#include <ctime>

#include "shell/command_line.h"

namespace inv::shell {

namespace {

std::string format_time(const char* format, bool utc) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  if (utc)
    gmtime_r(&now, &t);
  else
    localtime_r(&now, &t);
  char buf[64];
  // Both formats in use fit the buffer: 15 characters for the local stamp, 20 for the UTC one.
  std::strftime(buf, sizeof buf, format, &t);
  return buf;
}

}  // namespace

bool ToolArgs::has(std::string_view flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }

ToolArgs parse_tool_args(const std::vector<std::string>& args, std::initializer_list<std::string_view> value_options,
                         std::initializer_list<std::string_view> repeatable,
                         std::initializer_list<std::string_view> flags) {
  ToolArgs out;
  bool ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" and an empty argument count as plain too.
    if (ended || a.size() < 2 || a[0] != '-') {
      out.plain.push_back(a);
      continue;
    }
    if (a == "--") {
      ended = true;
      continue;
    }
    if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
      if (!out.has(a)) out.flags.push_back(a);
      continue;
    }
    // Without '=' find gives npos and the name is the whole argument; "--set=2" gives the name
    // "--set" and, below, the value "2".
    std::string name = a.substr(0, a.find('='));
    const bool repeats = std::find(repeatable.begin(), repeatable.end(), name) != repeatable.end();
    if (!repeats && std::find(value_options.begin(), value_options.end(), name) == value_options.end()) {
      out.error = "unknown option " + a;
      return out;
    }
    std::string value;
    if (name.size() < a.size()) {
      value = a.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: "--set --dry-run" makes "--dry-run" the
      // value of "--set".
      value = args[++i];
    } else {
      out.error = name + " needs a value";
      return out;
    }
    if (repeats) {
      out.repeated[name].push_back(value);
      continue;
    }
    if (out.options.count(name)) {
      out.error = name + " is given twice";
      return out;
    }
    out.options[name] = value;
  }
  return out;
}

int usage_error(std::string_view name, const std::string& text) {
  command_err() << "inv " << name << ": " << text << "\nTry 'inv " << name << " --help'.\n";
  return EXIT_USAGE;
}

int data_error(std::string_view name, const std::string& text) {
  command_err() << "inv " << name << ": " << text << "\n";
  return EXIT_DATA;
}

std::string not_a_file(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::file_status st = fs::status(path, ec);
  if (fs::is_regular_file(st)) return {};
  if (fs::is_directory(st)) return path.string() + " is a folder, not a file";
  if (fs::exists(st)) return path.string() + " is not a regular file (a FIFO, a device or a socket)";
  // status follows links, so a dangling one looks missing until symlink_status examines the link
  // itself; that call also refills ec for the test below.
  if (fs::is_symlink(fs::symlink_status(path, ec))) return path.string() + " is a symbolic link to nothing";
  if (ec && ec != std::errc::no_such_file_or_directory) return path.string() + ": " + ec.message();
  return path.string() + ": there is no such file";
}

std::string local_stamp() { return format_time("%Y%m%d-%H%M%S", false); }
std::string utc_iso_time() { return format_time("%Y-%m-%dT%H:%M:%SZ", true); }

}  // namespace inv::shell
