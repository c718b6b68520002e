/*
 * Supplies the routing tests with a printed report and a shell script that stands in for the print
 * command. The script counts its runs in the file calls and stores each run's arguments and input
 * under that number, where the recorded_ functions find them. The names are relative, so script
 * and readers must share a working directory.
 */
#include "reports/routing_fixture.h"

#include <fstream>
#include <sstream>

namespace inv::test {

namespace fs = std::filesystem;

std::string three_page_report() {
  const std::string setup = "\x1b@\x0f";  // reset, condensed
  const std::string wide(133, '9');
  return "\r"
         "\r" + setup + "Household Inventory\r\n"
         "\r╔════╦══╗\r\n"
         "\r║ Bed║½ ║ café £12\r\n"
         "\r╚════╩══╝\r\n"
         "\r\n"
         "\r   Page 1\r\n\x0c\r"
         "\r" + setup + "Household Inventory\r\n"
         "\r" + wide + "\r\n"
         "\r   Page 2\r\n\x0c\r"
         "\r" + setup + "Totals\r\n"
         "\r│ total │\r\n"
         "\r   Page 3\r\n\x0c\r";
}

// Written out by hand, not derived from the bytes above, so a change to one needs the same change
// in the other.
std::vector<std::vector<std::string>> three_page_lines() {
  return {
      {"Household Inventory", "╔════╦══╗", "║ Bed║½ ║ café £12", "╚════╩══╝", "", "   Page 1"},
      {"Household Inventory", std::string(133, '9'), "   Page 2"},
      {"Totals", "│ total │", "   Page 3"},
  };
}

void write_recording_command(const std::string& name) {
  write_file(name,
             "#!/bin/sh\n"
             "n=$(( $(cat calls 2>/dev/null || echo 0) + 1 ))\n"
             "echo $n > calls\n"
             "printf '%s\\n' \"$@\" > argv.$n\n"
             "cat > input.$n\n"
             "if [ -f fail ]; then cat fail >&2; exit 1; fi\n");
  fs::permissions(name, fs::perms::owner_all);
}

int recorded_calls() {
  std::ifstream in("calls");
  // Stays 0 when the script has not run and there is no file to read.
  int n = 0;
  in >> n;
  return n;
}

// A call without arguments reads back as one empty string, because printf still writes a line end.
std::vector<std::string> recorded_argv(int call) {
  std::ifstream in("argv." + std::to_string(call));
  std::vector<std::string> argv;
  for (std::string line; std::getline(in, line);) argv.push_back(line);
  return argv;
}

std::string recorded_input(int call) { return read_file("input." + std::to_string(call)); }

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes are on file when the
// function returns.
void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace inv::test
