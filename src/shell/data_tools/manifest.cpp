/*
 * Turns a backup's manifest into text and back. manifest_text writes the header lines, then the
 * file lines, then the row counts, and closes with a SHA-256 of all the text above the last line.
 * parse_manifest checks that sum before it reads the body, then rebuilds the Manifest, looking
 * names up through find; a rows line depends on its file line having come first.
 */
#include "shell/data_tools/manifest.h"

#include <charconv>
#include <sstream>
#include <utility>

#include "shell/data_tools/kept_files.h"
#include "platform/archive/sha256.h"

namespace inv::shell {

namespace {

constexpr std::string_view FIRST_LINE = "inv backup 1";

// Two spaces in a row give an empty word between them, while one trailing space adds none: "taken
// x " is still two words.
std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    std::size_t j = line.find(' ', i);
    if (j == std::string_view::npos) j = line.size();
    out.emplace_back(line.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

// The whole text must be digits: "12x" stops at the x and is refused, as are an empty text, a
// minus sign and a value too big for T.
template <typename T>
bool number(const std::string& text, T& value) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty() && text[0] != '-';
}

bool hex_digest(const std::string& s) {
  return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

const ManifestFile* Manifest::find(std::string_view name) const {
  for (const ManifestFile& f : files)
    if (f.name == name) return &f;
  return nullptr;
}

ManifestFile* Manifest::find(std::string_view name) {
  return const_cast<ManifestFile*>(std::as_const(*this).find(name));
}

std::string manifest_text(const Manifest& m) {
  std::ostringstream out;
  out << FIRST_LINE << "\n" << "program " << m.program << "\n" << "taken " << m.taken << "\n";
  for (const ManifestFile& f : m.files) out << "file " << f.name << " " << f.size << " " << f.sha256 << "\n";
  for (const ManifestFile& f : m.files)
    for (const auto& [table, count] : f.rows) out << "rows " << f.name << " " << table << " " << count << "\n";
  std::string body = out.str();
  return body + "end " + archive::sha256_hex(body) + "\n";
}

bool parse_manifest(std::string_view text, Manifest& m, std::string* error) {
  auto fail = [&](const std::string& why) {
    *error = "the archive's manifest " + why;
    return false;
  };
  m = Manifest{};
  // The last "end " counts, and it must open a line, so the same letters inside an earlier line do
  // not cut the body short.
  std::size_t end_at = text.rfind("end ");
  if (end_at == std::string_view::npos || (end_at > 0 && text[end_at - 1] != '\n'))
    return fail("has no checksum line");
  std::string_view body = text.substr(0, end_at);
  std::string_view last = text.substr(end_at);
  if (last != "end " + archive::sha256_hex(body) + "\n") return fail("is damaged (its checksum does not match)");
  std::istringstream in{std::string(body)};
  std::string line;
  if (!std::getline(in, line) || line != FIRST_LINE) return fail("is not one this program reads");
  while (std::getline(in, line)) {
    std::vector<std::string> w = words(line);
    if (w.size() >= 2 && w[0] == "program") {
      // 8 is the length of "program ". The value may hold spaces: "program inv 1.0" gives "inv
      // 1.0".
      m.program = line.substr(8);
    } else if (w.size() == 2 && w[0] == "taken") {
      m.taken = w[1];
    } else if (w.size() == 4 && w[0] == "file") {
      ManifestFile f;
      f.name = w[1];
      f.sha256 = w[3];
      if (!kept_name(f.name) || !number(w[2], f.size) || !hex_digest(f.sha256)) return fail("names a file wrongly");
      if (m.find(f.name)) return fail("names " + f.name + " twice");
      m.files.push_back(std::move(f));
    } else if (w.size() == 4 && w[0] == "rows") {
      int64_t count = 0;
      // Points into m.files, so it is good until the next push_back.
      ManifestFile* counted = m.find(w[1]);
      if (!counted || !number(w[3], count)) return fail("counts the records of a file it does not name");
      counted->rows[w[2]] = count;
    } else {
      return fail("has a line this program does not read: " + line);
    }
  }
  return true;
}

}  // namespace inv::shell
