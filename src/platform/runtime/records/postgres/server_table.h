#pragma once
// One file's table on the server, bound to the file's record buffer. Its
// statements are made once and prepared on its connection (walks.cpp walks,
// reads.cpp reads, writes.cpp writes, bulk.cpp passes over the whole file).
// A walk reads its key's index a block at a time, each block a seek from
// where the one before ended, growing from a page's worth to thousands of
// records, so a table page costs one round trip and a report few; nothing
// stays open on the server between blocks. The latest blocks are kept after
// their walk: a walk or probe that starts inside one is answered from it
// while nothing was written (no commit of another session noticed, no write
// of this connection's), so a key of a table costs no round trip at all.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/postgres/connection.h"
#include "platform/runtime/records/postgres/find_index.h"
#include "platform/runtime/records/postgres/statements.h"

namespace inv::rt::pg {

class ServerTable final : public Table {
 public:
  // absent: fields whose columns the table lacks (read as their defaults;
  // only a table that is read alone has any).
  ServerTable(std::shared_ptr<Server> server, const FileDef& def, void* buffer, std::vector<int> absent = {});
  ~ServerTable() override;
  ServerTable(const ServerTable&) = delete;
  ServerTable& operator=(const ServerTable&) = delete;

  const Statements& statements() const { return sql_; }

  Failure get(int key, const KeyValue& value, int32_t& pointer) override;
  Failure get(int32_t record_pointer, int32_t& pointer) override;
  Failure get_after(int32_t record_pointer, int32_t& pointer) override;

  Failure start_walk(const WalkStart& from, bool forward, const std::vector<int>* fields) override;
  bool step(bool read, KeyValue& value, int64_t& record_pointer, Failure& f) override;
  void end_walk() override;
  bool any(const WalkStart& from, bool forward, Failure& f) override;

  Failure stored_keys(int key, const std::vector<int32_t>& record_pointers,
                      std::vector<std::pair<int32_t, KeyValue>>& found) override;
  Failure count(int64_t& records) override;
  Failure duplicates(int32_t except, bool& found) override;

  Failure insert(int32_t& pointer) override;
  Failure insert_as(int32_t pointer) override;
  Failure next_identifier(int key, int64_t& next) override;
  Failure rewrite(int32_t pointer) override;
  Failure read_and_rewrite(int32_t pointer, const std::function<void()>& edit) override;
  Failure erase(int32_t pointer) override;

  Failure visit_in_file_order(const std::vector<FieldMatch>& any, const std::function<bool(int32_t)>& visit,
                              const std::function<void(int64_t, int64_t)>& progress) override;
  Failure each_with_first_part(int key, const KeyPart& value, const std::vector<int>& fields,
                               const std::function<void(int32_t)>& visit) override;
  Failure each_pointer(int key, const KeyPart* first, const std::function<bool(int32_t)>& visit) override;

 private:
  // rewrite and read_and_rewrite: the stored row read, edit run on it when
  // given, what changed written.
  Failure store(int32_t pointer, const std::function<void()>* edit);
  // The row just stored (insert, insert_as): the find index and the
  // identifiers decided in this write follow it.
  Failure added(int32_t pointer);
  // The statements of a walk over some fields (by seek kind).
  struct WalkSql {
    std::vector<int> fields;        // ascending, the key's parts among them
    std::vector<int> part_columns;  // result column of each key part
    std::vector<std::string> sql = std::vector<std::string>(SEEK_KINDS);
  };
  WalkSql& walk_sql(int key, const std::vector<int>* fields);
  // The seek kind and bound of a walk's start.
  Seek bound(const WalkStart& from, bool forward, KeyValue& value, int64_t& rp) const;
  Result seek(int key, WalkSql& w, Seek s, const KeyValue& value, int64_t rp, int64_t limit, Failure& f);
  struct Block;
  // A block read by a seek: null with f set.
  std::shared_ptr<Block> read_block(int key, WalkSql& w, Seek s, const KeyValue& value, int64_t rp, int64_t limit,
                                    bool from_edge, Failure& f);
  // A block of a walk's rows in the walk's direction, kept after the walk
  // (a few of the latest) so that the next walks and probes of the key are
  // answered from it while the connection's read generation stands.
  struct Block {
    Result rows = no_result();
    int key = -1;
    const WalkSql* sql = nullptr;
    bool forward = true;
    int64_t asked = 0;        // rows it was asked for: fewer came at the key's end
    bool from_edge = false;   // read from the key's start (or end) its way
    Seek seek = Seek::AtOrAfter;  // the seek it was read by, from bound
    KeyValue bound;
    int64_t bound_rp = 0;
    int64_t generation = 0;   // the connection's read generation before it was read
  };
  // Where a walk from (value, rp) by seek s would begin in a block: its first
  // row counted the walk's way, n for none, or -1 when the block cannot tell.
  int locate(const Block& b, Seek s, const KeyValue& value, int64_t rp) const;
  // Whether a seek's walk starts where the block's did, or further on its
  // way: every entry it finds the block holds, up to the block's last row.
  bool starts_within(const Block& b, Seek s, const KeyValue& value, int64_t rp) const;
  bool in_column_form(const KeyDef& kd, const KeyValue& value) const;
  // Whether the walk's way holds nothing beyond the block's rows.
  static bool ends_beyond(const Block& b, bool reversed);
  // The blocks kept that still hold: those of a stale generation go.
  void drop_stale();
  void keep(std::shared_ptr<Block> b);
  // The key's parts of a row of a block.
  void part_values(const Block& b, int row, KeyValue& value) const;
  Failure read_one(const std::string& sql, const Params& p, int32_t& pointer);
  const std::string& sequence(Failure& f);

  std::shared_ptr<Server> server_;
  const FileDef& def_;
  void* buffer_;
  Statements sql_;
  std::map<std::pair<int, std::vector<int>>, WalkSql> walks_;
  std::vector<std::string> get_sql_, duplicate_sql_, stored_keys_sql_;  // by key
  std::map<std::string, std::string> updates_;  // by the fields changed ("0110...")
  std::string by_pointer_sql_, after_pointer_sql_, insert_sql_, insert_as_sql_, delete_sql_, count_sql_;
  std::string scratch_;
  Params params_;
  // The find index's entry of each record written.
  FindWrites find_;

  // The open walk: its direction and block, the next row of it counted the
  // walk's way (a kept block may run the other way: reversed).
  struct Walk {
    bool open = false;
    bool forward = true;
    std::shared_ptr<Block> block;
    int at = 0;
    bool reversed = false;
  } walk_;
  // The latest blocks read, newest first.
  std::vector<std::shared_ptr<Block>> kept_;
  // Rows read ahead in RECNO order by get_after, for the tools that read a
  // whole file record by record.
  Result ahead_ = no_result();
  int ahead_row_ = 0;
  int64_t ahead_from_ = -1;
};

}  // namespace inv::rt::pg
