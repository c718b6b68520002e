/*
 * Decides from a file's first bytes, its name and its mode bits whether a desktop might run it,
 * and words the refusal. could_run tries the tests in a fixed order and the first match is the
 * answer, so content outranks the mode bits, and those outrank most names. could_run_text then
 * turns that answer into a sentence.
 */
#include "platform/media/runnable.h"

#include <algorithm>
#include <iterator>
#include <cctype>

#include "platform/media/bytes.h"

namespace inv::media {

namespace {

bool is_program(std::span<const uint8_t> head) {
  // Only the leading bytes are compared. The ELF mark is split in two literals because E is a hex
  // digit and would otherwise be read as part of the \x escape.
  static constexpr std::string_view MAGIC[] = {
      "\x7F" "ELF",                                   // Linux and most Unix
      "MZ", "ZM",                                     // DOS and Windows (PE)
      std::string_view("\xFE\xED\xFA\xCE", 4), std::string_view("\xFE\xED\xFA\xCF", 4),  // Mach-O
      std::string_view("\xCE\xFA\xED\xFE", 4), std::string_view("\xCF\xFA\xED\xFE", 4),
      std::string_view("\xCA\xFE\xBA\xBE", 4),        // Mach-O universal and Java class
  };
  return std::ranges::any_of(MAGIC, [&](std::string_view m) { return starts_with(head, m); });
}

// A Windows shell link: header size 0x4C and its class identifier.
bool is_shortcut(std::span<const uint8_t> head) {
  // The length 20 is given because the pattern holds zero bytes, and a view made from the bare
  // literal would end at the first of them.
  return starts_with(head, std::string_view("\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46", 20));
}

// A desktop entry: "[Desktop Entry]" as its first group, after blank lines
// and comments (and a byte order mark).
bool is_desktop_entry(std::span<const uint8_t> head) {
  std::string_view text(reinterpret_cast<const char*>(head.data()), head.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const auto eol = text.find('\n');
    // On a last line without a newline eol is npos, and substr then takes all that is left.
    std::string_view line = text.substr(0, eol);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    // The first line that is neither blank nor a comment settles it, so a group further down does
    // not count.
    if (!line.empty() && line.front() != '#') return line.starts_with("[Desktop Entry]");
    // Without this stop npos + 1 would wrap to 0, nothing would be removed and the loop would
    // never end.
    if (eol == std::string_view::npos) break;
    text.remove_prefix(eol + 1);
  }
  return false;
}

// The last extension in lower case without its dot: "dir/Setup.EXE. " gives "exe" and "a.tar.gz"
// gives "gz".
std::string lower_extension(std::string_view name) {
  const auto slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  // Trailing blanks and dots are dropped by Windows when it runs a file.
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
  const auto dot = name.find_last_of('.');
  // A name whose only dot comes first, such as ".profile", has no extension.
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string ext(name.substr(dot + 1));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Names that a desktop runs, interprets or installs when asked to open them.
bool runnable_name(const std::string& ext) {
  static constexpr std::string_view EXTENSIONS[] = {
      "sh", "bash", "zsh", "ksh", "csh", "tcsh", "fish", "command", "run", "bin", "out", "appimage",
      "py", "pyc", "pyo", "pyw", "pyz", "pl", "pm", "rb", "php", "lua", "tcl", "awk",
      "bat", "cmd", "com", "exe", "msi", "msp", "scr", "pif", "cpl", "dll", "ps1", "psm1",
      "vbs", "vbe", "js", "jse", "mjs", "wsf", "wsh", "hta", "jar", "reg",
      "deb", "rpm", "apk", "flatpakref", "snap", "xpi",
  };
  // Whole extensions are compared, so entries must be lower case and dotless, as lower_extension
  // returns them; an empty one matches nothing.
  return std::ranges::find(EXTENSIONS, ext) != std::end(EXTENSIONS);
}

bool shortcut_name(const std::string& ext) {
  static constexpr std::string_view EXTENSIONS[] = {"lnk", "url", "scf", "website", "inf"};
  return std::ranges::find(EXTENSIONS, ext) != std::end(EXTENSIONS);
}

}  // namespace

Runnable could_run(const FileFacts& file) {
  if (is_program(file.head)) return Runnable::Program;
  if (starts_with(file.head, "#!")) return Runnable::Script;
  if (is_shortcut(file.head)) return Runnable::Shortcut;
  const std::string ext = lower_extension(file.name);
  if (ext == "desktop" || ext == "kdelnk" || is_desktop_entry(file.head)) return Runnable::DesktopEntry;
  // Any one of the owner, group and other execute bits is enough: 0755 matches, 0644 does not. An
  // unknown mode of 0 passes on to the name tests.
  if ((file.mode & 0111) != 0) return Runnable::ExecutableMode;
  if (shortcut_name(ext)) return Runnable::Shortcut;
  if (runnable_name(ext)) return Runnable::RunnableName;
  return Runnable::No;
}

// Each reason fills the middle of one shared sentence; Runnable::No gives an empty string.
std::string could_run_text(Runnable why) {
  std::string what;
  switch (why) {
    case Runnable::No: return {};
    case Runnable::Program: what = "is a program"; break;
    case Runnable::Script: what = "is a script"; break;
    case Runnable::DesktopEntry: what = "is a desktop launcher"; break;
    case Runnable::Shortcut: what = "is a shortcut"; break;
    case Runnable::ExecutableMode: what = "is marked as a program"; break;
    case Runnable::RunnableName: what = "has a name that runs as a program"; break;
  }
  return "This file " + what + ", so it is not opened. Use Save as to copy it out.";
}

}  // namespace inv::media
