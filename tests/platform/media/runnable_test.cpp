// Files that could run as programs are told apart by content, mode and name.
#include <gtest/gtest.h>

#include <string>

#include "platform/media/runnable.h"
#include "samples/media_samples.h"

namespace inv::media {
namespace {

using test::Bytes;

// Checks could_run, which sorts a file by its first bytes, its permission bits and its name, and
// could_run_text, which words the reason for the user. The table goes from plain files to telling
// content, then mode, then name, and ends with names that only resemble runnable ones. Here too a
// plain literal ends at its first zero byte, so heads that need zeros give their length.
Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The name may be a whole path. The mode holds the permission bits, written in octal.
struct RunCase {
  const char* name;
  Bytes head;
  unsigned mode;
  Runnable expected;
};

TEST(Runnable, IsToldFromContentModeAndName) {
  const Bytes jpeg = test::jpeg_of(test::quarters(16, 16));
  // Plain text that says nothing of a program, so in the cases that use it the mode or the name
  // alone decides.
  const Bytes text = bytes_of("Bought 2024-03-01 at the market\n");
  // The last ending counts, in either case and without a trailing dot or space, which Windows
  // drops: "letter.pdf.js" and "evil.exe." are both caught. Only the last part of a path is looked
  // at, so "dir.sh/notes.txt" is plain text. One execute bit is enough, as 0601 shows with the bit
  // for others alone. "\x7F" stands apart from "ELF" because E is a hex digit and would be read as
  // part of the escape.
  const RunCase cases[] = {
      {"photo.jpg", jpeg, 0644, Runnable::No},
      {"notes.txt", text, 0600, Runnable::No},
      {"README", text, 0644, Runnable::No},
      {"receipt.pdf", test::pdf_of(1), 0644, Runnable::No},
      // Content decides whatever the name says.
      {"photo.jpg", bytes_of("\x7F" "ELF\x02\x01\x01"), 0644, Runnable::Program},
      {"receipt.pdf", bytes_of("MZ\x90\x00\x03"), 0644, Runnable::Program},
      {"a", bytes_of(std::string("\xCF\xFA\xED\xFE\x07\x00", 6)), 0644, Runnable::Program},
      {"Main.class", bytes_of("\xCA\xFE\xBA\xBE\x00\x00"), 0644, Runnable::Program},
      {"notes.txt", bytes_of("#!/bin/sh\nrm -rf ~\n"), 0644, Runnable::Script},
      {"picture.png", bytes_of("#!/usr/bin/env python3\n"), 0644, Runnable::Script},
      {"invoice.pdf.lnk", bytes_of(std::string("\x4C\0\0\0\x01\x14\x02\0\0\0\0\0\xC0\0\0\0\0\0\0\x46\x9B", 21)), 0644,
       Runnable::Shortcut},
      {"document.txt", bytes_of("# launcher\n\n[Desktop Entry]\nType=Application\nExec=sh -c x\n"), 0644,
       Runnable::DesktopEntry},
      {"app.desktop", text, 0644, Runnable::DesktopEntry},
      {"APP.DESKTOP", text, 0644, Runnable::DesktopEntry},
      {"tool.kdelnk", text, 0644, Runnable::DesktopEntry},
      // The mode bit of owner, group or others.
      {"data.bin.txt", text, 0755, Runnable::ExecutableMode},
      {"data.txt", text, 0601, Runnable::ExecutableMode},
      // Names.
      {"install.sh", text, 0644, Runnable::RunnableName},
      {"script.PY", text, 0644, Runnable::RunnableName},
      {"setup.bat", text, 0644, Runnable::RunnableName},
      {"run.cmd", text, 0644, Runnable::RunnableName},
      {"profile.ps1", text, 0644, Runnable::RunnableName},
      {"letter.pdf.js", text, 0644, Runnable::RunnableName},
      {"macro.vbs", text, 0644, Runnable::RunnableName},
      {"tool.jar", bytes_of("PK\x03\x04"), 0644, Runnable::RunnableName},
      {"setup.exe", text, 0644, Runnable::RunnableName},
      {"package.deb", text, 0644, Runnable::RunnableName},
      {"evil.exe.", text, 0644, Runnable::RunnableName},
      {"evil.bat ", text, 0644, Runnable::RunnableName},
      {"/home/me/Downloads/run.sh", text, 0644, Runnable::RunnableName},
      {"bank.url", text, 0644, Runnable::Shortcut},
      // Names that only look alike.
      {"shopping.list", text, 0644, Runnable::No},
      {"photo.jpeg", jpeg, 0644, Runnable::No},
      {"sh", text, 0644, Runnable::No},
      {".bashrc", text, 0644, Runnable::No},
      {"dir.sh/notes.txt", text, 0644, Runnable::No},
  };
  // EXPECT lets the remaining cases run after a failure. std::oct prints the mode as the table
  // writes it, 644 and not 420.
  for (const auto& c : cases)
    EXPECT_EQ(could_run({c.name, c.head, c.mode}), c.expected) << c.name << " mode " << std::oct << c.mode;
}

TEST(Runnable, SaysWhyTheFileIsNotOpened) {
  // A file that may be opened has no reason to give, so the text is empty.
  EXPECT_EQ(could_run_text(Runnable::No), "");
  EXPECT_EQ(could_run_text(Runnable::Script), "This file is a script, so it is not opened. Use Save as to copy it out.");
  // The other reasons are checked only for naming "Save as", the way left to get the file out. A
  // new kind of Runnable has to be added to this list by hand.
  for (Runnable r : {Runnable::Program, Runnable::DesktopEntry, Runnable::Shortcut, Runnable::ExecutableMode,
                     Runnable::RunnableName})
    EXPECT_NE(could_run_text(r).find("Save as"), std::string::npos);
}

}  // namespace
}  // namespace inv::media
