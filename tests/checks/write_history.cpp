/*
 * Logs the writes a process commits, one tab-separated line each, and later merges the logs of
 * several processes to find records that do not match them. WriteLog writes the lines from a
 * watcher set on RecordFile; lost_writes sorts them by order and compares the last write of each
 * record with what the folder holds. Both sides become text through record_text, so the escapes
 * never need undoing.
 */
#include "checks/write_history.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <tuple>

#include "data/record_catalog.h"
#include "data/stored_records.h"
#include "platform/runtime/records/record_file.h"

namespace inv::test {

namespace {

using Write = rt::RecordFile::CommittedWrite;

// A record as one line of text: its fields' values, tabs, line breaks and
// backslashes escaped.
std::string record_text(const rt::FileDef& def, const void* record) {
  // The backslash is escaped as well, so that a real tab and a backslash followed by t stay
  // different. Each value ends with the byte 0x1f, which keeps the fields ab, c apart from a, bc.
  std::string out;
  for (const rt::FieldDef& f : def.fields) {
    for (char c : rt::field_text(f, record)) {
      if (c == '\\') out += "\\\\";
      else if (c == '\t') out += "\\t";
      else if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else out += c;
    }
    out += '\x1f';
  }
  return out;
}

std::string copy_text(const std::string& label, const rt::RecordCopy& copy) {
  const data::CatalogFile& file = data::catalog_file(label);
  auto buffer = file.make_buffer();
  copy.restore(buffer->data());
  return record_text(*file.layout, buffer->data());
}

struct Logged {
  long long order = 0;
  char kind = 0;  // A, R, D, X (the file removed)
  std::string database, label;
  int32_t pointer = 0;
  std::string text;
};

std::vector<Logged> read_log(const std::filesystem::path& file) {
  std::vector<Logged> out;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Logged l;
    std::string kind, pointer;
    // A line that does not begin with a number and a tab, such as an empty one, is skipped.
    if (!(fields >> l.order) || fields.get() != '\t') continue;
    std::getline(fields, kind, '\t');
    std::getline(fields, l.database, '\t');
    std::getline(fields, l.label, '\t');
    std::getline(fields, pointer, '\t');
    std::getline(fields, l.text);
    l.kind = kind.empty() ? 0 : kind[0];
    l.pointer = std::atoi(pointer.c_str());
    out.push_back(std::move(l));
  }
  return out;
}

}  // namespace

WriteLog::WriteLog(const std::filesystem::path& file) : out_(file) {
  rt::RecordFile::set_write_watcher([this](const Write& w) {
    // Indexed by the numeric value of w.kind, so the letters must keep the order of that
    // enumeration.
    static const char kinds[] = {'A', 'R', 'D', 'X'};
    out_ << w.order << '\t' << kinds[static_cast<int>(w.kind)] << '\t' << w.database << '\t' << w.label << '\t'
         << w.pointer << '\t' << (w.record ? copy_text(w.label, *w.record) : "") << '\n';
    // Flushed after each write so that a process killed later still leaves the line in the file.
    out_.flush();
  });
}

// The watcher holds this object's address and must be gone before out_ is destroyed.
WriteLog::~WriteLog() { rt::RecordFile::set_write_watcher({}); }

std::vector<std::string> lost_writes(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& logs,
                                     long* checked) {
  std::vector<Logged> all;
  for (const auto& log : logs) {
    std::vector<Logged> some = read_log(log);
    all.insert(all.end(), some.begin(), some.end());
  }
  std::stable_sort(all.begin(), all.end(), [](const Logged& a, const Logged& b) { return a.order < b.order; });
  // The last write of each record, since its file was last removed.
  using File = std::pair<std::string, std::string>;
  // The pointers lead into all, which must not grow or be reordered from here on. Writes 5 A, 9 R
  // and 12 D to one record leave the D; an X at 10 would forget the first two.
  std::map<File, std::map<int32_t, const Logged*>> last;
  for (const Logged& l : all) {
    if (l.kind == 'X')
      last[{l.database, l.label}].clear();
    else
      last[{l.database, l.label}][l.pointer] = &l;
  }
  std::vector<std::string> problems;
  long count = 0;
  for (const auto& [file, records] : last) {
    const auto& [database, label] = file;
    std::map<int32_t, std::string> stored;
    data::each_stored_record(data::catalog_file(label), folder / database,
                             [&](int32_t pointer, const data::RecordBuffer& r) {
                               stored[pointer] = record_text(*data::catalog_file(label).layout, r.data());
                             });
    for (const auto& [pointer, l] : records) {
      // Counts records, each by its last write: three writes to one record count once. Stored
      // records that no log names are not looked at.
      ++count;
      auto it = stored.find(pointer);
      const std::string where = database + " " + label + " record " + std::to_string(pointer) + ": ";
      if (l->kind == 'D') {
        if (it != stored.end()) problems.push_back(where + "deleted last, but it is there: " + it->second);
      } else if (it == stored.end()) {
        problems.push_back(where + "written last as " + l->text + ", but it is gone");
      } else if (it->second != l->text) {
        problems.push_back(where + "written last as " + l->text + ", but it holds " + it->second);
      }
    }
  }
  if (checked) *checked = count;
  return problems;
}

}  // namespace inv::test
