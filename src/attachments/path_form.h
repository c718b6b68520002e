#pragma once
// A memory form that asks for a path, with Tab completing it from the names
// in its folder (several that fit are listed below it), and where asked a
// caption beside it. Adding files and saving one share it.
#include <functional>
#include <string>

namespace inv::attachments {

struct PathQuestion {
  std::string procedure;  // its help context: "AttAdd", "AttSave"
  std::string title;
  std::string label;      // "File or folder", "Save as"
  bool with_caption = false;
  // Runs when F2, OK or Enter on the last field ends the form with every
  // field taken: true ends it, false keeps it open (the check said why).
  std::function<bool(const std::string& path, const std::string& caption)> done;
};

// True when done ended the form; the texts typed are left in path and caption.
bool ask_path(const PathQuestion& question, std::string& path, std::string& caption);

}  // namespace inv::attachments
