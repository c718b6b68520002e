#pragma once
// The fixture inventory of the report tests, in file set 1 of a temporary
// working directory: an owner, a printer with codes, locations, types, two
// policies, two businesses, seven items (notes of no line, one line, two
// lines, thirty full lines and only line 30; a location written in two
// letter cases; a negative value), dated tasks, and a claim with its lines.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/records/record_file.h"
#include "support/harness.h"

namespace inv::test {

// What a report run left: the work file as the routing found it.
struct ReportOutput {
  bool returned = false;        // the procedure returned (it did not wait for a key beyond the script)
  bool routed = false;          // the routing was reached with the work file complete
  std::string bytes;            // the work file then
  bool work_file_left = false;  // some report work file is still on disk
};

class ReportFixture {
 public:
  ReportFixture();  // writes the whole inventory and closes its files
  ~ReportFixture();
  ReportFixture(const ReportFixture&) = delete;
  ReportFixture& operator=(const ReportFixture&) = delete;

  // Runs a report: the keys before the routing (answers to its questions),
  // then the work file is read when the routing first waits for a key, and
  // Esc leaves the routing.
  ReportOutput run(const std::function<void()>& report, const std::vector<int>& answers = {});

  // The tags a table would make: the records (by record pointer) with their
  // place in the key's order as key pointer; the queue emptied first.
  static void tag(rt::RecordFile& file, const rt::Key& key, const std::vector<int32_t>& records);
  // The claim and its policy in memory, as the claim form leaves them.
  static void load_claim(int32_t claim);
  // The item in memory, as the item form leaves it for its dated tasks.
  static void load_item(int32_t item);

  // Adds an item with the given fields set by `fill` (INVID next), for cases of their own.
  static void add_item(const std::function<void()>& fill);
  // Adds a policy (SYSID next) with the given fields set by `fill`.
  static void add_policy(const std::function<void()>& fill);
  // Deletes every record of a file.
  static void empty(rt::RecordFile& file);
  // Replaces the configuration's owner name and printer.
  static void set_configuration(const std::string& owner, int32_t printer);
  // Puts a note in place of an owner's (empty text: none).
  static void set_notes(const std::string& kind, int32_t id, const std::string& text);

  Headless h;

 private:
  TempDir dir_;
};

}  // namespace inv::test
