#include "dossier/record_text.h"

#include "data/records/notes.h"
#include "platform/runtime/values/cp437.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"

namespace inv::dossier {

std::string utf8(std::string_view cp437) { return rt::cp437_to_utf8(rt::clip(cp437)); }

std::string money(double value) {
  std::string s = rt::format_number(value, "$15.2");
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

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
  const std::size_t length = data::NotesRecord::LINE_LENGTH;
  for (std::size_t at = 0; at < text.size(); at += length) lines.push_back(utf8(text.substr(at, length)));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace inv::dossier
