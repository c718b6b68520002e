#include <algorithm>
#include <stdexcept>

#include "platform/runtime/fields/cell_line.h"
#include "platform/runtime/fields/fields.h"
#include "platform/runtime/fields/number_text.h"
#include "platform/runtime/values/clock.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/formats.h"
#include "platform/runtime/values/strings.h"

namespace inv::rt {

namespace {

// A text field types no more than its variable holds.
int edit_width(const Field& f) {
  const int size = f.var.size();
  // With width 20, length 40 and a text variable of 30 characters, takes is 40 and the result 30.
  // The is_text() test matters because a decimal has a size too, which must not narrow its field.
  const int takes = f.picture.kind == Picture::Kind::Text && f.picture.length > 0 ? f.picture.length : f.picture.width;
  return f.var.is_text() && size > 0 ? std::min(takes, size) : takes;
}

int memo_lines(const Field& f) {
  const int length = std::max(f.picture.width, 1);
  // Only whole lines count: 500 characters at width 60 give 8 lines. There are never fewer lines
  // than the window has rows, and a width of 0 is taken as 1 to keep the division valid.
  return std::max(f.var.size() / length, std::max(f.picture.rows, 1));
}

int chosen_option(const Field& f) {
  const auto& options = f.picture.options;
  if (!f.var.is_text()) {
    // A number variable holds the position from 1, so 2 gives index 1; 0 or a number past the last
    // option gives -1.
    const int64_t n = f.var.scaled(0);
    return n >= 1 && n <= static_cast<int64_t>(options.size()) ? static_cast<int>(n - 1) : -1;
  }
  const std::string value = f.var.text();
  for (std::size_t i = 0; i < options.size(); ++i)
    if (equal_nocase(options[i], value)) return static_cast<int>(i);
  return -1;
}

}  // namespace

FieldSet::FieldSet(const Window& window) : window_(window), number_format_(formats().number_format()) {}

int FieldSet::add(Field f) {
  Entry e;
  e.f = std::move(f);
  load(e);
  fields_.push_back(std::move(e));
  return count();
}

FieldSet::Entry& FieldSet::entry(int n) {
  // The returned reference lasts only until the next add(), which may move the entries in memory.
  if (n < 1 || n > count()) throw std::out_of_range("no field " + std::to_string(n));
  return fields_[static_cast<std::size_t>(n - 1)];
}

Field& FieldSet::field(int n) { return entry(n).f; }

void FieldSet::load(Entry& e) {
  const Field& f = e.f;
  const Picture& p = f.picture;
  switch (p.kind) {
    case Picture::Kind::Text:
      e.text = pad(f.var.text(), edit_width(f));
      break;
    case Picture::Kind::Number:
      e.text = pad(typed_number(f.var.scaled(p.number.decimals), p.number.decimals, number_format_), p.width);
      break;
    case Picture::Kind::ShortDate:
      e.text = pad(picture_text(p, f.var), p.columns());
      break;
    case Picture::Kind::Option:
      e.choice = chosen_option(f);
      break;
    case Picture::Kind::Memo:
      e.memo.load(f.var.text(), p.width, memo_lines(f), p.rows);
      break;
  }
  // Entering the field: its text selected, the cursor at its end.
  e.cursor = p.kind == Picture::Kind::Option || p.kind == Picture::Kind::Memo ? 0 : cell_line::used(e.text);
  e.left = 0;
  e.touched = false;
  e.shown = e.text;
  e.shown_picture = picture_text(p, f.var);
  e.shown_choice = e.choice;
  e.shown_lines = e.memo.lines;
}

bool FieldSet::changed(const Entry& e) const {
  switch (e.f.picture.kind) {
    case Picture::Kind::Option:
      return e.choice != e.shown_choice;
    case Picture::Kind::Memo:
      return e.memo.lines != e.shown_lines;
    default:
      return e.text != e.shown;
  }
}

namespace {

// The lowest and highest values, scaled by 10^decimals, that a number field
// shows in its picture, its variable holds and its range allows.
std::pair<int64_t, int64_t> number_limits(const Field& f) {
  const NumberPicture& n = f.picture.number;
  const int d = n.decimals;
  auto fits = [&n, d](int64_t v) { return !format_scaled(v, d, n).starts_with('*'); };
  // The picture's digits: all nines fit; the sign takes a column, so a
  // negative value may have fewer.
  int digits = 0;
  while (digits < 18 - d && fits(power_of_ten(digits + 1 + d) - 1)) ++digits;
  int64_t high = power_of_ten(digits + d) - 1, low = 0;
  for (int k = digits; k >= 0 && low == 0; --k)
    if (fits(-(power_of_ten(k + d) - 1))) low = -(power_of_ten(k + d) - 1);
  const auto [var_low, var_high] = f.var.limits(d);
  low = std::max(low, var_low);
  high = std::min(high, var_high);
  if (f.picture.range) {
    low = std::max(low, f.picture.range->low);
    high = std::min(high, f.picture.range->high);
  }
  return {low, high};
}

}  // namespace

std::string FieldSet::store_number(Entry& e) {
  const Field& f = e.f;
  const NumberPicture& n = f.picture.number;
  const auto value = read_scaled(e.text, n.decimals, number_format_);
  if (!value) return number_expected(n, number_format_);
  const auto [low, high] = number_limits(f);
  if (*value < low || *value > high || !f.var.set_scaled(*value, n.decimals))
    return number_range(low, high, n, number_format_);
  return {};
}

const std::string& FieldSet::refusal(int n) const { return fields_.at(static_cast<std::size_t>(n - 1)).refusal; }

bool FieldSet::store(Entry& e) {
  const Field& f = e.f;
  const Picture& p = f.picture;
  e.refusal.clear();
  // A refused text stays as it is, the cursor where it was, to be mended.
  auto refuse = [&e](std::string why) {
    e.refusal = std::move(why);
    return false;
  };
  if (changed(e)) {
    switch (p.kind) {
      case Picture::Kind::Text:
        f.var.set_text(clip(e.text));
        break;
      case Picture::Kind::Number:
        if (std::string why = store_number(e); !why.empty()) return refuse(why);
        break;
      case Picture::Kind::ShortDate: {
        const DateReading date = read_short_date(e.text, clock().today());
        if (!date.problem.empty()) return refuse(date.problem);
        f.var.set_scaled(date.day, 0);
        break;
      }
      case Picture::Kind::Option:
        if (e.choice >= 0) {
          if (f.var.is_text())
            f.var.set_text(p.options[static_cast<std::size_t>(e.choice)]);
          else if (!f.var.set_scaled(e.choice + 1, 0))
            return false;
        }
        break;
      case Picture::Kind::Memo:
        f.var.set_text(e.memo.text());
        break;
    }
  }
  load(e);
  return true;
}

void FieldSet::display() { display(1, count()); }

void FieldSet::display(int n) {
  Entry& e = entry(n);
  load(e);
  draw(e, false);
}

void FieldSet::display(int first, int last) {
  for (int n = std::max(first, 1); n <= std::min(last, count()); ++n) display(n);
}

bool FieldSet::update() {
  bool all = true;
  // update(n) stands before && so that it runs even after an earlier field was refused.
  for (int n = 1; n <= count(); ++n) all = update(n) && all;
  return all;
}

bool FieldSet::update(int n) {
  Entry& e = entry(n);
  if (!store(e)) return false;
  draw(e, false);
  return true;
}

void FieldSet::select(int n) {
  // A number out of range is ignored and the earlier selection stays.
  if (n >= 1 && n <= count()) selected_ = n;
}

void FieldSet::go_on_typing(int n) {
  Entry& e = entry(n);
  if (e.f.picture.kind != Picture::Kind::Text) return;
  e.touched = true;
  e.cursor = cell_line::used(e.text);
}

std::string FieldSet::field_text(int n) const {
  const Entry& e = fields_.at(static_cast<std::size_t>(n - 1));
  switch (e.f.picture.kind) {
    case Picture::Kind::Option:
      return e.choice >= 0 ? e.f.picture.options[static_cast<std::size_t>(e.choice)] : std::string();
    case Picture::Kind::Memo:
      return e.memo.text();
    default:
      return e.text;
  }
}

bool FieldSet::click(int n, int row, int col) {
  Entry& e = entry(n);
  const Field& f = e.f;
  const Picture& p = f.picture;
  if (p.kind != Picture::Kind::Option) {
    const int rows = p.kind == Picture::Kind::Memo ? std::max(p.rows, 1) : 1;
    return row >= f.row && row < f.row + rows && col >= f.col && col < f.col + p.columns();
  }
  for (std::size_t i = 0; i < p.options.size(); ++i) {
    const int k = static_cast<int>(i);
    const int r = f.row + p.option_row(k), c = f.col + p.option_column(k);
    const int from = p.places.empty() ? c : c - p.mark_offset;
    if (row == r && col >= from && col < c + len(p.options[i])) {
      e.choice = k;
      draw(e, false);
      return true;
    }
  }
  return false;
}

bool FieldSet::set_alerts(std::vector<KeyRange> alerts) {
  // Tested before the old alerts are cleared, so a list that is too long leaves them in force.
  if (alerts.size() > static_cast<std::size_t>(MAX_ALERTS)) return false;
  alerts_.clear();
  for (const KeyRange& r : alerts) add_alert(r.first, r.last);
  return true;
}

bool FieldSet::add_alert(int first, int last) {
  if (alerts_.size() >= static_cast<std::size_t>(MAX_ALERTS)) return false;
  // The ends may come in either order; is_alert() relies on first being the lower.
  alerts_.push_back({std::min(first, last), std::max(first, last)});
  return true;
}

void FieldSet::clear_alerts() { alerts_.clear(); }

bool FieldSet::is_alert(int key) const {
  return std::any_of(alerts_.begin(), alerts_.end(),
                     [key](const KeyRange& r) { return key >= r.first && key <= r.last; });
}

}  // namespace inv::rt
