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
  // put and del first read the stored record again inside the write: when
  // another program changed or deleted it since this file read it, nothing
  // is written and the error is 48 (CHANGED).
  void add();                          // 0, 40 with nothing written
  // Adds the buffer as a new record numbered by id_key (a key of one LONG
  // part): its identifier is the highest in the key + 1 (1 in an empty
  // file), decided inside the write, so two programs adding at once never
  // take the same number. The buffer holds the number when it succeeded and
  // the identifier it had when it did not. 0, 40 with nothing written.
  void add_numbered(const Key& id_key);
  void put();                          // rewrites the record last read: 0, 40, 48, 33
  // Reads the record of the pointer (which becomes the record last read),
  // runs edit on the buffer and rewrites what it changed, the record read
  // once: 0, 40, 33. edit changes the buffer alone.
  void change(int32_t record_pointer, const std::function<void()>& edit);
  void del();                          // deletes the record last read (and its tag): 0, 48, 33
  // Whether the stored record is still the one this file read last (or
  // wrote): 0, or 48 when another program changed or deleted it. Inside a
  // Transaction after begin_writing() the answer holds until the commit.
  // 0 when nothing is current.
  void verify();
  // Inside a Transaction: takes the write lock of the file's database now,
  // before the rule's first write, so that what the rule reads first is read
  // under the lock as well (a consistent file, and no read transaction begun
  // and ended for every read). 0, or why the write cannot start; outside a
  // Transaction it does nothing.
  void begin_writing();
  void flush();
  void remove();                       // closes and removes the file's disk files

  int32_t pointer() const { return pointer_; }  // record last read or added; 0 none
  // The record as this file read it last (or wrote it), which put and del
  // compare the stored one with: null when nothing is current, or when the
  // read filled some fields only (FieldsRead), whose put is not compared.
  const RecordCopy* as_read() const;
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

  // Every record pointer in the key's order (with first_part, only those of
  // the records whose first part equals it, compared as the key compares
  // it), read from the key's index alone: visit(pointer) returns false to
  // stop. The buffer, the record pointer and the position stay as they
  // were. 0, or the error code of a read that failed.
  int each_pointer(const Key& key, const KeyPart* first_part, const std::function<bool(int32_t)>& visit);

  // The buffer's value of a key, for positioning later.
  KeyValue key_value(const Key& key) const;
  // The value (as the file compares it) of the entry the last step in key
  // order read: what a walk that reads a few fields knows of the key.
  const KeyValue& walked_key() const;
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
  // Asked, with the database's name, when a write (or an open that must
  // write) still finds another program writing after that wait: true tries
  // again, false gives 43. may_give_up is false for an open, which cannot
  // do without it (the answer is then taken as true). None: 43 at once.
  using BusyPrompt = std::function<bool(const std::string& database, bool may_give_up)>;
  static void set_busy_prompt(BusyPrompt prompt);
  // Told of every write once it is committed (a file removed too): for the
  // checks of a folder's history that soaks run. `order` is a moment of the
  // system's monotonic clock taken while the write held the database's lock,
  // so that the writes of several programs to one database sort as they
  // were committed.
  struct CommittedWrite {
    enum class Kind : uint8_t { Add, Rewrite, Delete, Remove };
    Kind kind;
    std::string database;  // path()
    std::string label;
    int32_t pointer = 0;
    int64_t order = 0;
    std::optional<RecordCopy> record;  // added or rewritten
  };
  static void set_write_watcher(std::function<void(const CommittedWrite&)> watcher);

  // A number that moves whenever another program commits a change to the
  // file's database (and never for this program's own): a table that saw it
  // move reads its page again. 0 when the file is not open.
  int64_t changes_elsewhere();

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
  // buffer (and the number parts of the key walked: walked_key() has them
  // all); the others keep what they held. The key's index then gives all
  // that is read. A long walk that needs a few fields (totals, tagging a range)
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
    friend class RecordFile;
    RecordFile& file_;
    RecordCopy buffer_;
    int32_t pointer_;
    int sequence_key_;
    int error_;
    std::string error_detail_;
    std::unique_ptr<Position> position_;
    std::optional<RecordCopy> as_read_;
    int64_t as_read_under_ = 0;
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
  // Begins a write on the file's database, asking the busy prompt while
  // another program holds it.
  Failure begin_write();
  // Inside a write: the stored record against the one read (48 when it
  // changed or is gone), the buffer left as it was.
  Failure compare_stored();
  // After a read that filled the whole buffer (whole) or not, a write that
  // stored it, or nothing current: the record as read follows.
  void keep_as_read(bool whole);
  // Tells the write watcher of a write of the record last read or added,
  // once it is committed.
  void watched(CommittedWrite::Kind kind);
  // After a put: what it changed, for those that hold the record under a
  // Snapshot (a rule of this program rewrote the record another of its
  // procedures has in hand): theirs follows once the write commits.
  void follow_own_rewrite(const RecordCopy& before);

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

// The path of a database on disk: case-insensitive folders, ".db" added
// to a name without an extension.
std::string database_path(const std::string& database);

// The use lock (backend.h) of the database of that name, waiting up to
// wait_ms while another copy holds it the other way: nullptr then, with 43
// in f, or with why it cannot be had.
std::unique_ptr<UseLock> lock_database_use(const std::string& database, UseLock::Kind kind, int wait_ms, Failure& f);

}  // namespace inv::rt
