#pragma once
// The find index of one database: the folded text of every record of the
// files the data model indexes (record.h, FindDef; find_text.h), kept by
// the write rules in the same transaction as the records, so that finding
// a text among a million records takes a few milliseconds.
//
// The index gives candidates: records whose text may hold every term,
// in index order (find_text.h, find_order). It may give a record that
// does not (a trigram index knows the pieces of a term, not their order),
// so the caller reads each candidate and checks it; it never leaves out a
// record that does, as long as current() says so.
//
// A file is kept by the index once it has been added to it (make), or
// from the moment its table is made; a write to a file the index does not
// keep leaves the index alone, and make() adds the file later.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/records/failure.h"
#include "platform/runtime/records/record.h"

namespace inv::rt {

// A file the index holds, with a record buffer of its type to read through
// (its contents are left as they were).
struct FindFile {
  const FileDef* def;
  void* buffer;
};

struct FindCandidate {
  int64_t order;  // find_order(number, record pointer)
};

class FindIndex {
 public:
  virtual ~FindIndex() = default;

  // Whether the index keeps every one of the files whose table the database
  // has, with texts made as the program makes them now.
  virtual Failure current(const std::vector<FindFile>& files, bool& yes) = 0;
  // Makes it so, in one transaction: the files it lacks are added; an index
  // whose texts were made otherwise (another fold, other parts) is made
  // again from every record. progress(n, m): n of m records read; false
  // stops the work and keeps nothing of it (then WORK_STOPPED comes back).
  // again: made again from every record whatever it holds.
  virtual Failure make(const std::vector<FindFile>& files, bool again,
                       const std::function<bool(int64_t, int64_t)>& progress) = 0;
  // What is wrong with the index, one line each (UTF-8): a file it does not
  // keep, records it does not hold as they stand, entries of records that
  // are gone, a damaged structure. Only reads.
  virtual Failure problems(const std::vector<FindFile>& files,
                           const std::function<void(const std::string&)>& report) = 0;

  // Terms shorter than this (in characters) cannot be looked up; a query
  // needs at least one term as long.
  virtual int shortest_term() const = 0;
  // Up to `limit` candidates for the folded terms after (forward) or before
  // `from` in index order, nearest first. Nothing stays open afterwards.
  virtual Failure candidates(const std::vector<std::string>& terms, int64_t from, bool forward, int limit,
                             std::vector<FindCandidate>& out) = 0;
};

// The code of make()'s failure when progress stopped it (kit::STOPPED's value).
constexpr int WORK_STOPPED = -1;

// The index of the database at path (it must exist): nullptr and why not.
std::unique_ptr<FindIndex> open_find_index(const std::string& path, Failure& failure);

}  // namespace inv::rt
