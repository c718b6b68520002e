#pragma once
// The backend side of the record-file service. RecordFile (record_file.h)
// keeps what a procedure sees: its record buffer, the record pointer, the
// position in a key's order and the error code. A backend keeps the records:
// a Connection for each database (its write transactions, and the reads it
// holds open between steps) and a Table for each file in a database (reads by
// key value or record pointer, walks from a key value and record pointer
// either way, writes, passes over the whole file). Every failure comes back
// in the run time's error codes (failure.h), whatever the backend's own are.
//
// The tables, their key columns and their indexes follow table_shape.h; a
// backend decides how to say it in its own language. sqlite/ is the SQLite
// backend, over database files in the working directory; postgres/ the
// PostgreSQL backend, over schemas on a server.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/records/failure.h"
#include "platform/runtime/records/find_index.h"
#include "platform/runtime/records/key_value.h"
#include "platform/runtime/records/record.h"

namespace inv::rt {

// Where a walk in a key's order starts: before its first entry, after its
// last, or before or after the entry (value, record pointer). Records with
// equal key values stand in the order of their record pointers.
struct WalkStart {
  enum class Side : uint8_t { Start, End, Before, After };
  int key = -1;  // an index into the file's keys
  Side side = Side::Start;
  const KeyValue* value = nullptr;  // Before and After: complete and normalised (key_codec.h)
  int64_t record_pointer = 0;       // Before and After; a unique key has one entry of a value
};

// A pass over a whole file visits the records in which one of these number
// fields holds its value.
struct FieldMatch {
  int field;  // index into the file's fields
  int64_t value;
};

// One database: a file in the working directory, or a database on a server.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual const std::string& name() const = 0;

  // Before a write: 0, or why it cannot start. While a Transaction is open
  // the first write joins it (transaction_scope.h), which then commits or
  // rolls back this database's part.
  virtual Failure begin_write() = 0;
  // After a write: commits it (ok) or rolls it back, unless a Transaction
  // holds it.
  virtual Failure end_write(bool ok) = 0;
  // The end of the Transaction this database joined: commits or rolls back.
  virtual Failure finish(bool commit) = 0;
  // True while this database's part of the open Transaction is still a
  // transaction of its own (a database may end it on a failure: a full disk).
  virtual bool scope_intact() const = 0;

  // Many reads as one: one snapshot, its read lock taken once. False when
  // nothing was begun (a transaction is open already, or it failed): then
  // end_reading() is not called.
  virtual bool begin_reading() = 0;
  virtual void end_reading() = 0;
  // Hands what was committed on to the database's main file when no
  // transaction is open.
  virtual void flush() = 0;

  // A file that keeps a read open between its steps registers how to end it;
  // every write and every wait for a key ends them all, so that no open read
  // holds an old snapshot.
  virtual int add_reader(std::function<void()> end_read) = 0;
  virtual void remove_reader(int id) = 0;
  virtual void drop_reads() = 0;

  // A number that moves whenever another connection (another copy of the
  // program) commits a change to the database, and stands still for this
  // connection's own.
  virtual int64_t change_counter() = 0;
  // While this connection holds the database's write lock: a number of its
  // own for this hold (no other program writes while it lasts); 0 otherwise.
  virtual int64_t write_lock_held() const = 0;
};

// A database in use: every copy of the program holds the database of its
// current inventory shared, and a copy that removes one holds it alone, so
// that no copy removes what another works in. The kernel (or the server)
// lets go of it when the process ends, however it ends.
class UseLock {
 public:
  enum class Kind : uint8_t { Shared, Alone };
  virtual ~UseLock() = default;
  // The database is gone: a lock held alone takes what marks it with it.
  virtual void forget() = 0;
};

// One file's table in its database, bound to the file's record buffer: reads
// fill the buffer, writes store it.
class Table {
 public:
  virtual ~Table() = default;

  // Reads into the buffer: 0 and the record's pointer, or 35 when there is no
  // such record. The first record of a key value in the key's order; the
  // record of a pointer; the one with the lowest pointer above a pointer.
  virtual Failure get(int key, const KeyValue& value, int32_t& pointer) = 0;
  virtual Failure get(int32_t record_pointer, int32_t& pointer) = 0;
  virtual Failure get_after(int32_t record_pointer, int32_t& pointer) = 0;

  // A walk in a key's order from its start, one way. fields: only these
  // fields (ascending) are read into the buffer, with the key's parts;
  // nullptr: every field. One walk is open at a time; start_walk ends the
  // one before.
  virtual Failure start_walk(const WalkStart& from, bool forward, const std::vector<int>* fields) = 0;
  // The walk's next entry: true, with its record pointer and key value, and
  // its record read into the buffer when read is true; false at the end or
  // when the read failed (f says why), which ends the walk.
  virtual bool step(bool read, KeyValue& value, int64_t& record_pointer, Failure& f) = 0;
  virtual void end_walk() = 0;
  // Whether an entry lies that way from a walk's start, read through a walk
  // of its own: the open walk goes on as it was.
  virtual bool any(const WalkStart& from, bool forward, Failure& f) = 0;

  // The stored key value of each record found among the pointers, in the
  // order asked, read as one.
  virtual Failure stored_keys(int key, const std::vector<int32_t>& record_pointers,
                              std::vector<std::pair<int32_t, KeyValue>>& found) = 0;
  virtual Failure count(int64_t& records) = 0;
  // Whether the buffer holds the value of a unique key of any record but
  // `except`.
  virtual Failure duplicates(int32_t except, bool& found) = 0;

  // Writes, inside a write the connection has begun. insert stores the
  // buffer as a new record; the table decides its pointer, inside the write,
  // above every pointer the file ever used. rewrite stores the buffer as the
  // record of the pointer; erase deletes it; both give 33 when it is gone.
  // read_and_rewrite reads the record of the pointer into the buffer, runs
  // edit (which changes the buffer alone) and stores it, reading it once.
  virtual Failure insert(int32_t& pointer) = 0;
  // Stores the buffer as a new record of the pointer given, for a copy of a
  // whole file; later inserts decide pointers above it.
  virtual Failure insert_as(int32_t pointer) = 0;
  // Inside a write: one more than the highest value of the key (a key of
  // one number part) stored, 1 in an empty file. No other program adds
  // before the write ends.
  virtual Failure next_identifier(int key, int64_t& next) = 0;
  virtual Failure rewrite(int32_t pointer) = 0;
  virtual Failure read_and_rewrite(int32_t pointer, const std::function<void()>& edit) = 0;
  virtual Failure erase(int32_t pointer) = 0;

  // Every record in record-pointer order in which one of the fields matches,
  // a block at a time; visit(pointer) returns false to end the pass;
  // progress(n, m): n of the file's m records passed.
  virtual Failure visit_in_file_order(const std::vector<FieldMatch>& any, const std::function<bool(int32_t)>& visit,
                                      const std::function<void(int64_t, int64_t)>& progress) = 0;
  // Every record whose key's first part equals value, in the key's order,
  // with only the fields given (ascending) read into the buffer; visit gets
  // each record's pointer. The open walk goes on as it was.
  virtual Failure each_with_first_part(int key, const KeyPart& value, const std::vector<int>& fields,
                                       const std::function<void(int32_t)>& visit) = 0;
  // Every record pointer in the key's order (with first, only those whose
  // key's first part equals it), from the key's index alone; visit returns
  // false to stop. The open walk goes on as it was.
  virtual Failure each_pointer(int key, const KeyPart* first, const std::function<bool(int32_t)>& visit) = 0;
};

// File contents kept in a database beside its records, each named by the
// SHA-256 digest of its bytes (64 lower-case hexadecimal digits) and stored
// as a run of parts (chunks) numbered from 0, so that no one row holds a
// large file whole. Writes run inside a write the connection has begun (the
// open Transaction joins them); reads see what that write has done so far.
class ContentStore {
 public:
  virtual ~ContentStore() = default;

  // Stores one part of a content (replacing a part of that number).
  virtual Failure put(const std::string& digest, int32_t part, std::span<const uint8_t> bytes) = 0;
  // One part into bytes: 0, or 35 when the content has no such part.
  virtual Failure get(const std::string& digest, int32_t part, std::vector<uint8_t>& bytes) = 0;
  // How many parts a content has (0: none stored) and their bytes together.
  virtual Failure size(const std::string& digest, int32_t& parts, int64_t& bytes) = 0;
  // Removes every part of a content; none stored is no failure.
  virtual Failure erase(const std::string& digest) = 0;
  // Every content stored, in digest order, with its parts and bytes; visit
  // returns false to end the pass.
  virtual Failure each(const std::function<bool(const std::string& digest, int32_t parts, int64_t bytes)>& visit) = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // The connection to a database, shared by every file that opens it;
  // create: the database is made when it is missing (2 otherwise).
  virtual std::shared_ptr<Connection> connect(const std::string& database, bool create, Failure& f) = 0;
  // The file's table in the database, bound to buffer: 2 when the database
  // lacks it, 46 when the table there is not the file's. Keys whose indexes
  // are missing or out of date are made again.
  virtual std::unique_ptr<Table> open_table(const std::shared_ptr<Connection>& c, const FileDef& def, void* buffer,
                                            Failure& f) = 0;
  // Makes the empty table with its keys unless the database has it already.
  virtual Failure create_table(Connection& c, const FileDef& def) = 0;
  // Removes the table and its keys: 0, or 2 when there is none.
  virtual Failure drop_table(Connection& c, const FileDef& def) = 0;
  // Removes the database when it holds no file's table (its contents go
  // with the last) and nothing but `c` has it open.
  virtual Failure remove_if_empty(std::shared_ptr<Connection> c) = 0;
  // The contents kept in the database. The place for them is made by the
  // first put (inside its write); until then the database holds none.
  virtual std::unique_ptr<ContentStore> content_store(const std::shared_ptr<Connection>& c) = 0;
  // How long a write waits for another program's write before it gives 43.
  virtual void set_busy_timeout(int milliseconds) = 0;
  // The find index of the database (find_index.h).
  virtual std::unique_ptr<FindIndex> find_index(const std::shared_ptr<Connection>& c) = 0;
  // The database's use lock (UseLock), waiting up to wait_ms while another
  // holds it the other way: nullptr then, with 43, or with why it cannot be had.
  virtual std::unique_ptr<UseLock> lock_use(const std::string& database, UseLock::Kind kind, int wait_ms,
                                            Failure& f) = 0;

  // Whole databases, for the tools that keep and check them (whole_database.h).
  virtual Failure copy_database(const std::string& from, const std::string& to) = 0;
  virtual std::vector<std::string> database_problems(const std::string& database) = 0;
  virtual std::map<std::string, int64_t> table_rows(const std::string& database, Failure& failure) = 0;
  virtual Failure key_column_problems(const std::string& database,
                                      const std::function<void(const std::string&)>& report) = 0;
  virtual Failure repair_key_columns(const std::string& database, int64_t& repaired) = 0;
  virtual Failure text_problems(const std::string& database, const std::function<void(const std::string&)>& report) = 0;
};

// The backend that keeps a database: the chosen server for the inventory's
// databases when one is chosen (server_choice.h), else SQLite.
Backend& backend_for(const std::string& database);
// Every backend, for settings that hold for all of them.
std::vector<Backend*> every_backend();

}  // namespace inv::rt
