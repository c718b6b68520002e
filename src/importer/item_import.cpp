/*
 * Turns a CSV file of items into records of a set, in two steps. judge() reads the file twice:
 * pass 0 maps the header and studies the amounts, pass 1 checks the rows, collects the names they
 * use and remembers the refused lines. write() reads the file again as pass 2, skips those lines
 * and stores new names, items and notes in one transaction. mapping_, rules_, refused_lines_ and
 * the name tables carry the findings across, so write() needs a judge() that returned true on the
 * same object.
 */
#include "importer/item_import.h"

#include "data/records/records.h"
#include "data/table_text.h"
#include "import/csv_reader.h"
#include "import/report_text.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/strings.h"

namespace inv::importer {

namespace fs = std::filesystem;
using importing::ItemField;

namespace {

// Formulas kept as text are listed while there are few.
constexpr std::size_t FORMULAS_LISTED = 20;

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// The record of a name by a key whose first part is the name: true with
// the record in the file's buffer.
bool find_named(ImportFiles& target, const std::string& label, const rt::Key& key, const rt::FieldDef& field,
                const std::string& name) {
  if (!target.present(label)) return false;
  rt::RecordFile& f = target.file(label);
  // The lookup works in the file's own record buffer, so it wipes a record being built there.
  f.clear();
  rt::set_field_text(field, f.buffer(), name);
  f.get(key);
  return f.error() == 0;
}

const rt::FieldDef& field_named(const rt::FileDef& def, const char* name) {
  return def.fields[static_cast<std::size_t>(def.field_index(name))];
}

}  // namespace

std::optional<std::string> note_lines(const std::string& text, int width, int lines) {
  std::vector<std::string> out = rt::wrap_text(text, width);
  while (!out.empty() && out.back().empty()) out.pop_back();
  // Empty lines at the end are gone by now and do not count against the limit. A text of nothing
  // but empty lines gives an empty memo, not nullopt.
  if (out.size() > static_cast<std::size_t>(lines)) return std::nullopt;
  std::string memo;
  // Padding makes line i start at i * width. With width 10, "ab" and "cd" become "ab", eight
  // blanks and "cd", 12 characters in all.
  for (std::size_t i = 0; i < out.size(); ++i) memo += i + 1 < out.size() ? rt::padded_text(out[i], width) : out[i];
  return memo;
}

ItemImport::ItemImport(fs::path file, ItemImportSettings settings, ImportFiles& target)
    : file_(std::move(file)), settings_(std::move(settings)), target_(target) {
  // rules_.amounts is not set here: pass 0 of judge() fills it from the file.
  rules_.date_order = settings_.date_order;
  rules_.today = settings_.today;
}

// Opens the file afresh for each pass and hands the well-formed rows after the header to `each`.
// The result is false when the reader meets a fatal problem, when judge()'s progress asks to stop,
// or when `each` itself returns false.
bool ItemImport::read_pass(int pass, const std::function<bool(long, const std::vector<std::string>&)>& each) {
  importing::CsvReader reader = importing::CsvReader::from_file(file_.string());
  importing::CsvRecord r;
  const std::string name = file_.filename().string();
  bool header = true;
  for (importing::CsvRead got; (got = reader.next(r)) != importing::CsvRead::End;) {
    if (got == importing::CsvRead::Fatal) {
      report_.readable = false;
      report_.say(name + " line " + std::to_string(reader.problem().line) + ": " + reader.problem().reason);
      return false;
    }
    if (header) {
      header = false;
      // Mapped in pass 0 only, so the later passes read the rows by the same columns the report
      // listed.
      if (pass == 0) mapping_ = importing::map_header(r.fields, settings_.overrides);
      continue;
    }
    if (got == importing::CsvRead::Bad) {
      // A malformed row never reaches `each`. Pass 1 alone counts and reports it, or it would be
      // refused once per pass.
      if (pass == 1) {
        ++report_.rows;
        refused_lines_.insert(reader.problem().line);
        report_.refuse("line " + std::to_string(reader.problem().line), reader.problem().reason);
      }
      continue;
    }
    // read_ runs on through passes 0 and 1, so a file of 100 well-formed rows counts up to 200;
    // the -1 says that no total is known. Pass 2 leaves progress to write(), which counts stored
    // items.
    if (pass < 2 && checking_ && !checking_(++read_, -1)) {
      report_.readable = false;
      report_.say("Stopped: nothing was imported.");
      return false;
    }
    if (!each(r.line, r.fields)) return false;
  }
  return true;
}

void ItemImport::say_columns() {
  const std::string kind = mapping_.peer.empty() ? "a spreadsheet of items" : "an export of " + mapping_.peer;
  report_.say(file_.filename().string() + ": " + kind + ", into inventory " + std::to_string(target_.set()) + ".");
  report_.say("Columns:");
  for (std::size_t c = 0; c < mapping_.columns.size(); ++c) {
    const importing::ColumnUse& use = mapping_.columns[c];
    if (use.field)
      report_.say("  " + mapping_.where(c) + ": " + std::string(importing::field_info(*use.field).name));
    else
      report_.say("  " + mapping_.where(c) + ": not taken (" + use.not_taken + ")");
  }
}

// Looks in the names met so far, then in the set, and otherwise puts the name on the list to be
// added. The reference points into a std::map, so later insertions leave it valid.
const std::string& ItemImport::name(const Named& kind, const std::string& text) {
  // Names are one name when their collation keys are, as the key compares them.
  const std::string held = rt::fitted_text(text, kind.width);
  const std::string key = rt::text_key(held);
  auto it = kind.names->known.find(key);
  // A name met in judge() is answered from here during write(), without another lookup in the set
  // and without being listed as new twice.
  if (it != kind.names->known.end()) return it->second;
  const rt::FieldDef& field = field_named(target_.file(kind.file).def(), kind.field);
  std::string stored = held;
  if (find_named(target_, kind.file, kind.key, field, held))
    stored = rt::clip(rt::field_text(field, target_.file(kind.file).buffer()));
  else
    kind.names->added.push_back(held);
  return kind.names->known.emplace(key, stored).first->second;
}

// Collects the reasons instead of stopping at the first, so the user can mend a row in one go;
// they are joined with "; ". An empty result means the row is taken.
std::string ItemImport::check(const importing::ItemRow& row, long line) {
  std::vector<std::string> why;
  for (const importing::RowProblem& p : row.problems) why.push_back(p.where + ": " + p.reason);
  for (const importing::ItemFieldInfo& f : importing::item_fields()) {
    const importing::FieldValue& v = row[f.field];
    // Only the text kinds are tried against what a record can hold; problems found while reading
    // the other values are already in row.problems.
    if (!v.given || (f.kind != importing::ValueKind::Line && f.kind != importing::ValueKind::Note)) continue;
    std::string because;
    if (!data::record_text(v.text, because)) why.push_back(mapping_.where(f.field) + ": " + because);
    // The count goes on past the limit: of 25 such cells 20 are listed, and judge() then adds a
    // line giving the total of 25. Cells of rows refused in the end count too.
    if (v.formula && ++formulas_ <= FORMULAS_LISTED)
      formula_lines_.push_back("  line " + std::to_string(line) + ", " + mapping_.where(f.field) +
                               ": starts like a formula; it is kept as text and never run");
  }
  const importing::FieldValue& note = row[ItemField::Notes];
  if (note.given && !note_lines(note.text, data::NotesRecord::LINE_LENGTH, data::NotesRecord::LINES))
    why.push_back(mapping_.where(ItemField::Notes) + ": the notes take more than " +
                  std::to_string(data::NotesRecord::LINES) + " lines of " +
                  std::to_string(data::NotesRecord::LINE_LENGTH) + " characters");
  std::string out;
  for (const std::string& w : why) out += (out.empty() ? "" : "; ") + w;
  return out;
}

bool ItemImport::judge(const std::function<bool(int64_t, int64_t)>& progress) {
  checking_ = progress;
  // First what the file's amounts show, then every row by it.
  if (!read_pass(0, [&](long, const std::vector<std::string>& fields) {
        importing::observe_amounts(mapping_, fields, rules_.amounts);
        return true;
      }))
    return false;
  // Said before the mapping's errors, so that the report of an unusable header still shows how
  // each column was understood.
  say_columns();
  if (!mapping_.ok()) {
    report_.readable = false;
    for (const std::string& e : mapping_.errors) report_.say(e);
    return false;
  }
  bool read = read_pass(1, [&](long line, const std::vector<std::string>& fields) {
    // Together with the malformed rows counted in read_pass(), this keeps rows equal to taken plus
    // refused once the pass has run through.
    ++report_.rows;
    importing::ItemRow row = importing::read_item_row(mapping_, fields, rules_);
    std::string why = check(row, line);
    if (!why.empty()) {
      // write() knows refused rows by this line number alone.
      refused_lines_.insert(line);
      report_.refuse("line " + std::to_string(line), why);
      return true;
    }
    ++taken_;
    ++report_.taken;
    std::string because;
    auto text = [&](ItemField f) { return data::record_text(row[f].text, because).value_or(""); };
    // name() is called here for its effect: it notes which names are new, for the report and for
    // write() to make. As refused rows have returned already, they add no names. Maker and source
    // share one table, so a business in both roles is made once.
    for (auto [f, kind] : {std::pair{ItemField::Location, location()}, {ItemField::Type, type()},
                           {ItemField::Maker, business()}, {ItemField::Source, business()}, {ItemField::Policy, policy()}}) {
      if (row[f].given) {
        name(kind, text(f));
      } else if (f == ItemField::Location || f == ItemField::Type) {
        name(kind, UNSORTED);
        if (f == ItemField::Location) ++unsorted_;
      }
    }
    if (row[ItemField::Notes].given) ++notes_;
    return true;
  });
  if (!read) return false;
  if (!formula_lines_.empty()) {
    report_.say("Kept as text:");
    for (std::string& l : formula_lines_) report_.say(std::move(l));
  }
  // With 12 taken, 3 of them with notes, out of 14 rows, the line reads "To add: 12 items (3 with
  // notes) of 14 rows."
  std::string what = count(taken_, "item", "items");
  if (notes_) what += " (" + count(notes_, "with a note", "with notes") + ")";
  report_.say("To add: " + what + " of " + count(report_.rows, "row", "rows") + ".");
  if (!locations_.added.empty()) report_.say("  new locations: " + joined(locations_.added));
  if (!types_.added.empty()) report_.say("  new types: " + joined(types_.added));
  if (!businesses_.added.empty()) report_.say("  new businesses: " + joined(businesses_.added));
  if (!policies_.added.empty())
    report_.say("  new policies: " + joined(policies_.added) + " (their carrier, dates and premium to fill in)");
  if (unsorted_)
    report_.say("  " + count(unsorted_, "item without a location goes", "items without a location go") + " to \"" +
                UNSORTED + "\"");
  if (formulas_ > FORMULAS_LISTED)
    report_.say("  " + count(formulas_, "cell starts", "cells start") + " like a formula: kept as text, never run");
  return true;
}

bool ItemImport::write(const std::function<bool(int64_t, int64_t)>& progress) {
  // Failures leave through this without a successful commit, so the transaction ends with nothing
  // kept.
  auto failed = [&](const std::string& why) {
    report_.say("Nothing was imported: " + why);
    return false;
  };
  rt::Transaction transaction;
  // All the files are opened or made up front: next_id() and the name lookups below depend on
  // them, and one that cannot be opened ends the import before a record is added.
  for (const char* label : {"INVEN", "ROOM", "TYPES", "COMPANY", "INS", "NOTES", "FIL"}) {
    target_.file(label).open_or_create();
    if (target_.file(label).error() != 0) return failed(target_.file(label).error_text());
  }
  const int64_t total = static_cast<int64_t>(taken_);
  if (progress && !progress(0, total)) return failed("stopped");
  // The names the set lacks first, then the items that name them.
  std::map<std::string, int32_t> ids;  // "COMPANY" or "INS" and the name -> its record
  // The next number is read once and then counted up in memory: with 41 as the highest COMID, new
  // businesses get 42, 43 and so on.
  int32_t next_business = target_.next_id("COMPANY", data::CompanyRecord::KCOMID, "COMID");
  int32_t next_policy = target_.next_id("INS", data::InsRecord::K__, "SYSID");
  for (const Named& kind : {location(), type(), business(), policy()}) {
    rt::RecordFile& f = target_.file(kind.file);
    const rt::FieldDef& field = field_named(f.def(), kind.field);
    for (const std::string& n : kind.names->added) {
      f.clear();
      rt::set_field_text(field, f.buffer(), n);
      // Businesses and policies are the kinds that items refer to by number, so their new numbers
      // go into `ids` for id_of() to find. The label in front keeps a business and a policy of the
      // same name apart.
      if (kind.names == &businesses_) target_.record<data::CompanyRecord>("COMPANY").COMID = ids["COMPANY" + n] = next_business++;
      if (kind.names == &policies_) target_.record<data::InsRecord>("INS").SYSID = ids["INS" + n] = next_policy++;
      f.add();
      if (f.error() != 0) return failed(std::string(kind.file) + " \"" + n + "\": " + f.error_text());
    }
  }
  // A name the set had already: its record's identifier.
  auto id_of = [&](const Named& kind, const std::string& stored, const char* id_field) -> int32_t {
    // New names are here from the loop above. One the set already had is looked up the first time
    // and remembered, so many items of one maker cost a single lookup.
    auto known = ids.find(kind.file + stored);
    if (known != ids.end()) return known->second;
    rt::RecordFile& f = target_.file(kind.file);
    find_named(target_, kind.file, kind.key, field_named(f.def(), kind.field), stored);
    return ids[kind.file + stored] = static_cast<int32_t>(rt::field_number(field_named(f.def(), id_field), f.buffer()));
  };
  int32_t next_item = target_.next_id("INVEN", data::InvenRecord::KINVID, "INVID");
  rt::RecordFile& items = target_.file("INVEN");
  rt::RecordFile& notes = target_.file("NOTES");
  // `item` and `note` are the files' own buffers, so what is assigned to them is what add()
  // stores. The name lookups below use the buffers of other files and leave a half-filled item
  // alone.
  auto& item = target_.record<data::InvenRecord>("INVEN");
  auto& note = target_.record<data::NotesRecord>("NOTES");
  int64_t done = 0;
  std::string stop;
  bool read = read_pass(2, [&](long line, const std::vector<std::string>& fields) {
    if (refused(line)) return true;
    importing::ItemRow row = importing::read_item_row(mapping_, fields, rules_);
    // The row passed the same rules in judge(), so a problem now means that the file is no longer
    // the one that was checked.
    if (!row.ok()) {
      stop = file_.filename().string() + " changed while it was imported";
      return false;
    }
    std::string because;
    auto text = [&](ItemField f) { return data::record_text(row[f].text, because).value_or(""); };
    auto number = [&](ItemField f) { return row[f].number; };
    items.clear();
    item.INVID = next_item++;
    item.set_DESCRIP(text(ItemField::Description));
    // Location and type are stored as names, in the set's spelling where it has one; maker, source
    // and policy below also store the record's number.
    item.ROOM = name(location(), row[ItemField::Location].given ? text(ItemField::Location) : UNSORTED);
    item.TYPE = name(type(), row[ItemField::Type].given ? text(ItemField::Type) : UNSORTED);
    item.DATEDESC = row[ItemField::DateFor].given ? text(ItemField::DateFor) : "Purchase";
    item.DATE = static_cast<int32_t>(number(ItemField::Date));
    // A quantity that is not above zero is stored as 1.
    item.QTY = number(ItemField::Quantity) > 0 ? static_cast<int32_t>(number(ItemField::Quantity)) : 1;
    // The number is already in the record's scaled units, so it is assigned without conversion.
    item.VALUE.scaled = number(ItemField::Value);
    item.COST.scaled = number(ItemField::Cost);
    // As the item form has it: the value is insured unless told otherwise.
    item.INSVALUE.scaled = row[ItemField::InsuredValue].given ? number(ItemField::InsuredValue) : item.VALUE.scaled;
    if (row[ItemField::Maker].given) {
      item.MAKER = name(business(), text(ItemField::Maker));
      // The stored spelling is looked up, not the cell's, because `ids` is keyed by it. Without a
      // maker both fields stay as clear() left them.
      item.MAKID = id_of(business(), item.MAKER.clip(), "COMID");
    }
    if (row[ItemField::Source].given) {
      item.SELLOR = name(business(), text(ItemField::Source));
      item.SOUID = id_of(business(), item.SELLOR.clip(), "COMID");
    }
    item.SERIAL = text(ItemField::Serial);
    item.MODEL = text(ItemField::Model);
    item.BANK = text(ItemField::Bank);
    item.CHECK = static_cast<int32_t>(number(ItemField::Check));
    item.INVOICE = text(ItemField::Invoice);
    if (row[ItemField::Policy].given) {
      item.INSUR = name(policy(), text(ItemField::Policy));
      item.INS_SYSID = id_of(policy(), item.INSUR.clip(), "SYSID");
    }
    items.add();
    if (items.error() != 0) {
      stop = "line " + std::to_string(line) + ": " + items.error_text();
      return false;
    }
    if (row[ItemField::Notes].given) {
      notes.clear();
      note.FILE = "INVEN";
      // A note finds its item by the file label and this number, so it must be filled while `item`
      // still holds the item just added.
      note.SYSID = item.INVID;
      note.NOTES = note_lines(text(ItemField::Notes), data::NotesRecord::LINE_LENGTH, data::NotesRecord::LINES).value_or("");
      notes.add();
      if (notes.error() != 0) {
        stop = "line " + std::to_string(line) + ": its note: " + notes.error_text();
        return false;
      }
    }
    // The count goes up whether or not there is a progress callback, since the closing line
    // reports it. A stop at any item drops the ones before it too.
    if (++done; progress && !progress(done, total)) {
      stop = "stopped";
      return false;
    }
    return true;
  });
  // The callback sets `stop` before each false return, so an empty one means that the reader
  // itself failed.
  if (!read) return failed(stop.empty() ? file_.filename().string() + " could not be read again" : stop);
  // Done inside the transaction, so the set is not listed unless its items are stored as well.
  if (!target_.list_set()) return failed(target_.file("FIL").error_text());
  transaction.commit();
  // The outcome of the commit is read from committed(), and `written` is set only after that.
  if (!transaction.committed()) return failed(rt::error_text(transaction.error()));
  report_.written = true;
  report_.say("Imported: " + count(static_cast<std::size_t>(done), "item", "items") + " into inventory " +
              std::to_string(target_.set()) + ".");
  return true;
}

}  // namespace inv::importer
