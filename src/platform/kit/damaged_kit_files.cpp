#include "platform/kit/damaged_kit_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/kit/help.h"
#include "platform/kit/kit_files.h"
#include "platform/runtime/os/paths.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"

namespace inv::kit {

namespace fs = std::filesystem;

namespace {

// "20270104-011900", the program's clock's date and time.
std::string stamp() {
  rt::Ymd d = rt::ymd(rt::clock().today());
  int32_t t = rt::clock().time_of_day() / 100;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", d.year, d.month, d.day, t / 3600, t / 60 % 60, t % 60);
  return buf;
}

bool there(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Renames the file (and what lies beside it: a database's log) aside; the
// line that says so, or empty when it could not be moved.
std::string set_aside(const fs::path& path, const std::vector<std::string>& sides, const std::string& what) {
  fs::path aside = path;
  aside += ".damaged-" + stamp();
  for (int n = 2; there(aside); ++n) {
    aside = path;
    aside += ".damaged-" + stamp() + "-" + std::to_string(n);
  }
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) return {};
  for (const std::string& side : sides) {
    fs::path from = path.string() + side;
    if (there(from)) fs::rename(from, aside.string() + side, ec);
  }
  return "The " + what + " " + path.filename().string() + " could not be read: kept as " +
         aside.filename().string() + ", made again.";
}

// A database of the kit's that is there but cannot be opened as one of the program's.
bool damaged_database(rt::RecordFile& file) {
  const fs::path path = file.path();
  if (!there(path) || file.is_open()) return false;
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  file.open();
  const int error = file.error();
  if (error == 0) file.close();
  return error == rt::error_code::BAD_FILE;
}

// Help window text that is no text: not a plain file, or one with NUL bytes.
bool damaged_text(const fs::path& path) {
  std::error_code ec;
  if (!there(path)) return false;
  if (!fs::is_regular_file(path, ec)) return true;
  std::ifstream in(path, std::ios::binary);
  char buf[1 << 16];
  while (in.read(buf, sizeof buf), in.gcount() > 0)
    for (std::streamsize i = 0; i < in.gcount(); ++i)
      if (buf[i] == '\0') return true;
  return false;
}

}  // namespace

std::vector<std::string> set_aside_damaged_kit_files() {
  std::vector<std::string> lines;
  auto add = [&](std::string line) {
    if (!line.empty()) lines.push_back(std::move(line));
  };
  const std::vector<std::string> database_sides = {"-wal", "-shm", "-journal"};
  if (damaged_database(help_pages_file())) add(set_aside(help_pages_file().path(), database_sides, "help pages file"));
  if (damaged_database(colour_file())) add(set_aside(colour_file().path(), database_sides, "colour sets file"));
  const fs::path window = rt::dos_path(help_window_file().empty() ? "ZUL.HLP" : help_window_file());
  if (damaged_text(window)) add(set_aside(window, {}, "help window text"));
  return lines;
}

}  // namespace inv::kit
