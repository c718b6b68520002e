#pragma once
// Names the program keeps in its working directory beside DATA/, for every
// layer that must know them (a disk copy of a report must never land on one).
namespace inv::data {

// The lock every running copy holds (shell/data_tools/folder_lock.h).
inline constexpr const char* LOCK_FILE = "inv.lock";
// The daily safety copies (shell/data_tools/safety_copy.h).
inline constexpr const char* SAFETY_FOLDER = "backups";

}  // namespace inv::data
