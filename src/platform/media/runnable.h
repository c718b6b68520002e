#pragma once
// Whether a file could run as a program if it were handed to the desktop's
// opener: such a file is only ever saved, never opened.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace inv::media {

enum class Runnable {
  No,
  Program,         // ELF, Mach-O, Java class, Windows or DOS executable (by content)
  Script,          // a "#!" first line
  DesktopEntry,    // a .desktop launcher, by name or by content
  Shortcut,        // a Windows shortcut (.lnk by content, .url and the like by name)
  ExecutableMode,  // an executable mode bit on the file
  RunnableName,    // a name that desktops run or install: .sh, .exe, .py, .jar, .deb ...
};

struct FileFacts {
  std::string_view name;          // the file's name (a path is fine)
  std::span<const uint8_t> head;  // its first HEAD_BYTES bytes (kind.h)
  unsigned mode = 0;              // its permission bits, 0 when unknown
};

// The first reason found, or Runnable::No.
Runnable could_run(const FileFacts& file);

// The message a screen shows when it refuses to open such a file.
std::string could_run_text(Runnable why);

}  // namespace inv::media
