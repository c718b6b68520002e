#pragma once
// The safety copy the full-screen program takes at start-up: when the newest
// copy in backups/ (beside DATA/) was taken a day ago or more, or there is
// none, a backup of the working directory is written there by a process of
// its own, so the start is not slowed; the newest seven are kept. The
// environment variable INV_SAFETY_COPY=off (or 0, no) turns it off.
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/folder_names.h"

namespace inv::shell {

using data::SAFETY_FOLDER;
inline constexpr const char* SAFETY_ERROR_FILE = "safety-copy-error.txt";
constexpr int SAFETY_COPIES_KEPT = 7;

// "inv-safety-20261221T101500Z.tar": the time it was taken, in UTC.
std::string safety_copy_name(std::time_t taken);
// The copies in the folder, oldest first, by the time in their names.
std::vector<std::pair<std::time_t, std::filesystem::path>> safety_copies(const std::filesystem::path& folder);
// None yet, or the newest was taken a day or more before `now` (or after it:
// the clock was put back).
bool safety_copy_due(const std::filesystem::path& root, std::time_t now);
// Leaves the newest `keep` copies, and removes copies cut short an hour ago or more.
void prune_safety_copies(const std::filesystem::path& folder, int keep);
// Takes one now, in this process, and prunes; empty, or what went wrong
// (also written to backups/safety-copy-error.txt, removed after a good copy).
// A folder that holds no inventory yet gets none.
std::string take_safety_copy(const std::filesystem::path& root, std::time_t now);

bool safety_copy_enabled();
// At start-up: when enabled and due, takes one in a detached process of its
// own session (the terminal's Ctrl+C never reaches it) at low priority.
void start_safety_copy(const std::filesystem::path& root);

}  // namespace inv::shell
