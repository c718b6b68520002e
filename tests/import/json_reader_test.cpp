/*
 * Checks the reader that takes an array of flat JSON objects and hands them over one per next().
 * Values arrive as text, with null as a missing value. Unlike in the CSV reader, a broken object
 * is not skipped: the tests expect the first fault to be fatal and to stay so.
 */
#include "import/json_reader.h"

#include <gtest/gtest.h>

namespace inv::importing {
namespace {

TEST(JsonReader, ReadsAnArrayOfFlatObjectsAnObjectAtATime) {
  JsonReader r = JsonReader::from_text(
      "[\n  {\"A\": \"x \\\"q\\\" \\u00e9\\ud83d\\ude00\\n\", \"B\": 12.50, \"C\": null, \"D\": -3e2, \"E\": true},\n"
      "  {}\n]\n");
  JsonObject o;
  ASSERT_EQ(r.next(o), JsonRead::Object) << r.problem().reason;
  EXPECT_EQ(o.line, 2);
  ASSERT_EQ(o.members.size(), 5u);
  EXPECT_EQ(o.members[0].first, "A");
  EXPECT_EQ(*o.members[0].second, "x \"q\" \u00e9\U0001F600\n");
  EXPECT_EQ(*o.members[1].second, "12.50") << "a number as written";
  // A null keeps its member in the list but without a value, which sets it apart from an empty
  // string.
  EXPECT_FALSE(o.members[2].second.has_value());
  EXPECT_EQ(*o.members[3].second, "-3e2");
  EXPECT_EQ(*o.members[4].second, "true");
  ASSERT_EQ(r.next(o), JsonRead::Object);
  // An empty object still counts as one, and the members of the object before must be gone.
  EXPECT_TRUE(o.members.empty());
  EXPECT_EQ(r.next(o), JsonRead::End);
  EXPECT_EQ(r.next(o), JsonRead::End);
  JsonReader empty = JsonReader::from_text("[]\n");
  EXPECT_EQ(empty.next(o), JsonRead::End);
}

TEST(JsonReader, WhatIsNoSuchFileIsRefusedWithItsLine) {
  // 16 bytes for a value and 3 members for an object, as the messages below show.
  CsvLimits small{16, 3, 64};
  // Each pair is a text and a part of the reason it must give, so the wording around that part may
  // change.
  const std::pair<std::string, std::string> cases[] = {
      {"", "the file ends before an array of objects"},
      {"{\"A\": 1}", "expected an array of objects"},
      {"[{\"A\": [1]}]", "a nested array or object"},
      {"[{\"A\": {\"B\": 1}}]", "a nested array or object"},
      {"[{\"A\": \"never closed", "a string that is never closed"},
      {"[{\"A\": 1}] x", "more after the array"},
      {"[{\"A\": 1}", "the file ends inside the array"},
      {"[{\"A\" 1}]", "expected a colon"},
      {"[{\"A\": 01x}]", "is no JSON value"},
      {"[{\"A\": \"\xC3\x28\"}]", "invalid UTF-8"},
      {std::string("[{\"A\": \"a\0b\"}]", 14), "a NUL byte"},
      {"[{\"A\": \"\\u0000\"}]", "a NUL character"},
      {"[{\"A\": \"\\ud800\"}]", "half a character"},
      {"[{\"A\": \"\\q\"}]", "an unknown escape"},
      {"[{\"A\": \"0123456789abcdefXYZ\"}]", "longer than 16 bytes"},
      {"[{\"A\": 1, \"B\": 2, \"C\": 3, \"D\": 4}]", "more than 3 members"},
      {"[{\"A\": \"line\nbreak\"}]", "a control character inside a string"},
      {"[{\"A\": 1},\n\n  {\"A\": 2},\n{\"A\": tru}]", "\"tru\" is no JSON value"},
  };
  for (const auto& [text, said] : cases) {
    JsonReader r = JsonReader::from_text(text, small);
    JsonObject o;
    JsonRead got;
    // Some faults lie behind good objects, as in "[{"A": 1}] x", so those are read past first.
    while ((got = r.next(o)) == JsonRead::Object) {
    }
    EXPECT_EQ(got, JsonRead::Fatal) << text;
    EXPECT_NE(r.problem().reason.find(said), std::string::npos) << text << ": " << r.problem().reason;
    EXPECT_EQ(r.next(o), JsonRead::Fatal);
  }
  JsonReader r = JsonReader::from_text("[{\"A\": 1},\n\n  {\"A\": 2},\n{\"A\": tru}]");
  JsonObject o;
  while (r.next(o) == JsonRead::Object) {
  }
  EXPECT_EQ(r.problem().line, 4);
}

TEST(JsonReader, AMillionColumnsOrAHugeValueCostNoMoreThanTheLimits) {
  std::string many = "[{";
  // With the last one added below, 200,001 members, far over the default limit of 1,000.
  for (int i = 0; i < 200000; ++i) many += "\"c" + std::to_string(i) + "\": 1,";
  many += "\"z\": 1}]";
  JsonReader r = JsonReader::from_text(many);
  JsonObject o;
  EXPECT_EQ(r.next(o), JsonRead::Fatal);
  EXPECT_NE(r.problem().reason.find("more than 1,000 members"), std::string::npos) << r.problem().reason;
  JsonReader huge = JsonReader::from_text("[{\"A\": \"" + std::string(5'000'000, 'x') + "\"}]");
  EXPECT_EQ(huge.next(o), JsonRead::Fatal);
  EXPECT_NE(huge.problem().reason.find("longer than 65,536 bytes"), std::string::npos) << huge.problem().reason;
}

}  // namespace
}  // namespace inv::importing
