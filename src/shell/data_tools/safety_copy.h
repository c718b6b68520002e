#pragma once
// The safety copy the full-screen program takes at start-up: when the newest
// copy in backups/ (beside DATA/) was taken a day ago or more, or there is
// none, a backup of the working directory compressed with zstd is written
// there by a process of its own, so the start is not slowed. None is taken
// while another is being written (the copying process holds a lock file in
// backups/), nor when nothing the folder keeps has changed since the newest
// copy (the sizes and modification times of its files and their logs, and
// the databases' change counters, are recorded with each copy). The newest copies are kept within a budget: at
// most INV_SAFETY_COPIES of them (7) taking at most INV_SAFETY_COPY_SPACE
// (3x: three times the data; or a size such as 500M or 2G), whichever is
// less, the newest always. INV_SAFETY_COPY=off (or 0, no) turns it off.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/folder_names.h"

namespace inv::shell {

using data::SAFETY_FOLDER;
inline constexpr const char* SAFETY_ERROR_FILE = "safety-copy-error.txt";
inline constexpr const char* SAFETY_STATE_FILE = "safety-copy-state.txt";
inline constexpr const char* SAFETY_LOCK_FILE = ".safety-copy.lock";
constexpr int SAFETY_COPIES_KEPT = 7;
constexpr double SAFETY_SPACE_TIMES_DATA = 3;

// How many copies and how much space the copies may take.
struct SafetyBudget {
  int copies = SAFETY_COPIES_KEPT;
  uint64_t bytes = UINT64_MAX;
};
// The budget the environment sets for a folder whose data takes data_bytes;
// empty error, or what is wrong with a setting (its default is used then).
SafetyBudget safety_budget(uint64_t data_bytes, std::string* error = nullptr);

// "inv-safety-20261221T101500Z.tar.zst": the time it was taken, in UTC
// (copies of earlier versions end in ".tar" and are read alike).
std::string safety_copy_name(std::time_t taken);
// The copies in the folder, oldest first, by the time in their names.
std::vector<std::pair<std::time_t, std::filesystem::path>> safety_copies(const std::filesystem::path& folder);
// None yet, or the newest was taken a day or more before `now` (or after it:
// the clock was put back); and no copy is being written, and the folder's
// files have changed since the newest was taken.
bool safety_copy_due(const std::filesystem::path& root, std::time_t now);
// What the folder's kept files are now: a line for each (and each database's
// log) with its size and modification time, and each database's change
// counter. Equal lines: nothing changed.
std::string data_fingerprint(const std::filesystem::path& root);
// Leaves the newest copies within `keep` copies and `space` bytes (the newest
// always), and removes copies cut short an hour ago or more.
void prune_safety_copies(const std::filesystem::path& folder, int keep, uint64_t space = UINT64_MAX);
// Takes one now, in this process, and prunes; empty, or what went wrong
// (also written to backups/safety-copy-error.txt, removed after a good copy).
// A folder that holds no inventory yet gets none.
std::string take_safety_copy(const std::filesystem::path& root, std::time_t now);

bool safety_copy_enabled();
// At start-up: when enabled and due, takes one in a detached process of its
// own session (the terminal's Ctrl+C never reaches it) at low priority.
void start_safety_copy(const std::filesystem::path& root);

}  // namespace inv::shell
