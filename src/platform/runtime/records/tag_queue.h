#pragma once
// TagQueue: the records tagged in the taggable browse tables. Each tag names
// its file (the database and the file's label, so a business tagged in one
// table is never taken for the item with the same record pointer) and its
// record pointer. A file's tags are kept sorted by record pointer, so a tag is
// found by binary search and tagging a whole range costs one sort. Untagged
// records are taken out of the list all at once when it is next read, so
// that deleting many tagged records one after another (each delete untags
// its record) never moves the list once per record.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace inv::rt {

class RecordFile;
struct Key;

class TagQueue {
 public:
  // file: RecordFile::tag_file() of the tagged record's file.
  bool contains(const std::string& file, int32_t record_pointer) const;
  void tag(const std::string& file, int32_t record_pointer);
  void untag(const std::string& file, int32_t record_pointer);
  // Tags an untagged record, untags a tagged one; true when it is tagged now.
  bool flip(const std::string& file, int32_t record_pointer);
  // Tags every record of the list at once (tag all over a range).
  void tag_all(const std::string& file, std::vector<int32_t> record_pointers);
  // Flips every record of the list at once.
  void flip_all(const std::string& file, std::vector<int32_t> record_pointers);
  void clear(const std::string& file);
  void clear();
  int count(const std::string& file) const;
  // The file's tagged record pointers, ascending.
  const std::vector<int32_t>& pointers(const std::string& file) const;
  // The key (an index into the file's keys) of the table that tagged the
  // file's records last: the order a report prints them in; -1 none.
  void set_order(const std::string& file, int key_index);
  int order(const std::string& file) const;

 private:
  struct FileTags {
    std::vector<int32_t> pointers;
    std::vector<int32_t> untagged;  // still in pointers, to be taken out
    int order = -1;
  };
  // The file's tags with the untagged ones taken out; null when it has none.
  FileTags* settled(const std::string& file) const;
  mutable std::map<std::string, FileTags> files_;
};

// The one queue the browse tables, the tag-queue reports and the remove-tagged process share.
TagQueue& tag_queue();

// The file's tagged records in the order of key, as the table showed them:
// sorted by key value and record pointer (records gone since they were tagged
// are left out). The file's buffer, pointer and position are left as they were.
std::vector<int32_t> tagged_in_key_order(RecordFile& file, const Key& key);
// The same in the order of the table that tagged them (TagQueue::order), or
// by record pointer when none is known.
std::vector<int32_t> tagged_in_table_order(RecordFile& file);

}  // namespace inv::rt
