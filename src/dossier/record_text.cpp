/*
 * Turns record values into printable text: amounts without padding, and notes looked up in NOTES
 * and cut into lines.
 */
#include "dossier/record_text.h"

#include "data/records/notes.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"

namespace inv::dossier {

std::string money(double value) {
  // The picture pads to a fixed width; a result of blanks alone becomes empty.
  std::string s = rt::format_number(value, "$15.2");
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// An unopened file, a failed read and an empty note all give no lines; blank lines inside a note
// stay.
std::vector<std::string> note_lines(const std::string& file, int32_t id) {
  std::vector<std::string> lines;
  rt::RecordFile& notes = data::file::NOTES;
  if (!notes.is_open()) return lines;
  rt::RecordFile::Snapshot keep(notes);
  notes.clear();
  data::NTE.FILE = file;
  data::NTE.SYSID = id;
  notes.get(data::NotesRecord::KNOTES);
  if (notes.error()) return lines;
  const std::string& text = data::NTE.NOTES.text;
  if (!text.empty())
    for (const std::string& line : rt::fixed_lines(text, data::NotesRecord::LINE_LENGTH)) lines.push_back(rt::clip(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace inv::dossier
