#pragma once
// What the data subcommands share: their own arguments, and how they end
// with a message on standard error (status 2 for a wrong command line, 1
// for data that cannot be read, written or trusted).
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace inv::shell {

constexpr int EXIT_DATA = 1;

struct ToolArgs {
  std::map<std::string, std::string> options;  // "--set" -> "2"
  std::map<std::string, std::vector<std::string>> repeated;  // "--map" -> each value in order
  std::vector<std::string> flags;  // the flags given ("--dry-run")
  std::vector<std::string> plain;
  std::string error;  // what is wrong with the command line
  bool has(std::string_view flag) const;
};

// Options that take a value (--set N or --set=N), given once each; options
// that take one each time they are given; flags without a value; and the
// other arguments in order. After "--" everything is plain.
ToolArgs parse_tool_args(const std::vector<std::string>& args, std::initializer_list<std::string_view> value_options,
                         std::initializer_list<std::string_view> repeatable = {},
                         std::initializer_list<std::string_view> flags = {});

// "inv NAME: text" on standard error; a usage error adds where help is.
int usage_error(std::string_view name, const std::string& text);
int data_error(std::string_view name, const std::string& text);

// Why `path` cannot be read as a file: there is none, it is a folder, or it
// is something else (a FIFO, a device, a socket); empty for a regular file
// (or a link to one).
std::string not_a_file(const std::filesystem::path& path);

// The current time as a name part: "20261221-101500" (local time).
std::string local_stamp();
// The current time in UTC, ISO 8601: "2026-12-21T10:15:00Z".
std::string utc_iso_time();

}  // namespace inv::shell
