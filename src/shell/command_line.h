#pragma once
// The command line:
//   inv [--server CONNINFO] [--dir DIRECTORY | DIRECTORY]  the full-screen program
//   inv [--dir DIRECTORY] SUBCOMMAND [ARGS...]  work on the same folder, no terminal
//   inv --help | --version                      no terminal either
// The working directory holds the inventory; without one the program uses
// $XDG_DATA_HOME/inv, else ~/.local/share/inv, made (0700) when missing, so
// that data never lands in whatever folder the user stood in. A subcommand
// is one entry of the table (subcommands.h); --dir, --help and --version are
// shared by all of them, and a subcommand's own options pass through to it.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace inv::shell {

struct Subcommand {
  std::string_view name;       // as typed: "check"
  std::string_view arguments;  // what may follow it, for the usage: "[FILE]"
  std::string_view summary;    // one line for --help
  // Runs in the working directory (the current directory by then) with the
  // arguments after its name; returns the program's exit status.
  std::function<int(const std::vector<std::string>& args)> run;
  // What `inv NAME --help` shows: its usage, options and what it does.
  std::string_view help = {};
  // What it does to a working directory, for the words when that folder does
  // not exist: "back up". Such a subcommand never makes the folder; empty
  // for one that makes it (restore), which removes it again if it fails.
  std::string_view nothing_to = {};
};

struct CommandLine {
  enum class Action : uint8_t { Run, Subcommand, Help, Version, Error };
  Action action = Action::Run;
  std::string directory;  // as given; empty for the default
  std::string server;     // --server: a libpq connection string or URI; empty: none given
  const Subcommand* subcommand = nullptr;
  std::vector<std::string> arguments;  // the subcommand's
  std::string error;                   // what is wrong (Action::Error)
};

// Exit statuses: a wrong command line, and a folder or terminal that cannot be used.
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_SET_UP = 1;

// A subcommand's --help (after its name) is its own: Action::Help with the
// subcommand set shows its help text.

CommandLine parse_command_line(const std::vector<std::string>& args, const std::vector<Subcommand>& table);

// $XDG_DATA_HOME/inv where XDG_DATA_HOME is an absolute path, else
// ~/.local/share/inv; empty when no home folder is known.
std::string default_directory();

std::string usage_text(const std::vector<Subcommand>& table);
std::string help_text(const std::vector<Subcommand>& table);

// Makes the folder where it is missing (0700, with missing parents) and
// changes into it; false with a message. `made` gets the folders it made,
// outermost first.
bool enter_directory(const std::string& directory, std::string* error, std::vector<std::filesystem::path>* made = nullptr);

// The whole command line: help, version and errors are written to out and
// err; otherwise the program works in the folder, running the subcommand or
// `interactive` (the full-screen program). Returns the exit status.
int run_command_line(const std::vector<std::string>& args, const std::vector<Subcommand>& table,
                     const std::function<int()>& interactive, std::ostream& out, std::ostream& err);

// Where a subcommand writes: the streams run_command_line was given, while
// it runs (standard output and error otherwise).
std::ostream& command_out();
std::ostream& command_err();

// A name from the command line as a path: a relative name from the folder the
// command was started in, before it changed into the working directory.
std::filesystem::path user_path(const std::string& name);

}  // namespace inv::shell
