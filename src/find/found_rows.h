#pragma once
// The records a search found, as the rows of a table: candidates from the
// set's find index in its order (items first, then notes, dated tasks,
// businesses and policies, each in the order they were added), every one
// read and checked against the terms, so a row is only a record whose text
// holds every term. Each row says what was found, where (the record, or the
// owner of a note) and the part of its text that holds the first term.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/browse/row_source.h"
#include "find/set_readers.h"
#include "platform/runtime/records/find_index.h"

namespace inv::find {

struct FoundRow {
  std::string kind;   // "Item", "Item note", "Task", "Business", ...
  std::string where;  // the record, or the owner of a note
  std::string match;  // "Serial No.: SN-1234"
  // What Enter opens: the record of this identifier in this file ("INVEN",
  // "DATES" for an item's dated tasks, "INS", "COMPANY", "CLAIMS").
  std::string opens;
  int32_t id = 0;
};

class FoundRows final : public engine::RowSource {
 public:
  // readers: open while the rows are read.
  explicit FoundRows(SetReaders& readers) : readers_(readers) {}

  // The index to ask (nullptr: there is none, nothing is found).
  void use(std::unique_ptr<rt::FindIndex> index) { index_ = std::move(index); }
  // What to find from now on (find_terms.h).
  void search(std::vector<std::string> terms);
  const std::vector<std::string>& terms() const { return terms_; }
  // The terms can be looked up: one of them is long enough for the index.
  bool searchable() const;
  int shortest_term() const { return index_ ? index_->shortest_term() : 3; }

  bool first() override;
  bool last() override;
  bool at_or_after(const rt::KeyValue& value, int32_t pointer) override;
  bool after(const rt::KeyValue& value, int32_t pointer) override;
  bool before(const rt::KeyValue& value, int32_t pointer) override;
  bool next() override;
  bool previous() override;
  int32_t pointer() const override;
  rt::KeyValue key() const override;
  bool reread(const rt::KeyValue& value, int32_t pointer) override;

  // The row last read.
  const FoundRow& row() const { return row_; }

  // The characters the match column shows.
  static constexpr int MATCH_WIDTH = 39;
  // Candidates asked for at a time: a page of the table.
  static constexpr int BATCH = 12;

 private:
  struct Found {
    int64_t order;
    FoundRow row;
  };
  // The first record found from `from` (not included) that way.
  bool read(int64_t from, bool forward);
  bool read_on(bool forward);
  // Reads the candidate and checks it: true with its row made.
  bool take(int64_t order, FoundRow& row);
  void describe(const rt::FileDef& def, const void* record, FoundRow& row);
  std::string owner_name(const std::string& file, int32_t id, std::string& opens, int32_t& opens_id);

  SetReaders& readers_;
  std::unique_ptr<rt::FindIndex> index_;
  std::vector<std::string> terms_;
  // The records of the last ask that hold the terms, not yet read, in the
  // order they come; where the next ask starts, and which way it goes.
  std::deque<Found> ready_;
  int64_t from_ = 0;
  bool forward_ = true;
  bool ended_ = true;  // the index has no more that way
  int64_t order_ = 0;  // the row last read
  FoundRow row_;
  // Buffers used again from record to record.
  std::vector<std::string> parts_, folded_;
};

// The key value of a row: its order in the index.
rt::KeyValue order_key(int64_t order);

}  // namespace inv::find
