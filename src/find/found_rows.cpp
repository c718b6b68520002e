/*
 * Turns the candidates of the find index into checked table rows. The positioning calls go through
 * read(), which sets a start and a direction, and then read_on(), which fetches batches, lets
 * take() check each candidate against the record's present text and queues the good ones in
 * ready_. take() gets the row's wording from describe() and owner_name(), which read owners
 * through the same shared readers and so replace what their buffers hold. Without an index from
 * use() and terms from search(), stepping finds nothing.
 */
#include "find/found_rows.h"

#include <limits>
#include <optional>
#include <map>

#include "find/find_terms.h"
#include "platform/runtime/records/find_text.h"
#include "platform/runtime/text/search_fold.h"
#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/utf8.h"

namespace inv::find {

namespace {

// What each part is called in the "Found" column, by file and part.
const std::map<std::pair<std::string, std::string>, std::string>& captions() {
  static const std::map<std::pair<std::string, std::string>, std::string> c = {
      {{"INVEN", "DESCRIP"}, "Item"},          {{"INVEN", "MAKER"}, "Maker"},
      {{"INVEN", "SERIAL"}, "Serial No."},     {{"INVEN", "MODEL"}, "Model"},
      {{"INVEN", "SELLOR"}, "Source"},         {{"INVEN", "BANK"}, "Bank/Card"},
      {{"INVEN", "INVOICE"}, "Invoice"},       {{"INVEN", "ROOM"}, "Location"},
      {{"INVEN", "TYPE"}, "Type"},             {{"INVEN", "INSUR"}, "Policy"},
      {{"NOTES", "NOTES"}, "Note"},            {{"DATES", "DESCRIPTION"}, "Task"},
      {{"DATES", "TASK"}, "Task"},             {{"COMPANY", "COMPANY"}, "Name"},
      {{"COMPANY", "ADDRESS1"}, "Address"},    {{"COMPANY", "ADDRESS2"}, "Address"},
      {{"COMPANY", "ADDRESS3"}, "Address"},    {{"COMPANY", "PHONEA"}, "Phone"},
      {{"COMPANY", "PHONE1"}, "Phone"},        {{"COMPANY", "PHONEB"}, "Phone"},
      {{"COMPANY", "PHONE2"}, "Phone"},        {{"INS", "TYPE"}, "Type"},
      {{"INS", "POLICY"}, "Policy No."},       {{"INS", "COMPANY"}, "Carrier"},
  };
  return c;
}

// A part is either a group or a single field of the file; a group number of 0 or more decides for
// the group.
std::string part_name(const rt::FileDef& def, const rt::FindPart& p) {
  return p.group >= 0 ? def.groups[static_cast<std::size_t>(p.group)].name
                      : def.fields[static_cast<std::size_t>(p.field)].name;
}

// The part's text, from a little before where the term is when the term
// would lie beyond the room there is (in screen cells): the text is folded
// a character at a time to find the characters the term covers.
std::string around(const std::string& text, const std::string& term, int room) {
  constexpr int BEFORE = 8;  // characters kept before the term
  if (rt::text::is_ascii(text)) {
    // Each character folds to one: the term's place is its place in the text.
    if (static_cast<int>(text.size()) <= room) return text;
    // The term is already folded, so the text has to be folded as well before the two can be
    // compared.
    const std::size_t found = rt::text::fold(text).find(term);
    // The text stays whole when the term ends within the room. The test against BEFORE also keeps
    // the unsigned found - BEFORE from going below zero.
    if (found == std::string::npos || static_cast<int>(found + term.size()) <= room ||
        found <= static_cast<std::size_t>(BEFORE))
      return text;
    // With room 29 and a 5-letter term at 40, the term would end at 45, so the text starts at 32
    // and the term lands at place 10, after the two dots and 8 characters.
    return ".." + text.substr(found - BEFORE);
  }
  if (rt::text::cells(text) <= static_cast<std::size_t>(room)) return text;
  std::string folded;
  // Folding can change how many bytes a character takes, so a place in folded is no place in text;
  // chars and offsets lead back from one to the other.
  std::vector<int> chars;  // for each byte of folded, the character of text it comes from
  std::vector<std::size_t> offsets;  // the byte offset of each character of text
  for (std::size_t at = 0; at < text.size();) {
    const rt::text::Decoded d = rt::text::decode(text, at);
    std::string piece = rt::text::fold(std::string_view(text).substr(at, d.length));
    // One entry for each folded byte: a character that folds to two bytes puts its number in
    // twice, one that folds to nothing puts in none.
    chars.insert(chars.end(), piece.size(), static_cast<int>(offsets.size()));
    offsets.push_back(at);
    folded += piece;
    at += d.length;
  }
  const std::size_t found = folded.find(term);
  if (found == std::string::npos) return text;
  const int start = chars[found];
  // The character after the one that gave the term's last folded byte; its offset, or the end of
  // the text, is where the term stops.
  const auto after = static_cast<std::size_t>(chars[found + term.size() - 1] + 1);
  const std::size_t end = after < offsets.size() ? offsets[after] : text.size();
  if (rt::text::cells(std::string_view(text).substr(0, end)) <= static_cast<std::size_t>(room) || start <= BEFORE)
    return text;
  return ".." + text.substr(offsets[static_cast<std::size_t>(start - BEFORE)]);
}

// Runs of blanks (a note's lines padded to their width) as one.
std::string one_blank(const std::string& text) {
  // Blanks at the start are dropped altogether, while a run at the end leaves one space.
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
    if (!blank) out += c;
    else if (!out.empty() && out.back() != ' ') out += ' ';
  }
  return out;
}

std::string screen_text(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return text;
}

}  // namespace

// The order is the whole key of a row, and take() gets both the file and the record pointer out of
// it. That is why the calls below leave their pointer argument unused.
rt::KeyValue order_key(int64_t order) { return rt::KeyValue{{order}}; }

namespace {
int64_t order_of(const rt::KeyValue& v) { return v.parts.empty() ? 0 : std::get<int64_t>(v.parts[0]); }
}  // namespace

// Queued rows belong to the old terms and are dropped. The table has to be positioned again, with
// first() for instance, to start a new search.
void FoundRows::search(std::vector<std::string> terms) {
  terms_ = std::move(terms);
  ready_.clear();
  ended_ = true;
}

// One term of sufficient length is enough: with a shortest term of 3, "tv lamp" can be looked up,
// and take() still checks the record for "tv".
bool FoundRows::searchable() const {
  if (!index_) return false;
  for (const std::string& t : terms_)
    if (term_length(t) >= index_->shortest_term()) return true;
  return false;
}

bool FoundRows::first() { return read(0, true); }
bool FoundRows::last() { return read(std::numeric_limits<int64_t>::max(), false); }
// read() leaves its start out, so one less is passed to let the value itself in: for 40 it starts
// from 39 and can return 40.
bool FoundRows::at_or_after(const rt::KeyValue& value, int32_t) { return read(order_of(value) - 1, true); }
bool FoundRows::after(const rt::KeyValue& value, int32_t) { return read(order_of(value), true); }
bool FoundRows::before(const rt::KeyValue& value, int32_t) { return read(order_of(value), false); }
bool FoundRows::next() { return read_on(true); }
bool FoundRows::previous() { return read_on(false); }
int32_t FoundRows::pointer() const { return rt::find_pointer(order_); }
rt::KeyValue FoundRows::key() const { return order_key(order_); }

// Checks the record afresh against the terms. If it is gone or no longer matches, take() returns
// false before it touches row_, so the last row and its order stay as they were.
bool FoundRows::reread(const rt::KeyValue& value, int32_t) {
  if (!take(order_of(value), row_)) return false;
  order_ = order_of(value);
  return true;
}

bool FoundRows::read(int64_t from, bool forward) {
  ready_.clear();
  from_ = order_ = from;
  forward_ = forward;
  ended_ = false;
  return read_on(forward);
}

bool FoundRows::read_on(bool forward) {
  if (!searchable()) return false;
  // The other way: asked again from the row last read.
  if (forward != forward_) return read(order_, forward);
  // A whole batch may fail the check in take(), so asking goes on until a row passes or the index
  // has no more.
  while (ready_.empty()) {
    if (ended_) return false;
    // A batch asked and checked as one read of the database: its lock
    // taken once, one state seen.
    std::optional<rt::RecordFile::OneRead> together;
    if (readers_.items.file.is_open()) together.emplace(readers_.items.file);
    std::vector<rt::FindCandidate> batch;
    // A failing index finds nothing: the screen shows what was found, never more.
    if (index_->candidates(terms_, from_, forward, BATCH, batch).code != 0) return false;
    // Fewer than BATCH candidates means the index is at its end that way; a full batch may have
    // more behind it, so it is asked again.
    ended_ = static_cast<int>(batch.size()) < BATCH;
    for (const rt::FindCandidate& c : batch) {
      // Moves on for rejected candidates too, or the next ask would bring the same ones again.
      from_ = c.order;
      FoundRow row;
      if (take(c.order, row)) ready_.push_back({c.order, std::move(row)});
    }
  }
  // order_ follows the row handed out, while from_ is already at the end of the batch; turning
  // round must start from order_.
  order_ = ready_.front().order;
  row_ = std::move(ready_.front().row);
  ready_.pop_front();
  return true;
}

bool FoundRows::take(int64_t order, FoundRow& row) {
  rt::RecordFile* file = readers_.indexed(rt::find_number(order));
  if (!file || !file->is_open()) return false;
  file->get(rt::find_pointer(order));
  if (file->error() != 0) return false;  // gone since it was indexed
  const rt::FileDef& def = file->def();
  // parts_ and folded_ run side by side: folded_[i] is the searched form of parts_[i], which keeps
  // the text as it is shown.
  rt::find_parts_into(parts_, def, file->buffer());
  folded_.resize(parts_.size());
  for (std::size_t i = 0; i < parts_.size(); ++i) rt::find_folded_into(folded_[i], parts_[i]);
  // Different terms may lie in different parts, but each term must lie whole within one part.
  for (const std::string& t : terms_) {
    bool in = false;
    for (const std::string& p : folded_) in = in || p.find(t) != std::string::npos;
    if (!in) return false;
  }
  // This has to come before the match is set, because describe() starts by clearing the whole row.
  describe(def, file->buffer(), row);
  // The part that holds the first term.
  const std::string& first = terms_.front();
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (folded_[i].find(first) == std::string::npos) continue;
    auto c = captions().find({def.label, part_name(def, def.find.parts[i])});
    const std::string caption = c != captions().end() ? c->second : part_name(def, def.find.parts[i]);
    // What the caption and the ": " leave of the column: "Location" takes 8 and 2 of the 39, so 29
    // remain.
    const int room = MATCH_WIDTH - static_cast<int>(caption.size()) - 2;
    row.match = screen_text(caption + ": " + around(one_blank(parts_[i]), first, room));
    break;
  }
  return true;
}

// Gives the owner's name for the "What" side of a row's origin and sets what Enter opens. The
// identifier goes into the record's buffer first, since get() with a key looks up the value
// standing there. An owner that can't be read gives an empty name.
std::string FoundRows::owner_name(const std::string& file, int32_t id, std::string& opens, int32_t& opens_id) {
  opens = file;
  opens_id = id;
  auto read = [](rt::RecordFile& f, const rt::Key& key) {
    f.get(key);
    return f.error() == 0;
  };
  if (file == "INVEN" || file == "DATES") {
    readers_.items.record.INVID = id;
    return read(readers_.items.file, data::InvenRecord::KINVID) ? readers_.items.record.DESCRIP() : "";
  }
  if (file == "INS") {
    readers_.policies.record.SYSID = id;
    return read(readers_.policies.file, data::InsRecord::K__) ? readers_.policies.record.TYPE.clip() : "";
  }
  if (file == "COMPANY") {
    readers_.businesses.record.COMID = id;
    return read(readers_.businesses.file, data::CompanyRecord::KCOMID) ? readers_.businesses.record.COMPANY.clip() : "";
  }
  if (file == "CLAIMS") {
    readers_.claims.record.CLAID = id;
    return read(readers_.claims.file, data::ClaimsRecord::KCLAID) ? readers_.claims.record.DESCRIPTION() : "";
  }
  if (file == "ITEMLIST") {
    readers_.lines.record.ITEID = id;
    if (!read(readers_.lines.file, data::ItemlistRecord::KITEID)) return "";
    // A claim line opens with its claim.
    opens = "CLAIMS";
    // The line has to be read before this, as only its record tells the claim and the item; the
    // item then gives the name.
    opens_id = readers_.lines.record.CLAID;
    readers_.items.record.INVID = readers_.lines.record.INVID;
    return read(readers_.items.file, data::InvenRecord::KINVID) ? readers_.items.record.DESCRIP() : "";
  }
  // For any other file nothing can be opened, and the empty opens makes Enter beep.
  opens.clear();
  return "";
}

// record must be the buffer of the file def belongs to, because the label alone decides which
// record type it is cast to.
void FoundRows::describe(const rt::FileDef& def, const void* record, FoundRow& row) {
  row = FoundRow{};
  const std::string& label = def.label;
  if (label == "INVEN") {
    const auto& r = *static_cast<const data::InvenRecord*>(record);
    row = {"Item", r.DESCRIP(), "", "INVEN", r.INVID};
  } else if (label == "DATES") {
    const auto& r = *static_cast<const data::DatesRecord*>(record);
    row.kind = "Task";
    // The identifier is the item's, not the task's: Enter opens the tasks of that item.
    row.where = owner_name("DATES", r.INVID, row.opens, row.id);
  } else if (label == "NOTES") {
    const auto& r = *static_cast<const data::NotesRecord*>(record);
    static const std::map<std::string, std::string> kinds = {
        {"INVEN", "Item note"},   {"DATES", "Task note"},   {"INS", "Policy note"},
        {"COMPANY", "Business note"}, {"CLAIMS", "Claim note"}, {"ITEMLIST", "Line note"}};
    const std::string owner = r.FILE.clip();
    auto k = kinds.find(owner);
    row.kind = k != kinds.end() ? k->second : "Note";
    row.where = owner_name(owner, r.SYSID, row.opens, row.id);
  } else if (label == "COMPANY") {
    const auto& r = *static_cast<const data::CompanyRecord*>(record);
    row = {"Business", r.COMPANY.clip(), "", "COMPANY", r.COMID};
  } else if (label == "INS") {
    const auto& r = *static_cast<const data::InsRecord*>(record);
    row = {"Policy", r.TYPE.clip(), "", "INS", r.SYSID};
  }
  while (!row.where.empty() && row.where.back() == ' ') row.where.pop_back();
}

}  // namespace inv::find
