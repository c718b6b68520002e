/*
 * Lets the user pick a date from a month grid and serves the keys of a date field. POPDATE loops:
 * it paints the month of its current date, waits for a key and turns it into a candidate date,
 * which is taken only between the first and last date. Mouse clicks are read back by date_at,
 * which must place days by the same rule as paint_month. date_field_key steps a date by one day or
 * hands over to POPDATE.
 */
#include <algorithm>

#include "platform/kit/calendar.h"
#include "platform/kit/colours.h"
#include "platform/kit/help.h"
#include "platform/kit/kit_help.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/screen/window.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::kit {

namespace {
constexpr int ROWS = 11, COLS = 24;
constexpr int FIRST_WEEK_ROW = 4;

// Weekday 0 is Sunday. Each day takes two cells and a gap: Sunday at 3 and 4, Saturday at 21 and
// 22, inside the frame at 24.
int day_col(int wd) { return 3 + 3 * wd; }

void paint_month(const rt::Window& w, int32_t current) {
  rt::Ymd d = rt::ymd(current);
  w.blank(2, 2, ROWS - 3, COLS - 2);
  std::string title = rt::month_name(d.month) + " " + std::to_string(d.year);
  w.show(2, 2 + (COLS - 2 - rt::len(title)) / 2, title, colour(14, 1));
  static const char* names[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  for (int i = 0; i < 7; ++i) w.show(3, day_col(i), names[i], colour(11, 1));
  int32_t first = rt::day_number(d.year, d.month, 1);
  int row = FIRST_WEEK_ROW;
  int n = rt::days_in_month(d.year, d.month);
  for (int day = 1; day <= n; ++day) {
    int wd = rt::weekday(first + day - 1);
    // A Sunday starts a new row unless it is the 1st, which already has the first row. A 31-day
    // month starting on a Saturday reaches row 9, just above the key line.
    if (day > 1 && wd == 0) ++row;
    char text[3] = {static_cast<char>(day >= 10 ? '0' + day / 10 : ' '), static_cast<char>('0' + day % 10), 0};
    w.show(row, day_col(wd), text, day == d.day ? colour(1, 7) : w.attr());
  }
  w.show(ROWS - 1, 2, " Enter=pick  Esc=leave", colour(7, 1));
}

// The date shown in the cell under (row, column) of the window, 0 for none.
int32_t date_at(int32_t current, int row, int col) {
  rt::Ymd d = rt::ymd(current);
  int32_t first = rt::day_number(d.year, d.month, 1);
  int n = rt::days_in_month(d.year, d.month);
  int week = FIRST_WEEK_ROW;
  for (int day = 1; day <= n; ++day) {
    int wd = rt::weekday(first + day - 1);
    if (day > 1 && wd == 0) ++week;
    // The gap between two days belongs to neither, so a click there gives 0.
    if (week == row && col >= day_col(wd) && col <= day_col(wd) + 1) return first + day - 1;
  }
  return 0;
}

// Same day of another month, cut to that month's length; 0 beyond the range.
int32_t month_step(int32_t current, int months) {
  rt::Ymd d = rt::ymd(current);
  // Counting in months carries over year ends: January 2027 less one is 24323, which divides into
  // 2026 with remainder 11, December.
  int index = d.year * 12 + (d.month - 1) + months;
  int year = index / 12, month = index % 12 + 1;
  if (year < rt::MIN_YEAR || year > rt::MAX_YEAR) return 0;
  return rt::day_number(year, month, std::min(d.day, rt::days_in_month(year, month)));
}
}  // namespace

bool POPDATE(int32_t& date) {
  int32_t current = date;
  if (current < rt::first_date() || current > rt::last_date())
    current = std::clamp(rt::clock().today(), rt::first_date(), rt::last_date());
  // Below the field, or above it where it would cover the help lines.
  rt::Rect place = rt::Window::below_cursor(ROWS, COLS);
  // The window then ends just above the cursor's row or the help lines, whichever is higher, but
  // never starts above row 1.
  if (help_line_count() > 0 && place.bottom() >= first_help_row())
    place.row = std::max(1, std::min(rt::screen().cursor_row() - ROWS, first_help_row() - ROWS));
  KitHelp help("Calendar");
  rt::Window w(place, colour(15, 1), rt::Frame::Double);
  rt::screen().hide_cursor();
  for (;;) {
    paint_month(w, current);
    int key = rt::keyboard().wait_key();
    rt::Ymd d = rt::ymd(current);
    int32_t next = current;
    switch (key) {
      case keys::LEFT: next = current - 1; break;
      case keys::RIGHT: next = current + 1; break;
      case keys::UP: next = current - 7; break;
      case keys::DOWN: next = current + 7; break;
      case keys::PGUP: next = month_step(current, -1); break;
      case keys::PGDN: next = month_step(current, 1); break;
      case keys::HOME: next = rt::day_number(d.year, d.month, 1); break;
      case keys::END: next = rt::day_number(d.year, d.month, rt::days_in_month(d.year, d.month)); break;
      case keys::ENTER:
        date = current;
        return true;
      case keys::ESC:
      case keys::CTRL_ESC:
        return false;
      case keys::MOUSE_LEFT: {
        const auto& m = rt::keyboard().mouse();
        // Screen position to window position: a click on the window's own top row gives row 1.
        int32_t hit = date_at(current, m.row - w.row() + 1, m.col - w.col() + 1);
        if (hit) {
          date = hit;
          return true;
        }
        continue;
      }
      default:
        if (!keys::is_mouse(key)) rt::beep();
        continue;
    }
    // Refuses the 0 of month_step too, which relies on 0 lying below first_date().
    if (next < rt::first_date() || next > rt::last_date())
      rt::beep();
    else
      current = next;
  }
}

bool date_field_key(int key, int32_t& date) {
  if (key == keys::GREY_PLUS || key == keys::GREY_MINUS) {
    // An empty date becomes today on either key, without a step.
    if (date == rt::NO_DATE) {
      date = std::clamp(rt::clock().today(), rt::first_date(), rt::last_date());
      return true;
    }
    int32_t next = date + (key == keys::GREY_PLUS ? 1 : -1);
    if (next < rt::first_date() || next > rt::last_date())
      rt::beep();
    else
      date = next;
    return true;
  }
  if (key == keys::f(5)) {
    // The key counts as taken even when Esc leaves the date as it was.
    POPDATE(date);
    return true;
  }
  return false;
}

}  // namespace inv::kit
