#include "shell/data_tools/safety_copy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "data/databases.h"
#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/new_files.h"
#include "platform/runtime/values/strings.h"
#include "shell/data_tools/backup_file.h"
#include "shell/data_tools/kept_files.h"

namespace inv::shell {

namespace fs = std::filesystem;

namespace {

constexpr std::time_t DAY = 24 * 60 * 60;
constexpr std::time_t STALE_PARTIAL = 60 * 60;
constexpr std::string_view HEAD = "inv-safety-", TAIL = ".tar.zst", PLAIN_TAIL = ".tar";

// The time in a copy's name, or -1 when the name is not one of ours.
std::time_t time_of_name(const std::string& name) {
  // inv-safety-YYYYMMDDTHHMMSSZ.tar.zst, or .tar
  std::size_t tail = name.ends_with(TAIL) ? TAIL.size() : name.ends_with(PLAIN_TAIL) ? PLAIN_TAIL.size() : 0;
  if (tail == 0 || name.size() != HEAD.size() + 16 + tail || !name.starts_with(HEAD)) return -1;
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

// The lock the copying process holds while it writes a copy: taken at once
// or not at all; -1 when another process holds it (or it cannot be made).
int take_copy_lock(const fs::path& folder) {
  int fd = ::open((folder / SAFETY_LOCK_FILE).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A copy is being written: its process holds the lock.
bool copy_under_way(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder / SAFETY_LOCK_FILE, ec)) return false;
  int fd = take_copy_lock(folder);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

// The fingerprint recorded with the newest copy, when it was recorded for that copy.
std::string recorded_fingerprint(const fs::path& folder, const fs::path& newest) {
  std::ifstream in(folder / SAFETY_STATE_FILE);
  std::string first;
  if (!std::getline(in, first) || first != "copy " + newest.filename().string()) return {};
  std::ostringstream rest;
  rest << in.rdbuf();
  return rest.str();
}

uint64_t bytes_of(const fs::path& p) {
  std::error_code ec;
  uint64_t n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

void record_error(const fs::path& folder, const std::string& copy, const std::string& error) {
  std::error_code ec;
  // A success removes the note of an earlier failure, so the file speaks of the latest attempt.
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
  // A folder that does not exist sets ec and gives an empty list, which safety_copy_due takes as
  // due.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::time_t t = time_of_name(it->path().filename().string());
    if (t >= 0 && it->is_regular_file(ec)) copies.emplace_back(t, it->path());
  }
  // Pairs sort by time first, then by path when two times are equal.
  std::sort(copies.begin(), copies.end());
  return copies;
}

std::string data_fingerprint(const fs::path& root) {
  std::string out;
  // An empty log holds nothing: reading a database may make one.
  auto line = [&out](const std::string& name, const fs::path& p) {
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0 || (st.st_size == 0 && name.ends_with("-wal"))) return;
    out += name + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "\n";
  };
  for (const KeptFile& f : kept_files(root)) {
    line(f.name, f.path);
    if (!f.database) continue;
    // SQLite's change counter, in the header (offset 24), as well: it moves
    // with every write that reaches the database file itself.
    std::ifstream in(f.path, std::ios::binary);
    unsigned char counter[4] = {};
    in.seekg(24);
    in.read(reinterpret_cast<char*>(counter), sizeof counter);
    out += f.name + " counter " +
           std::to_string((uint32_t{counter[0]} << 24) | (uint32_t{counter[1]} << 16) | (uint32_t{counter[2]} << 8) |
                          counter[3]) +
           "\n";
    line(f.name + "-wal", f.path.string() + "-wal");
  }
  return out;
}

bool safety_copy_due(const fs::path& root, std::time_t now) {
  const fs::path folder = root / SAFETY_FOLDER;
  if (copy_under_way(folder)) return false;
  auto copies = safety_copies(folder);
  if (copies.empty()) return true;
  std::time_t newest = copies.back().first;
  if (now - newest < DAY && newest <= now) return false;
  const std::string recorded = recorded_fingerprint(folder, copies.back().second);
  return recorded.empty() || recorded != data_fingerprint(root);
}

SafetyBudget safety_budget(uint64_t data_bytes, std::string* error) {
  SafetyBudget b;
  auto wrong = [&](const std::string& what) {
    if (error) *error += what;
  };
  if (const char* v = std::getenv("INV_SAFETY_COPIES"); v && *v) {
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (*end == '\0' && n >= 1 && n <= 1000)
      b.copies = static_cast<int>(n);
    else
      wrong(std::string("INV_SAFETY_COPIES is ") + v + ", not a number of copies from 1 to 1000. ");
  }
  double times = SAFETY_SPACE_TIMES_DATA;
  std::string space = std::getenv("INV_SAFETY_COPY_SPACE") ? std::getenv("INV_SAFETY_COPY_SPACE") : "";
  if (!space.empty()) {
    char* end = nullptr;
    double n = std::strtod(space.c_str(), &end);
    std::string unit = rt::upper(end);
    const uint64_t scale = unit == "K" ? 1ULL << 10 : unit == "M" ? 1ULL << 20 : unit == "G" ? 1ULL << 30 : 0;
    if (n > 0 && unit == "X") {
      times = n;
    } else if (n > 0 && scale != 0) {
      b.bytes = static_cast<uint64_t>(n * static_cast<double>(scale));
      return b;
    } else {
      wrong("INV_SAFETY_COPY_SPACE is " + space + ", not a multiple of the data (3x) or a size (500M, 2G). ");
    }
  }
  b.bytes = static_cast<uint64_t>(times * static_cast<double>(data_bytes));
  return b;
}

void prune_safety_copies(const fs::path& folder, int keep, uint64_t space) {
  auto copies = safety_copies(folder);
  std::error_code ec;
  // From the newest back: each kept while both the count and the space allow it.
  uint64_t used = 0;
  int kept = 0;
  for (std::size_t i = copies.size(); i-- > 0;) {
    used += bytes_of(copies[i].second);
    bool fits = kept == 0 || (kept < keep && used <= space);
    if (fits)
      ++kept;
    else
      fs::remove(copies[i].second, ec);
  }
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
  // Held until the copy is whole: a start meanwhile takes none of its own.
  int lock = take_copy_lock(folder);
  if (lock < 0) return {};
  std::string name = safety_copy_name(now);
  // Taken before the copy, so that a change while it is written shows next time.
  const std::string fingerprint = data_fingerprint(root);
  BackupResult r = write_backup(root, folder / name, archive::Compression::Zstd);
  record_error(folder, name, r.error);
  if (r.error.empty()) rt::write_private_file(folder / SAFETY_STATE_FILE, "copy " + name + "\n" + fingerprint);
  uint64_t data_bytes = 0;
  for (const KeptFile& f : kept_files(root)) data_bytes += bytes_of(f.path) + (f.database ? bytes_of(f.path.string() + "-wal") : 0);
  std::string setting;
  SafetyBudget budget = safety_budget(data_bytes, &setting);
  if (!setting.empty() && r.error.empty())
    rt::write_private_file(folder / SAFETY_ERROR_FILE, "The safety copy " + name + " was taken, but " + setting +
                                                           "The default was used.\n");
  prune_safety_copies(folder, budget.copies, budget.bytes);
  ::close(lock);
  return r.error;
}

bool safety_copy_enabled() {
  const char* v = std::getenv("INV_SAFETY_COPY");
  if (!v) return true;
  std::string s = rt::upper(v);
  // Any other value, a misspelt one included, leaves the copies on.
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
    // A signal can interrupt the wait; without another try the middle process would stay a zombie.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return;
  }
  // _exit skips the exit handlers and the flushing of stdio buffers inherited from the program,
  // which would otherwise print its pending output again. If this second fork fails, the middle
  // process ends here too and no copy is made.
  if (::fork() != 0) ::_exit(0);
  ::setsid();
  if (int null = ::open("/dev/null", O_RDWR); null >= 0) {
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    // If one of the descriptors 0 to 2 was closed, open may have returned that very number, and it
    // has to stay open.
    if (null > 2) ::close(null);
  }
  ::setpriority(PRIO_PROCESS, 0, 10);  // the program the user works in comes first
  // The returned text has no reader here; record_error has already noted a backup that failed.
  take_safety_copy(root, now);
  ::_exit(0);
}

}  // namespace inv::shell
