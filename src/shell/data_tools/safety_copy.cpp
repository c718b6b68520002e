#include "shell/data_tools/safety_copy.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "data/databases.h"
#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/new_files.h"
#include "platform/runtime/values/strings.h"
#include "shell/data_tools/backup_file.h"

namespace inv::shell {

namespace fs = std::filesystem;

namespace {

constexpr std::time_t DAY = 24 * 60 * 60;
constexpr std::time_t STALE_PARTIAL = 60 * 60;
constexpr std::string_view HEAD = "inv-safety-", TAIL = ".tar";

// The time in a copy's name, or -1 when the name is not one of ours.
std::time_t time_of_name(const std::string& name) {
  // inv-safety-YYYYMMDDTHHMMSSZ.tar
  if (name.size() != HEAD.size() + 16 + TAIL.size() || !name.starts_with(HEAD) || !name.ends_with(TAIL)) return -1;
  std::tm t{};
  std::string stamp = name.substr(HEAD.size(), 16);
  if (stamp[8] != 'T' || stamp[15] != 'Z') return -1;
  for (std::size_t i = 0; i < 15; ++i)
    if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return -1;
  t.tm_year = std::stoi(stamp.substr(0, 4)) - 1900;
  t.tm_mon = std::stoi(stamp.substr(4, 2)) - 1;
  t.tm_mday = std::stoi(stamp.substr(6, 2));
  t.tm_hour = std::stoi(stamp.substr(9, 2));
  t.tm_min = std::stoi(stamp.substr(11, 2));
  t.tm_sec = std::stoi(stamp.substr(13, 2));
  return timegm(&t);
}

void record_error(const fs::path& folder, const std::string& copy, const std::string& error) {
  std::error_code ec;
  if (error.empty()) {
    fs::remove(folder / SAFETY_ERROR_FILE, ec);
    return;
  }
  rt::write_private_file(folder / SAFETY_ERROR_FILE, "The safety copy " + copy + " could not be taken: " + error + "\n");
}

}  // namespace

std::string safety_copy_name(std::time_t taken) {
  std::tm t{};
  gmtime_r(&taken, &t);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &t);
  return std::string(HEAD) + buf + std::string(TAIL);
}

std::vector<std::pair<std::time_t, fs::path>> safety_copies(const fs::path& folder) {
  std::vector<std::pair<std::time_t, fs::path>> copies;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::time_t t = time_of_name(it->path().filename().string());
    if (t >= 0 && it->is_regular_file(ec)) copies.emplace_back(t, it->path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

bool safety_copy_due(const fs::path& root, std::time_t now) {
  auto copies = safety_copies(root / SAFETY_FOLDER);
  if (copies.empty()) return true;
  std::time_t newest = copies.back().first;
  return now - newest >= DAY || newest > now;
}

void prune_safety_copies(const fs::path& folder, int keep) {
  auto copies = safety_copies(folder);
  std::error_code ec;
  for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < copies.size(); ++i) fs::remove(copies[i].second, ec);
  auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::size_t cut = name.find(".partial-");
    if (cut == std::string::npos || time_of_name(name.substr(0, cut)) < 0) continue;
    std::error_code tec;
    if (now - fs::last_write_time(it->path(), tec) >= std::chrono::seconds(STALE_PARTIAL) && !tec)
      fs::remove(it->path(), tec);
  }
}

std::string take_safety_copy(const fs::path& root, std::time_t now) {
  if (!data::holds_inventory(root)) return {};
  fs::path folder = root / SAFETY_FOLDER;
  if (int e = rt::make_private_folders(folder); e != 0) return folder.string() + ": " + rt::dos_error_text(e);
  std::string name = safety_copy_name(now);
  BackupResult r = write_backup(root, folder / name);
  record_error(folder, name, r.error);
  prune_safety_copies(folder, SAFETY_COPIES_KEPT);
  return r.error;
}

bool safety_copy_enabled() {
  const char* v = std::getenv("INV_SAFETY_COPY");
  if (!v) return true;
  std::string s = rt::upper(v);
  return s != "OFF" && s != "0" && s != "NO" && s != "FALSE";
}

void start_safety_copy(const fs::path& root) {
  std::time_t now = std::time(nullptr);
  if (!safety_copy_enabled() || !safety_copy_due(root, now)) return;
  pid_t child = ::fork();
  if (child < 0) return;  // no process to spare: the next start tries again
  if (child > 0) {
    // The middle process ends at once, so the copy belongs to init and the
    // program has no child to wait for.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return;
  }
  if (::fork() != 0) ::_exit(0);
  ::setsid();
  if (int null = ::open("/dev/null", O_RDWR); null >= 0) {
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (null > 2) ::close(null);
  }
  ::setpriority(PRIO_PROCESS, 0, 10);  // the program the user works in comes first
  take_safety_copy(root, now);
  ::_exit(0);
}

}  // namespace inv::shell
