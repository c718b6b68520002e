// The write rules that touch many records (renames that rewrite every item
// of a name, a policy's type passed on to its items, a business renamed or
// deleted, a claim deleted with its lines, the batch processes of the claim
// lines, tagging a whole range)
// show their progress on the top line while they run, and Esc there stops
// them with everything as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/working_storage.h"
#include "insurance/businesses.h"
#include "insurance/claims.h"
#include "insurance/policies.h"
#include "inventory/items.h"
#include "inventory/rooms_types.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/strings.h"
#include "scenarios/inventory_fixture.h"
#include "scenarios/passing_time.h"

namespace inv::test {
namespace {

constexpr int ITEMS = 300;  // more than one block of the rewrite walks

// Every row of every table of the set's database, in record order.
std::string set_database() {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2("DATA/SET00001.db", &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "<none>";
  std::vector<std::string> tables;
  sqlite3_exec(
      db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name",
      [](void* t, int, char** v, char**) {
        static_cast<std::vector<std::string>*>(t)->push_back(v[0]);
        return 0;
      },
      &tables, nullptr);
  for (const std::string& t : tables) {
    out += "[" + t + "]\n";
    sqlite3_exec(
        db, ("SELECT * FROM \"" + t + "\" ORDER BY RECNO").c_str(),
        [](void* o, int n, char** v, char**) {
          std::string& s = *static_cast<std::string*>(o);
          for (int i = 0; i < n; ++i) s += std::string(v[i] ? v[i] : "NULL") + "|";
          s += "\n";
          return 0;
        },
        &out, nullptr);
  }
  sqlite3_close(db);
  return out;
}

constexpr int PAUSE = 0;  // in a rule's keys: a moment without keys

// The first line in which two dumps differ, both ways; "" when they are the same.
std::string first_difference(const std::string& now, const std::string& before) {
  std::size_t at = 0;
  while (at < now.size() && at < before.size() && now[at] == before[at]) ++at;
  if (at == now.size() && at == before.size()) return "";
  auto line = [at](const std::string& s) {
    const std::size_t from = s.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t start = from == std::string::npos ? 0 : from + 1;
    return s.substr(start, s.find('\n', at) - start);
  };
  return "now: " + line(now) + "  before: " + line(before);
}

struct LongRule {
  const char* name;
  std::function<void()> procedure;  // none: the lines of claim 1
  std::vector<int> keys;            // from the procedure's start to the rule
  std::string verb;                 // of its progress
  std::vector<int> after;           // from the stopped rule's message to the end of the procedure
  int line_tags = 0;                // the claim lines tagged before the rule, and after it
};

void PrintTo(const LongRule& r, std::ostream* os) { *os << r.name; }

class LongRules : public InventorySet, public ::testing::WithParamInterface<LongRule> {
 protected:
  // Kitchen and Misc, the policy Home with its carrier Acme, and ITEMS items
  // of them all, every one on the claim (1) of Home.
  void fill() {
    add_rooms({"Kitchen"});
    add_types({"Misc"});
    const int32_t acme = add_business("Acme");
    const int32_t home = add_policy("Home", 0, 0, 0, acme, "Acme");
    const int32_t claim = add_claim_record({.policy = home, .description = "Flood"});
    rt::Transaction t;
    for (int i = 0; i < ITEMS; ++i) {
      const int32_t id = add_item({.description = "Box " + std::to_string(i), .value = 1, .maker = "Acme",
                                   .policy = "Home", .maker_id = acme, .policy_id = home});
      if (i % 2) add_line(claim, id, 1);
    }
    t.commit();
    ASSERT_EQ(t.error(), 0);
    add_note("INVEN", 1, "The first box");
  }
};

TEST_P(LongRules, ShowTheirProgressAndEscLeavesEveryRecordAsItWas) {
  const LongRule& r = GetParam();
  fill();
  const std::string before = set_database();
  PassingTime passing(h.clock());
  s().check([&passing] { rt::set_display(&passing); });
  for (int k : r.keys) {
    if (k == PAUSE)
      s().pause(1);
    else
      s().key(k);
  }
  s().key(keys::ESC);
  bool told = false;
  // The pause holds the rule's keyboard polls back from the checkpoint.
  s().pause(1).check([&told] { told = Headless::screen_has("Stopped: nothing was changed."); });
  s().key(keys::ENTER).check([&r] {
    EXPECT_EQ(rt::tag_queue().count(data::file::INVEN.tag_file()), 0) << "the tags as they were";
    EXPECT_EQ(rt::tag_queue().count(data::file::ITEMLIST.tag_file()), r.line_tags) << "the tags as they were";
  });
  for (int k : r.after) s().key(k);
  if (r.procedure) {
    EXPECT_TRUE(h.run(r.procedure)) << Headless::dump();
  } else {
    load_claim(1);
    EXPECT_TRUE(h.run([] { insurance::ITETU(); })) << Headless::dump();
  }
  rt::set_display(&h.display());
  EXPECT_TRUE(told) << "the user is told";
  ASSERT_FALSE(passing.seen.empty()) << "the progress is shown";
  EXPECT_NE(passing.seen.back().find(" Records "), std::string::npos);
  EXPECT_NE(passing.seen.back().find(r.verb), std::string::npos) << passing.seen.back();
  EXPECT_EQ(first_difference(set_database(), before), "") << "every record as it was";
}

std::vector<int> typed(std::vector<int> before, const std::string& text, std::vector<int> after) {
  for (char c : text) before.push_back(static_cast<unsigned char>(c));
  before.insert(before.end(), after.begin(), after.end());
  return before;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LongRules,
    ::testing::Values(
        LongRule{"LocationRename", inventory::RMTU, typed({keys::ENTER}, "Pantry", {keys::ENTER}), "Changed",
                 {keys::CTRL_ESC, keys::ESC}},
        LongRule{"TypeRename", inventory::TYTU, typed({keys::ENTER}, "Other", {keys::ENTER}), "Changed",
                 {keys::CTRL_ESC, keys::ESC}},
        LongRule{"PolicyTypeChange", insurance::INSTU, typed({keys::ENTER}, "Homeowners", {keys::CTRL_ENTER}),
                 "Changed", {keys::CTRL_ESC, keys::ESC}},
        LongRule{"BusinessRename", insurance::COMTU, typed({keys::ENTER}, "Acme Group", {keys::CTRL_ENTER}),
                 "Checked", {keys::CTRL_ESC, keys::ESC}},
        LongRule{"BusinessDelete", insurance::COMTU, {keys::DEL, keys::ENTER}, "Checked", {keys::ESC}},
        LongRule{"TagAll", inventory::INRMTU, {keys::alt('T')}, "Tagged", {keys::ESC}},
        LongRule{"FlipAll", inventory::INRMTU, {keys::alt('F')}, "Flipped", {keys::ESC}},
        LongRule{"ClaimDelete", insurance::CLATU, {keys::DEL, keys::ENTER}, "Deleted", {keys::ESC}},
        LongRule{"AddItems", nullptr, {keys::alt('A')}, "Checked", {keys::ESC}},
        LongRule{"RemoveTagged", nullptr, {keys::alt('T'), PAUSE, keys::alt('R')}, "Checked", {keys::ESC},
                 ITEMS / 2}),
    [](const ::testing::TestParamInfo<LongRule>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace inv::test
