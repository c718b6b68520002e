#pragma once
// The record-file service: keyed record files with the run time's error codes.
// Each file is a table named after its label in the database its disk name
// names; several files may share one database, so that a transaction over
// them is all or nothing. A backend keeps the tables (backend.h); this side
// keeps the buffer, the record pointer, the position and the error code.
//
// Position model: a file's position in a key's order lies between two entries.
// set(...) puts it before the first entry not below a value; next() steps over
// the following entry and reads it, previous() steps back over the entry
// before the position and reads it (so next() then previous() read the same
// record). Every operation sets error() (0 when it succeeded).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/records/backend.h"
#include "platform/runtime/records/failure.h"
#include "platform/runtime/records/key_value.h"
#include "platform/runtime/records/record.h"

namespace inv::rt {

enum class ClearMode : int8_t { Lowest = -1, Blank = 0, Highest = 1 };

class RecordFile {
 public:
  // buffer: the shared record buffer (the struct that def describes).
  // disk_name: asked each time the file is opened ("DATA\\INV00001").
  // database: the name of the database that holds the file of a disk name
  // (several files may share one); without it, the disk name itself.
  RecordFile(const FileDef& def, void* buffer, std::function<std::string()> disk_name,
             std::function<std::string(const std::string&)> database = {});
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const FileDef& def() const { return def_; }
  const std::string& label() const { return def_.label; }
  void* buffer() const { return buffer_; }
  // The path of the database on disk: case-insensitive folders, ".db" added.
  std::string path() const;
  std::string disk_name() const { return disk_name_(); }
  std::string database() const { return database_ ? database_(disk_name_()) : disk_name_(); }
  // What the tag queue knows the file by: its database and its label.
  std::string tag_file() const { return database() + ":" + def_.label; }

  void open();    // 2 when the file does not exist
  void create();  // creates it empty (replacing nothing that exists)
  void close();
  bool is_open() const;
  // Opens, creating the file empty first when it is missing and the layout says so.
  void open_or_create();

  // Reading.
  void get(const Key& key);            // by the key value in the buffer: 0 or 35
  void get(int32_t record_pointer);    // 0 or 35
  // The record with the lowest pointer above record_pointer: 0, or 33 when
  // there is none. Walks every record (keys leave blank ones out) in the
  // order they were added, for tools that read a whole file.
  void get_after(int32_t record_pointer);
  void set(const Key& key);            // before the first entry not below the buffer's key value
  void set_start(const Key& key);
  void set_end(const Key& key);
  void set(const Key& key, const KeyValue& value);
  // Before the entry (value, record pointer): records with equal keys keep their order.
  void reset(const Key& key, const KeyValue& value, int32_t record_pointer);
  void next();                         // 0, or 33 at the end
  void previous();                     // 0, or 33 at the start
  void skip(int count);                // forward (or backward when negative) over entries
  bool at_end();                       // next() would find nothing
  bool at_start();                     // previous() would find nothing

  // Writing. Each is committed when it returns (or with its Transaction).
  void add();                          // 0, 40 with nothing written
  void put();                          // rewrites the record last read: 0, 40, 33
  void del();                          // deletes the record last read (and its tag): 0, 33
  // Inside a Transaction: takes the write lock of the file's database now,
  // before the rule's first write, so that what the rule reads first is read
  // under the lock as well (a consistent file, and no read transaction begun
  // and ended for every read). 0, or why the write cannot start; outside a
  // Transaction it does nothing.
  void begin_writing();
  void flush();
  void remove();                       // closes and removes the file's disk files

  int32_t pointer() const { return pointer_; }  // record last read or added; 0 none
  // The key whose order next() and previous() follow now (an index into
  // def().keys; set by set, set_start, set_end and reset), -1 before any: the
  // kit's file manager puts a file back on it after closing and reopening it.
  int sequence_key() const { return sequence_key_; }
  // The last step in that key went backwards: the position lies before the
  // record last read, not after it.
  bool read_backward() const;
  // The key value of the record at record_pointer as stored, read without
  // touching the buffer, the record pointer or the position: 0, or 35 when
  // there is no such record.
  KeyValue stored_key(int32_t record_pointer, const Key& key);
  // The same for many records in one read: the pointer and value of each one
  // found, in the order asked (those not found are passed over). 0, or the
  // read failure that stopped it.
  std::vector<std::pair<int32_t, KeyValue>> stored_keys(const std::vector<int32_t>& record_pointers, const Key& key);
  // Counts every record: for the F8 monitor, never on a path that runs per
  // key or per record.
  int32_t records();
  // 1 when the buffer would duplicate a unique key of another record: any
  // record but the one last read (a change keeps its own values), and after
  // clear() any record at all.
  bool duplicate();
  // The buffer, and nothing is current any more: a put() or del() that
  // follows fails, and duplicate() tests against every record.
  void clear(ClearMode mode = ClearMode::Blank);

  // A pass over the whole file in record-pointer order that the database
  // makes a small block of records at a time, reading nothing into the
  // buffer itself: visit(pointer) for every record in which any of the number
  // fields (BYTE, SHORT, LONG) holds its value, while its block is still at
  // hand, so that visit reading and rewriting the record finds it in the
  // cache; visit returns false to end the pass. progress(n, m) follows the
  // pass, n of the file's m records passed. error() is 0 when the pass
  // succeeded (after visit's own operations).
  using Match = FieldMatch;
  void visit_in_file_order(const std::vector<Match>& any, const std::function<bool(int32_t)>& visit,
                           const std::function<void(int64_t, int64_t)>& progress = {});

  // Every record whose first part of key equals value (compared as the key
  // compares it), in the key's order, with only the fields given read into
  // the buffer, the others left as they were; each runs visit. The position
  // in the sequence is left as it was. 0, or the error code of a read that
  // failed (the walk stops there).
  int each_with_first_part(const Key& key, const KeyPart& value, const std::vector<int>& fields,
                           const std::function<void()>& visit);

  // The buffer's value of a key, for positioning later.
  KeyValue key_value(const Key& key) const;
  // The buffer's value of a key compared with another (-1, 0, 1) in key order.
  int compare(const Key& key, const KeyValue& a, const KeyValue& b) const;

  int error() const { return error_; }
  std::string error_text() const;

  // Statements that stay open between steps; closed while the program waits
  // for a key, so no read blocks a checkpoint or hides other copies' writes.
  static void release_all_reads();
  // How long a write waits for another program's write to finish before it
  // fails with 43 (default 5 seconds).
  static void set_busy_timeout(int milliseconds);

  struct Impl;
  struct Position;

  // While it lasts, the reads of the file (and of every other file in its
  // database) are one read: its lock is taken once, and they see one
  // consistent state. The file must be open.
  class OneRead {
   public:
    explicit OneRead(RecordFile& file);
    ~OneRead();
    OneRead(const OneRead&) = delete;
    OneRead& operator=(const OneRead&) = delete;

   private:
    std::shared_ptr<Connection> connection_;
    bool begun_ = false;
  };

  // While it lasts, next() and previous() fill only these fields of the
  // buffer (and the parts of the key walked); the others keep what they
  // held. A long walk that needs a few fields (totals, tagging a range)
  // reads no more columns than it uses.
  class FieldsRead {
   public:
    FieldsRead(RecordFile& file, std::vector<int> fields);  // field indexes
    ~FieldsRead();
    FieldsRead(const FieldsRead&) = delete;
    FieldsRead& operator=(const FieldsRead&) = delete;

   private:
    RecordFile& file_;
    std::optional<std::vector<int>> saved_;
  };

  // What a walk moves: the buffer, the record pointer (put() and del() act on
  // it), the position in the sequence and the error code. A rule that reads
  // or writes the file while another procedure has a record of it in hand
  // holds a snapshot, and that procedure finds its record current again.
  class Snapshot {
   public:
    explicit Snapshot(RecordFile& file);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

   private:
    RecordFile& file_;
    RecordCopy buffer_;
    int32_t pointer_;
    int sequence_key_;
    int error_;
    std::string error_detail_;
    std::unique_ptr<Position> position_;
  };

 private:
  void fail(const Failure& f);
  void succeed();
  bool check_open();
  // What the backend's read gave: the record it read, or nothing current.
  void took(const Failure& f, int32_t pointer);
  void step(bool forward, bool read);
  bool peek(bool forward);
  void position(const Key& key, int pos, const KeyValue* value, int64_t record_pointer);
  // Runs one write of the table inside the write rules.
  void write(const std::function<Failure()>& run);
  Failure write_once(const std::function<Failure()>& run);

  const FileDef& def_;
  void* buffer_;
  std::function<std::string()> disk_name_;
  std::function<std::string(const std::string&)> database_;
  std::unique_ptr<Impl> impl_;
  int32_t pointer_ = 0;
  int sequence_key_ = -1;
  int error_ = 0;
  std::string error_detail_;
};

// All the writes inside one scope commit together or not at all. Nested scopes
// join the outer one. Leaving without commit() (an exception, a failed step)
// rolls every file's writes back. A write that fails inside the scope for any
// reason but a refused record (40 duplicate key, 33 record gone) dooms it: later
// writes are refused and commit() rolls back. Each database commits on its own,
// one after the other: a database whose commit fails (disk full) is rolled
// back with every one after it, while those before it stay committed; within
// one database (the files of a set, or the shared files) the writes are always
// all or nothing.
class Transaction {
 public:
  Transaction();
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();   // returns normally; error() says why it did not commit
  bool committed() const { return committed_; }
  int error() const { return error_; }

 private:
  bool outer_ = false;
  bool left_ = false;
  bool committed_ = false;
  int error_ = 0;
};

}  // namespace inv::rt
