// Reading the range into the page: fills, refills and totals.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/browse/browse_table.h"
#include "engine/file_errors.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

PageRow BrowseTable::build_row() const {
  PageRow r;
  r.cells.reserve(config_.columns.size());
  for (const Column& c : config_.columns) r.cells.push_back(c.value());
  r.pointer = rows_->pointer();
  r.key = rows_->key();
  r.tagged = config_.tagging != Tagging::None && tagged(r.pointer);
  return r;
}

// The record in the buffer becomes row 1; the rows after it follow.
void BrowseTable::fill_forward_from_buffer() {
  page_.clear();
  page_.append(build_row());
  while (!page_.full() && rows_->next()) page_.append(build_row());
  last_page_ = !page_.full();
  first_page_ = false;
  top_reached_ = bottom_reached_ = false;
}

void BrowseTable::fill_first() {
  page_.clear();
  if (rows_->first()) fill_forward_from_buffer();
  first_page_ = true;
  last_page_ = !page_.full();
  top_reached_ = bottom_reached_ = false;
  bar_ = 1;
  draw_page();
}

void BrowseTable::fill_last() {
  page_.clear();
  if (rows_->last()) {
    page_.prepend(build_row());
    while (!page_.full() && rows_->previous()) page_.prepend(build_row());
  }
  last_page_ = true;
  first_page_ = !page_.full();
  top_reached_ = bottom_reached_ = false;
  bar_ = std::max(1, page_.count());
  draw_page();
}

void BrowseTable::place_bar_on(int32_t pointer, int fallback) {
  int n = page_.find(pointer);
  bar_ = n ? n : std::clamp(fallback, 1, std::max(1, page_.count()));
}

void BrowseTable::fill_at(const rt::KeyValue& value, int32_t pointer) {
  if (rows_->at_or_after(value, pointer)) {
    fill_forward_from_buffer();
    bar_ = 1;
    draw_page();
    return;
  }
  fill_last();
  place_bar_on(pointer, page_.count());
}

void BrowseTable::refresh() {
  if (page_.empty()) {
    fill_first();
    return;
  }
  int keep = bar_;
  // The bar follows its record when the record moved on the page (renamed).
  int32_t current = page_.row(bar_) ? page_.row(bar_)->pointer : 0;
  PageRow top = *page_.row(1);
  if (rows_->at_or_after(top.key, top.pointer)) {
    fill_forward_from_buffer();
    draw_page();
  } else {
    fill_last();
  }
  place_bar_on(current, keep);
}

void BrowseTable::compute_totals() {
  count_ = 0;
  cents_ = 0;
  if (!config_.totals) return;
  const bool narrow_fields = !config_.totals->fields.empty();
  if (narrow_fields && reader_.ranged()) {
    // The records of the range by the key's first part alone, as SQLite
    // sums them: no position to keep between records.
    if (!reader_.each(walk_fields(config_.totals->fields), [this] {
          ++count_;
          cents_ += part();
        }))
      ended(*config_.file);
    return;
  }
  std::optional<rt::RecordFile::FieldsRead> narrow;
  if (narrow_fields) narrow.emplace(*config_.file, walk_fields(config_.totals->fields));
  for (bool ok = rows_->first(); ok; ok = rows_->next()) {
    ++count_;
    cents_ += part();
  }
}

// The fields of a walk by name. The key's parts are read in every walk, and
// a range is always the first part of the table's key.
std::vector<int> BrowseTable::walk_fields(const std::vector<std::string>& names) const {
  const rt::FileDef& def = config_.file->def();
  std::vector<int> fields;
  for (const std::string& n : names)
    if (int f = def.field_index(n); f >= 0) fields.push_back(f);
  return fields;
}

int64_t BrowseTable::part() const { return std::llround(config_.totals->value() * 100); }

bool BrowseTable::tagged(int32_t pointer) const { return rt::tag_queue().contains(tag_file_, pointer); }

void BrowseTable::recompute_totals() {
  compute_totals();
  refresh();
  draw_totals();
}

bool BrowseTable::follow_other_copies() {
  if (state_ != State::List) return false;
  const int64_t now = config_.file->changes_elsewhere();
  if (now == seen_changes_) return false;
  seen_changes_ = now;
  recompute_totals();
  return true;
}

void BrowseTable::establish_range() {
  seen_changes_ = config_.file->changes_elsewhere();
  if (config_.access == Access::Range) {
    auto value = [](const rt::VarRef& f) {
      return f.is_text() ? rt::clip(f.text()) : std::to_string(static_cast<long long>(f.number()));
    };
    reader_.set_range(config_.range_field, value(config_.range_field));
    for (const rt::VarRef& f : config_.more_range_fields) reader_.add_range_part(f, value(f));
  }
  compute_totals();
  if (lookup_start_) {
    rt::KeyValue start = *lookup_start_;
    lookup_start_.reset();
    fill_at(start, 0);
  } else {
    fill_first();
  }
  draw_totals();
}

}  // namespace inv::engine
