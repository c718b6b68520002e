/*
 * Gives the data checks one way to read a record file, either from records already in memory or
 * from the database. Both kinds compare looked-up values through the same key text. The in-memory
 * kind indexes a field at its first lookup and sorts the records for each key walk; the disk kind
 * reads through the file's keys where it can, passes over the whole file where it cannot, and
 * caches a bounded number of answers. Disk failures met on the way are kept for the caller to ask
 * about afterwards.
 */
#include "data/checked_file.h"

#include <algorithm>
#include <map>

#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/values/strings.h"

namespace inv::data {

namespace {

using rt::FieldDef;
using rt::FieldType;

// A value as the keys compare it: strings as their collation keys (letter
// case and characters the collation ignores aside), numbers as their text.
std::string key_text(const FieldDef& f, const void* record) {
  if (f.type == FieldType::String) return rt::text_key(rt::string_text(static_cast<const char*>(record) + f.offset));
  return rt::field_text(f, record);
}

// A string part is blank when nothing is left after clipping, a number when it is 0. One part with
// a value is enough to keep the record in the key.
bool all_parts_blank(const rt::FileDef& def, const rt::KeyDef& k, const void* record) {
  return std::all_of(k.parts.begin(), k.parts.end(), [&](int part) {
    const FieldDef& f = def.fields[static_cast<std::size_t>(part)];
    if (f.type == FieldType::String) return rt::clip(rt::field_text(f, record)).empty();
    return rt::field_number(f, record) == 0;
  });
}

class InMemory : public CheckedFile {
 public:
  explicit InMemory(const StoredFile& file) : file_(file) {}
  const CatalogFile& file() const override { return *file_.file; }
  bool present() const override { return file_.present; }
  int error() const override { return file_.error; }
  std::string error_text() const override { return file_.error_text; }

  void each(const std::function<void(int32_t, const void*)>& visit) override {
    for (const StoredRecord& r : file_.records) visit(r.pointer, r.data());
  }

  const void* find(const FieldDef& to, const FieldDef& from, const void* record, int32_t* pointer) override {
    // The index is built at the first lookup by this field and reused for every later one, so the
    // records must not change in between.
    auto [cached, added] = targets_.try_emplace(to.name);
    if (added)
      for (const StoredRecord& r : file_.records) cached->second.emplace(key_text(to, r.data()), &r);
    // Since emplace keeps the entry already there, a duplicated value leads to the earliest
    // record: if the records at pointers 3 and 7 share a value, 3 is found. The pointer is left
    // untouched when nothing matches.
    auto found = cached->second.find(key_text(from, record));
    if (found == cached->second.end()) return nullptr;
    *pointer = found->second->pointer;
    return found->second->data();
  }

  void in_key_order(int key, const std::function<void(int32_t, const void*)>& visit) override {
    const rt::FileDef& def = *file_.file->layout;
    const rt::KeyDef& k = def.keys[static_cast<std::size_t>(key)];
    std::vector<std::pair<std::string, const StoredRecord*>> order;
    for (const StoredRecord& r : file_.records) {
      if (!k.keep_blank && all_parts_blank(def, k, r.data())) continue;
      std::string value;
      // The key value becomes a string whose plain comparison gives the key's order, so the sort
      // needs no knowledge of the key's parts.
      rt::sortable_into(value, rt::buffer_key(def, k, r.data()));
      order.emplace_back(std::move(value), &r);
    }
    // Must be stable: records with equal values then keep the order in which the file holds them.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [value, r] : order) visit(r->pointer, r->data());
  }

 private:
  const StoredFile& file_;
  // The first record of each value of a field, made once for all lookups by it.
  std::map<std::string, std::unordered_map<std::string, const StoredRecord*>> targets_;
};

// Looked-up records kept at hand: a small file (locations, policies,
// businesses) is soon held whole, a large one never more than this many.
constexpr std::size_t FOUND_KEPT = 4096;

class OnDisk : public CheckedFile {
 public:
  // The members are initialised in the order they are declared, and records_ works on the memory
  // of buffer_, so buffer_ must stay declared before it.
  OnDisk(const CatalogFile& file, const std::filesystem::path& database)
      : file_(file), database_(database), buffer_(file.make_buffer()),
        records_(*file.layout, buffer_->data(), [name = database.string()] { return name; }) {
    records_.open();
    // A missing file leaves present_ false and the error 0; each, find and in_key_order then
    // return without touching records_.
    if (records_.error() == rt::error_code::FILE_NOT_FOUND) return;
    error_ = records_.error();
    error_text_ = records_.error_text();
    present_ = error_ == 0;
  }
  ~OnDisk() override { records_.close(); }

  const CatalogFile& file() const override { return file_; }
  bool present() const override { return present_; }
  int error() const override { return error_; }
  std::string error_text() const override { return error_text_; }

  void each(const std::function<void(int32_t, const void*)>& visit) override {
    if (!present_) return;
    StoredFile read = each_stored_record(file_, database_, [&](int32_t p, const RecordBuffer& r) { visit(p, r.data()); });
    fail(read.error, read.error_text);
  }

  const void* find(const FieldDef& to, const FieldDef& from, const void* record, int32_t* pointer) override {
    if (!present_) return nullptr;
    // The zero character separates field name and value, so that name "AB" with value "C" and name
    // "A" with value "BC" remain different entries.
    std::string wanted = to.name + '\0' + key_text(from, record);
    auto kept = found_.find(wanted);
    if (kept == found_.end()) {
      Found f = look_up(to, from, record);
      // A full cache is emptied whole before the new entry goes in, so it never exceeds
      // FOUND_KEPT. Records handed out earlier die with it, which is why a result holds only until
      // the next call.
      if (found_.size() >= FOUND_KEPT) found_.clear();
      kept = found_.emplace(std::move(wanted), std::move(f)).first;
    }
    // Misses are cached too, as entries without a record, so a dangling reference that recurs does
    // not cost another search.
    if (!kept->second.record) return nullptr;
    *pointer = kept->second.pointer;
    return kept->second.record->data();
  }

  void in_key_order(int key, const std::function<void(int32_t, const void*)>& visit) override {
    if (!present_) return;
    rt::Key k{file_.layout, key};
    // Visit is given buffer_ itself, which a lookup on this same object can overwrite; it must
    // finish with the record before calling find here. NOT_AVAILABLE is the normal end of the
    // walk, any other error a failure.
    for (records_.set_start(k), records_.next(); records_.error() == 0; records_.next())
      visit(records_.pointer(), buffer_->data());
    if (records_.error() != rt::error_code::NOT_AVAILABLE) fail(records_.error(), records_.error_text());
  }

 private:
  struct Found {
    int32_t pointer = 0;
    std::unique_ptr<RecordBuffer> record;  // null: none
  };

  // Through the key whose only part is `to`; a blank value, which keys
  // leave out, by a pass over the file.
  Found look_up(const FieldDef& to, const FieldDef& from, const void* record) {
    Found out;
    const rt::FileDef& def = *file_.layout;
    const int field = def.field_index(to.name);
    int key = -1;
    // Only a key made of this one field will do, because a lookup by a longer key would need
    // values for its other parts.
    for (std::size_t k = 0; k < def.keys.size(); ++k)
      if (def.keys[k].parts == std::vector<int>{field}) key = static_cast<int>(k);
    const std::string value = key_text(from, record);
    // A zero number has the text "0", a blank string an empty collation key. Keys without
    // keep_blank do not hold such records, so asking the key would wrongly report none.
    const bool blank = from.type == FieldType::String ? value.empty() : value == "0";
    if (key < 0 || (blank && !def.keys[static_cast<std::size_t>(key)].keep_blank)) {
      StoredFile read = each_stored_record(file_, database_, [&](int32_t p, const RecordBuffer& r) {
        // The pass runs on to the end, but only the first match is taken, and it is copied so that
        // it outlives the pass.
        if (!out.record && key_text(to, r.data()) == value) {
          out.pointer = p;
          out.record = r.copy();
        }
      });
      fail(read.error, read.error_text);
      return out;
    }
    // The buffer serves as the search argument here: it is emptied, given the wanted value in the
    // key's field, and then overwritten by the record that get finds. Hence the copy for the
    // cache.
    records_.clear();
    if (to.type == FieldType::String)
      rt::set_field_text(to, buffer_->data(), rt::clip(rt::field_text(from, record)));
    else
      rt::set_field_number(to, buffer_->data(), rt::field_number(from, record));
    records_.get(rt::Key{&def, key});
    if (records_.error() == 0) {
      out.pointer = records_.pointer();
      out.record = buffer_->copy();
    } else if (records_.error() != rt::error_code::NOT_FOUND) {
      fail(records_.error(), records_.error_text());
    }
    return out;
  }

  // Keeps the first failure only, so later ones that may follow from it do not hide the cause.
  void fail(int code, const std::string& text) {
    if (code == 0 || error_ != 0) return;
    error_ = code;
    error_text_ = text;
  }

  const CatalogFile& file_;
  std::filesystem::path database_;
  std::unique_ptr<RecordBuffer> buffer_;
  rt::RecordFile records_;
  bool present_ = false;
  int error_ = 0;
  std::string error_text_;
  std::unordered_map<std::string, Found> found_;
};

}  // namespace

std::unique_ptr<CheckedFile> checked_in_memory(const StoredFile& file) { return std::make_unique<InMemory>(file); }

std::unique_ptr<CheckedFile> checked_on_disk(const CatalogFile& file, const std::filesystem::path& database) {
  return std::make_unique<OnDisk>(file, database);
}

}  // namespace inv::data
