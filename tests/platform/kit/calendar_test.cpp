/*
 * Plays scripted keys to the pop-up calendar and to the date field, and checks the resulting date,
 * the beeps and what is on the screen. Both change the caller's date in place: POPDATE returns
 * whether a date was picked, date_field_key whether it took the key. Dates run from 1 January 1801
 * to 31 December 2099, and a move past either end beeps and changes nothing. F5 in the field leads
 * into the same calendar.
 */
#include <gtest/gtest.h>

#include "platform/kit/calendar.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/dates.h"
#include "support/harness.h"

namespace inv::kit {
namespace {

using test::Headless;

int32_t d(int y, int m, int day) { return rt::day_number(y, m, day); }

// Searches row by row, so a text that runs over two rows is not found.
bool on_screen(const std::string& text) {
  for (int r = 1; r <= rt::SCREEN_ROWS; ++r)
    if (Headless::row_text(r).find(text) != std::string::npos) return true;
  return false;
}

// The keys exclude the final Enter, which the test adds itself; beeps counts the moves that were
// refused.
struct MoveCase {
  int32_t start;
  std::vector<int> keys;
  int32_t picked;
  int beeps;
};

TEST(Calendar, KeysMoveThenEnterPicks) {
  // A month's move keeps the day or falls back to the last one there is: 31 January 2027 gives 28
  // February, and 31 March 2024 gives 29 February in a leap year. A refused move is not cut short
  // to the limit: Up from 5 January 1801 would land in 1800, so the date stays on the 5th. After a
  // refusal the next key still works, as Down then Right from 28 December 2099 shows.
  const MoveCase cases[] = {
      {d(2026, 12, 21), {keys::RIGHT}, d(2026, 12, 22), 0},
      {d(2026, 12, 21), {keys::LEFT}, d(2026, 12, 20), 0},
      {d(2026, 12, 21), {keys::DOWN}, d(2026, 12, 28), 0},
      {d(2026, 12, 21), {keys::UP}, d(2026, 12, 14), 0},
      {d(2026, 12, 31), {keys::RIGHT}, d(2027, 1, 1), 0},
      {d(2026, 12, 21), {keys::PGDN}, d(2027, 1, 21), 0},
      {d(2026, 12, 21), {keys::PGUP}, d(2026, 11, 21), 0},
      {d(2027, 1, 31), {keys::PGDN}, d(2027, 2, 28), 0},
      {d(2024, 3, 31), {keys::PGUP}, d(2024, 2, 29), 0},
      {d(2026, 12, 21), {keys::HOME}, d(2026, 12, 1), 0},
      {d(2026, 12, 21), {keys::END}, d(2026, 12, 31), 0},
      {d(1801, 1, 1), {keys::LEFT, keys::UP, keys::PGUP}, d(1801, 1, 1), 3},
      {d(1801, 1, 5), {keys::UP}, d(1801, 1, 5), 1},
      {d(2099, 12, 31), {keys::RIGHT, keys::DOWN, keys::PGDN}, d(2099, 12, 31), 3},
      {d(2099, 12, 28), {keys::DOWN, keys::RIGHT}, d(2099, 12, 29), 1},
      {d(2099, 12, 15), {keys::PGDN}, d(2099, 12, 15), 1},
      {0, {}, d(2026, 12, 21), 0},
  };
  for (const auto& c : cases) {
    Headless h;
    for (int k : c.keys) h.script().key(k);
    // All keys are queued before the run, as POPDATE returns only once the calendar is left.
    h.script().key(keys::ENTER);
    int32_t date = c.start;
    bool picked = false;
    EXPECT_TRUE(h.run([&] { picked = POPDATE(date); }));
    EXPECT_TRUE(picked);
    EXPECT_EQ(date, c.picked) << rt::format_short_date(c.start);
    EXPECT_EQ(h.display().beeps(), c.beeps) << rt::format_short_date(c.start);
  }
}

TEST(Calendar, ShowsTheMonthAndLeavesWithEsc) {
  Headless h;
  // Filled in while the calendar is open, since nothing of it is left on the screen after the run.
  bool title = false, header = false, day = false;
  int32_t date = d(2026, 12, 21);
  h.script()
      .check([&] {
        title = on_screen("December 2026");
        header = on_screen("Su Mo Tu We Th Fr Sa");
        // 20 December 2026 is a Sunday, so this row also shows that the days stand under the right
        // weekdays.
        day = on_screen("20 21 22 23 24 25 26");
      })
      .key(keys::PGDN)
      .check([&] { title = title && on_screen("January 2027"); })
      .key(keys::ESC);
  // Starts as true so that the false expected below must come from POPDATE.
  bool picked = true;
  EXPECT_TRUE(h.run([&] { picked = POPDATE(date); }));
  EXPECT_FALSE(picked);
  EXPECT_EQ(date, d(2026, 12, 21)) << "Esc leaves the date as it was";
  EXPECT_TRUE(title);
  EXPECT_TRUE(header);
  EXPECT_TRUE(day) << Headless::dump();
  EXPECT_FALSE(on_screen("January 2027")) << "the calendar closed";
}

TEST(Calendar, CurrentDayIsHighlighted) {
  Headless h;
  rt::screen().place_cursor(5, 10);
  rt::Attr current = 0, other = 0;
  int32_t date = d(2026, 12, 21);
  h.script()
      .check([&] {
        for (int r = 1; r <= rt::SCREEN_ROWS; ++r) {
          const int at = Headless::column_of(r, "20 21 22");
          if (at == 0) continue;
          other = Headless::attr(r, at);
          // Each day takes two digits and a blank, so 21, the current day, stands three columns
          // after 20. If no row matched, both attributes would stay 0 and the comparison below
          // would fail.
          current = Headless::attr(r, at + 3);
        }
      })
      .key(keys::ESC);
  h.run([&] { POPDATE(date); });
  EXPECT_NE(current, other);
  EXPECT_EQ(rt::attr_bg(current), 7);
}

// A key can be taken and still change nothing: at a limit the field beeps but keeps the key from
// being handled as another.
struct FieldKeyCase {
  int32_t start;
  int key;
  bool taken;
  int32_t result;
  int beeps;
};

TEST(DateField, GreyPlusMinusWithinTheRange) {
  // An empty date (0) becomes 21 December 2026 itself, not the day after. The ordinary '+'
  // character is left alone, unlike the grey key.
  const FieldKeyCase cases[] = {
      {d(2026, 12, 21), keys::GREY_PLUS, true, d(2026, 12, 22), 0},
      {d(2026, 12, 21), keys::GREY_MINUS, true, d(2026, 12, 20), 0},
      {d(2099, 12, 31), keys::GREY_PLUS, true, d(2099, 12, 31), 1},
      {d(1801, 1, 1), keys::GREY_MINUS, true, d(1801, 1, 1), 1},
      {d(1801, 1, 1), keys::GREY_PLUS, true, d(1801, 1, 2), 0},
      {0, keys::GREY_PLUS, true, d(2026, 12, 21), 0},
      {d(2026, 12, 21), keys::ENTER, false, d(2026, 12, 21), 0},
      {d(2026, 12, 21), '+', false, d(2026, 12, 21), 0},
  };
  for (const auto& c : cases) {
    Headless h;
    int32_t date = c.start;
    EXPECT_EQ(date_field_key(c.key, date), c.taken);
    EXPECT_EQ(date, c.result) << rt::format_short_date(c.start) << " key " << c.key;
    EXPECT_EQ(h.display().beeps(), c.beeps);
  }
}

TEST(DateField, F5OpensTheCalendar) {
  Headless h;
  h.script().keys({keys::DOWN, keys::ENTER});
  int32_t date = d(2026, 12, 21);
  bool taken = false;
  // Needs a run with scripted keys, because the calendar opens inside this call and takes Down and
  // Enter itself: 21 plus 7 days is the 28th.
  EXPECT_TRUE(h.run([&] { taken = date_field_key(keys::f(5), date); }));
  EXPECT_TRUE(taken);
  EXPECT_EQ(date, d(2026, 12, 28));
}

}  // namespace
}  // namespace inv::kit
