/*
 * Reads the chosen items one after another into the item buffer and calls each for them. each_item
 * picks the walk: along a key, through the tags, or over a claim's lines. In all three, each
 * returning false ends the walk with true, while a failed read gives false.
 */
#include "dossier/selection.h"

#include "data/records/claims.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "platform/runtime/records/key_codec.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/strings.h"

namespace inv::dossier {

namespace {

using data::INV;
rt::RecordFile& items() { return data::file::INVEN; }

// A walk normally ends by running out of records, which may leave one of these two errors; any
// other is a failure.
bool ended_well(const rt::RecordFile& f) {
  return f.error() == 0 || f.error() == rt::error_code::NOT_AVAILABLE || f.error() == rt::error_code::NOT_FOUND;
}

// The items of a key from its start, or those whose field equals a name
// as the key compares them (by their collation keys: letter case aside).
bool walk(const rt::Key& key, rt::Str<25>* field25, rt::Str<30>* field30, const std::string& name,
          const std::function<bool()>& each) {
  rt::RecordFile& f = items();
  std::string wanted;
  if (field25 || field30) {
    f.clear(rt::ClearMode::Lowest);
    if (field25) *field25 = name;
    if (field30) *field30 = name;
    // Taken from the field, not from name, so both sides of the comparison have passed through the
    // same field type.
    wanted = rt::text_key(field25 ? field25->view() : field30->view());
    f.set(key);
  } else {
    f.set_start(key);
  }
  for (f.next(); f.error() == 0; f.next()) {
    // Key order keeps equal names together, so the first different one ends the range.
    if (field25 && rt::text_key(field25->view()) != wanted) break;
    if (field30 && rt::text_key(field30->view()) != wanted) break;
    // The walk goes on from the item whatever the page read meanwhile.
    rt::RecordFile::Snapshot keep(f);
    if (!each()) return true;
  }
  return ended_well(f);
}

// Items are fetched by pointer, so no position has to be kept between rounds; a tag whose record
// is gone is skipped.
bool tagged(const std::function<bool()>& each) {
  rt::RecordFile& f = items();
  for (int32_t pointer : rt::tagged_in_table_order(f)) {
    f.get(pointer);
    if (f.error() == rt::error_code::NOT_FOUND) continue;
    if (f.error()) return false;
    if (!each()) return true;
  }
  return true;
}

bool claimed(int32_t claim, const std::function<bool()>& each) {
  rt::RecordFile& claims = data::file::CLAIMS;
  claims.clear();
  data::CLA.CLAID = claim;
  claims.get(data::ClaimsRecord::KCLAID);
  // Tells a claim that does not exist (false) from one without lines (true).
  if (claims.error()) return false;
  rt::RecordFile& lines = data::file::ITEMLIST;
  lines.clear(rt::ClearMode::Lowest);
  data::ITE.CLAID = claim;
  lines.set(data::ItemlistRecord::KCLAID);
  for (lines.next(); lines.error() == 0 && data::ITE.CLAID == claim; lines.next()) {
    // each may read ITEMLIST itself; the walk must go on from this line.
    rt::RecordFile::Snapshot keep(lines);
    items().clear();
    INV.INVID = data::ITE.INVID;
    items().get(data::InvenRecord::KINVID);
    if (items().error() == rt::error_code::NOT_FOUND) continue;  // a line whose item is gone
    if (items().error()) return false;
    if (!each()) return true;
  }
  return ended_well(lines);
}

}  // namespace

bool each_item(const Choice& choice, const std::function<bool()>& each) {
  switch (choice.kind) {
    case Choice::Kind::All: return walk(data::InvenRecord::BY_LOCATION, nullptr, nullptr, "", each);
    case Choice::Kind::Location: return walk(data::InvenRecord::BY_LOCATION, &INV.ROOM, nullptr, choice.name, each);
    case Choice::Kind::Policy: return walk(data::InvenRecord::KINSUR, nullptr, &INV.INSUR, choice.name, each);
    case Choice::Kind::Tagged: return tagged(each);
    case Choice::Kind::Claim: return claimed(choice.claim, each);
  }
  return false;
}

}  // namespace inv::dossier
