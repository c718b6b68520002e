// The item form: the item field by field with its post-field steps, the
// totals beside value and cost, the expiration of its policy, the jump keys
// and the buttons of its bottom line.
#include <string>

#include "data/records/company.h"
#include "data/records/dates.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/records/notes.h"
#include "data/records/room.h"
#include "data/records/types.h"
#include "data/working_storage.h"
#include "engine/form/form_frame.h"
#include "engine/form/lookup_field.h"
#include "engine/form/record_form.h"
#include "attachments/attachment_list.h"
#include "inventory/dates.h"
#include "inventory/item_links.h"
#include "inventory/items.h"
#include "inventory/rooms_types.h"
#include "links/business_links.h"
#include "links/notes.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"

namespace inv::inventory {

namespace {

// Field positions (1 is the leading pseudo-field).
enum Pos {
  // The order must match the list in entries(), from ITEM at 2 to INSURED_FOR at 18. An entry
  // added or moved there without the same change here sends the jumps, the calendar and the
  // lookups to the wrong field.
  ITEM = 2, LOCATION, TYPE, DATE_TEXT, DATE, QUANTITY, VALUE, COST,
  MAKER, SERIAL, MODEL, SOURCE, BANK, CHECK_NO, INVOICE, POLICY, INSURED_FOR
};

// The two columns: label, Alt+digit mark, colon, entry.
struct Column {
  int label, mark, colon, entry;
};
// A mark such as "(1)" takes three columns and ends right before the colon: 12 to 14 with the
// colon at 15 on the left, 50 to 52 with the colon at 53 on the right.
constexpr Column LEFT{3, 12, 15, 16}, RIGHT{42, 50, 53, 54};
constexpr int DIVIDING_ROW = 15, TOTALS_COL = 30, EXPIRES_ROW = 17, EXPIRES_DATE_COL = 64;

const links::BusinessLink MAKER_LINK{&data::INV.MAKID, &data::INV.MAKER};
const links::BusinessLink SOURCE_LINK{&data::INV.SOUID, &data::INV.SELLOR};

// One field with everything drawn beside it, so that INVFF builds the texts and the fields from a
// single list and they can't drift apart.
struct Entry {
  int row;
  // Points to LEFT or RIGHT, which last as long as the program, so copies of an entry stay valid.
  const Column* column;
  std::string label;
  int jump;  // the Alt+digit that jumps here, 0 none
  rt::Picture picture;
  rt::VarRef var;
  int32_t* date = nullptr;
  std::function<bool(engine::RecordForm&, bool)> post = nullptr;
  std::string help_page = {};
};

// What the form shows and keeps beside the fields.
struct State {
  // Starts at -1 rather than 0, because 0 is an item without a policy; the first refresh thus sees
  // a difference and looks the expiration up.
  int32_t shown_policy = -1;  // the policy whose expiration is shown
  // A day number; 0 is shown as blanks.
  int32_t expires = 0;
};

// A value typed in a field that must name a location (type): it stays as
// typed when one has that name, else the table opens to pick one. The
// location (type) form under the lookup edits the same remembered value, so
// a lookup left without a pick puts the typed text back.
bool take_name(engine::RecordForm& form, bool validate, rt::Str<25>& typed, rt::Str<25>& stored,
               const engine::Lookup& lookup) {
  // Without validate the text is stored unchecked. When the lookup fails, the item keeps its
  // former name and false is returned.
  if (validate) {
    rt::Str<25> before = typed;
    if (!engine::validate_lookup(form, rt::VarRef(typed), lookup)) {
      typed = before;
      return false;
    }
  }
  // Read after the lookup, since a pick replaces the typed text.
  stored = typed.view();
  return true;
}

const rt::NumberPicture TOTAL_PICTURE = *rt::parse_number_picture("$11");

// An extended amount to the cent: the product of whole cents is exact.
std::string money(int64_t cents, int32_t quantity) { return rt::format_scaled(cents * quantity, 2, TOTAL_PICTURE); }

// Notes and dates of a new item need its description, location and type.
bool item_complete() {
  // Tests the remembered values because the fields edit those; the copies in INV follow only when
  // a field's step runs.
  return !data::XME.LASTDESCRIP.blank() && !data::XME.LASTTYPE.blank() && !data::XME.LASTROOM.blank();
}

std::vector<Entry> entries() {
  auto text = [](int width) { return rt::Picture::text(width); };
  // The steps below capture these lookups by value, as they run from the form's configuration long
  // after this function has returned.
  const engine::Lookup location{&data::file::ROOM, data::RoomRecord::BY_ROOM, rt::VarRef(data::ROO.ROOM), RMTU};
  const engine::Lookup type{&data::file::TYPES, data::TypesRecord::BY_TYPE, rt::VarRef(data::TYP.TYPE), TYTU};
  return {
      {4, &LEFT, "Item", 1, text(25), rt::VarRef(data::XME.LASTDESCRIP), nullptr,
       [](engine::RecordForm&, bool) {
         data::INV.set_DESCRIP(data::XME.LASTDESCRIP.view());
         return true;
       }},
      {5, &LEFT, "Location", 0, text(25), rt::VarRef(data::XME.LASTROOM), nullptr,
       [location](engine::RecordForm& f, bool validate) {
         return take_name(f, validate, data::XME.LASTROOM, data::INV.ROOM, location);
       }},
      {6, &LEFT, "Type", 0, text(25), rt::VarRef(data::XME.LASTTYPE), nullptr,
       [type](engine::RecordForm& f, bool validate) {
         return take_name(f, validate, data::XME.LASTTYPE, data::INV.TYPE, type);
       }},
      {8, &LEFT, "Date", 2, text(25), rt::VarRef(data::INV.DATEDESC)},
      {9, &LEFT, "Date", 0, rt::Picture::short_date(), rt::VarRef(data::INV.DATE), &data::INV.DATE},
      {12, &LEFT, "Quantity", 3, rt::Picture::numeric("#6"), rt::VarRef(data::INV.QTY), nullptr,
       [](engine::RecordForm&, bool) {
         // A quantity left at 0 counts as one unit; otherwise both totals would be zero whatever
         // the value and cost.
         if (data::INV.QTY == 0) data::INV.QTY = 1;
         return true;
       }},
      {13, &LEFT, "Value", 0, rt::Picture::numeric("$13.2"), rt::VarRef(data::INV.VALUE), nullptr,
       [](engine::RecordForm& f, bool) {
         // Only a new item with no insured amount takes its value as that amount. With 250.00
         // entered, Insured For becomes 250.00; correcting the value to 300.00 afterwards leaves
         // it at 250.00, since it is no longer zero.
         if (f.action() == data::action::ADD && data::INV.INSVALUE.scaled == 0) {
           data::INV.INSVALUE = data::INV.VALUE;
           // display() takes a position one lower than go_to(): 17 here for INSURED_FOR, which is
           // 18.
           f.fields().display(INSURED_FOR - 1);
         }
         return true;
       }},
      {14, &LEFT, "Cost", 0, rt::Picture::numeric("$13.2"), rt::VarRef(data::INV.COST), nullptr, nullptr, "PURCHASE"},
      {4, &RIGHT, "Maker", 4, text(25), rt::VarRef(data::INV.MAKER), nullptr,
       [](engine::RecordForm&, bool) {
         // Cuts the tie to a business whose name was typed over, so that the next opening of the
         // item does not replace the typed name with the linked one.
         links::unlink_other_name(MAKER_LINK);
         return true;
       }},
      {5, &RIGHT, "Serial No.", 0, text(25), rt::VarRef(data::INV.SERIAL)},
      {6, &RIGHT, "Model", 0, text(25), rt::VarRef(data::INV.MODEL)},
      {8, &RIGHT, "Source", 5, text(25), rt::VarRef(data::INV.SELLOR), nullptr,
       [](engine::RecordForm&, bool) {
         links::unlink_other_name(SOURCE_LINK);
         return true;
       }},
      {9, &RIGHT, "Bank/Card", 0, text(25), rt::VarRef(data::INV.BANK)},
      {10, &RIGHT, "Check No.", 0, rt::Picture::numeric("#7"), rt::VarRef(data::INV.CHECK)},
      {11, &RIGHT, "Invoice", 0, text(25), rt::VarRef(data::INV.INVOICE)},
      {16, &LEFT, "Policy", 6, text(30), rt::VarRef(data::INV.INSUR), nullptr, take_policy},
      {17, &LEFT, "Insured For", 0, rt::Picture::numeric("$13.2"), rt::VarRef(data::INV.INSVALUE)},
  };
}

// The business lookups of Source and Maker. The other field's name, too, no
// longer names its business when typed over (as when its field is left),
// and shows the new name of a business renamed from the lookup.
void pick_business(engine::RecordForm& f, const links::BusinessLink& link, const links::BusinessLink& other,
                   int position) {
  // Has to come before copy_business_name below, which writes the linked business's name into the
  // other field and would overwrite a name just typed there.
  links::unlink_other_name(other);
  links::pick_business(link);
  links::copy_business_name(other);
  f.redraw_frame();
  f.go_to(position);
}

}  // namespace

engine::FormResult INVFF(const engine::FormRequest& request) {
  // The refresh step keeps a reference to this, which holds because run() ends before the function
  // returns.
  State state;
  engine::FormConfig c;
  c.procedure = "INVFF";
  c.file = &data::file::INVEN;
  c.other_files = {&data::file::ROOM,    &data::file::TYPES, &data::file::INS,     &data::file::COMPANY,
                   &data::file::DATES,   &data::file::NOTES, &data::file::ITEMLIST};
  c.place = engine::full_form_area;
  c.frame = rt::Frame::None;
  c.texts = {{2, 34, "Inventory Item", std::nullopt},
             {12, 24, "Units", std::nullopt},
             {12, 36, "Total", std::nullopt},
             {EXPIRES_ROW, 55, "Expires :", std::nullopt}};
  // The fields are added in the order of the list, and that order gives them the positions named
  // in Pos.
  for (const Entry& e : entries()) {
    c.texts.push_back({e.row, e.column->label, e.label, std::nullopt});
    if (e.jump) c.texts.push_back({e.row, e.column->mark, "(" + std::to_string(e.jump) + ")", std::nullopt});
    c.texts.push_back({e.row, e.column->colon, ":", std::nullopt});
    c.fields.push_back({e.row, e.column->entry, e.picture, e.var, e.date, e.post, e.help_page});
  }
  int col = 3;
  for (auto [caption, letter] : {std::pair{"Notes", 'N'}, {"Dates", 'D'}, {"Calendar", 'C'}, {"Source", 'S'},
                                 {"Maker", 'M'}, {"Policy", 'P'}, {"Attach", 'A'}}) {
    c.buttons.push_back({engine::FORM_ROWS, col, caption, keys::alt(letter)});
    // Leaves three columns after each caption: Notes stands at 3, Dates at 11, Calendar at 19,
    // Source at 30, and the closing "(Num" at 65. A longer caption moves all that follow it.
    col += rt::len(caption) + 3;
  }
  // Drawn with key 0, so unlike the captions before it, it has no key of its own.
  c.buttons.push_back({engine::FORM_ROWS, col, "(Num", 0});

  c.prime = [](engine::RecordForm& f) {
    engine::draw_form_box(f.window(), DIVIDING_ROW);
    if (f.action() == data::action::ADD) {
      // A new item starts at the location and type entered last.
      data::INV.DATEDESC = "Purchase";
      data::XME.LASTDESCRIP.clear();
      // The fields show the remembered type and location, so INV needs the same values from the
      // start; it would otherwise lack them until each field's step had run. The description is
      // cleared instead, as it belongs to one item.
      data::INV.TYPE = data::XME.LASTTYPE.view();
      data::INV.ROOM = data::XME.LASTROOM.view();
    } else {
      links::copy_business_name(SOURCE_LINK);
      links::copy_business_name(MAKER_LINK);
      // The fields edit these remembered values, so they must be loaded from the item. As a
      // result, the next new item starts with the type and location of the item opened last.
      data::XME.LASTDESCRIP = data::INV.DESCRIP();
      data::XME.LASTTYPE = data::INV.TYPE.view();
      data::XME.LASTROOM = data::INV.ROOM.view();
    }
    // Keeps a note or task of an item handled earlier from lingering in these buffers.
    data::file::NOTES.clear();
    data::file::DATES.clear();
    return true;
  };
  c.refresh = [&state](engine::RecordForm& f) {
    const rt::Window& w = f.window();
    // Value and cost are per unit: 12.50 is held as 1250 cents, and a quantity of 3 makes 3750
    // cents, or 37.50 before the picture without decimals is applied.
    w.show(13, TOTALS_COL, money(data::INV.VALUE.scaled, data::INV.QTY));
    w.show(14, TOTALS_COL, money(data::INV.COST.scaled, data::INV.QTY));
    // Looks the policy up only when the item's policy has changed, not at every refresh.
    if (data::INV.INS_SYSID != state.shown_policy) {
      state.shown_policy = data::INV.INS_SYSID;
      state.expires = policy_expiration(state.shown_policy);
    }
    // The blanks are as wide as a date, so they wipe out the date of a policy the item no longer
    // has.
    w.show(EXPIRES_ROW, EXPIRES_DATE_COL, state.expires ? rt::format_short_date(state.expires)
                                                           : std::string(static_cast<std::size_t>(rt::short_date_columns()), ' '));
  };

  // These digits must agree with the jump numbers in entries(), which draw the marks on the
  // screen.
  for (auto [digit, position] : {std::pair{1, ITEM}, {2, DATE_TEXT}, {3, QUANTITY}, {4, MAKER}, {5, SOURCE}, {6, POLICY}})
    c.keys.push_back({keys::alt_digit(digit), [position](engine::RecordForm& f) { f.go_to(position); }});
  c.keys.push_back({keys::alt('N'), [](engine::RecordForm& f) {
                      if (links::stored_for_attachments(f, item_complete(), "Complete required fields before adding notes."))
                        links::open_note(f, "INVEN", data::INV.INVID);
                    }});
  c.keys.push_back({keys::alt('D'), [](engine::RecordForm& f) {
                      // The tasks are kept under INV.INVID, so a new item has to be stored before
                      // its table can open.
                      if (!links::stored_for_attachments(f, item_complete(), "Complete all fields before adding notes."))
                        return;
                      DATTU(data::INV.INVID);
                      f.redraw_frame();
                    }});
  // Works on the date proper at position 6, not on the text describing it at position 5.
  c.keys.push_back({keys::alt('C'), [](engine::RecordForm& f) { f.calendar(DATE); }});
  c.keys.push_back({keys::alt('A'), [](engine::RecordForm& f) {
                      // The identifier is read when the owner is asked for, because a new item may
                      // be stored only during this call.
                      attachments::open_attachments(f, item_complete(), "Complete required fields before adding attachments.",
                                                    [] { return attachments::Owner{"INVEN", data::INV.INVID}; });
                    }});
  c.keys.push_back({keys::alt('S'), [](engine::RecordForm& f) { pick_business(f, SOURCE_LINK, MAKER_LINK, SOURCE); }});
  c.keys.push_back({keys::alt('M'), [](engine::RecordForm& f) { pick_business(f, MAKER_LINK, SOURCE_LINK, MAKER); }});
  c.keys.push_back({keys::alt('P'), [](engine::RecordForm& f) {
                      // A pick that changes INV.INS_SYSID is noticed by the next refresh, which
                      // then shows the new policy's expiration.
                      pick_policy();
                      f.redraw_frame();
                      f.go_to(POLICY);
                    }});

  c.rules.check = [](engine::RecordForm&, uint8_t action) {
    // A claim line refers to the item, so deleting the item first would leave that line without
    // it.
    if (action == data::action::DELETE && item_claimed(data::INV.INVID))
      return engine::Verdict::refuse("Related claim must be deleted first.");
    return engine::Verdict::proceed();
  };
  c.rules.apply = [](engine::RecordForm&, uint8_t action) {
    // What is attached to the item goes with it, and an error code from there is handed back to
    // the form. Adding and changing write nothing beyond the item, hence 0.
    return action == data::action::DELETE ? delete_item_attachments(data::INV.INVID) : 0;
  };
  return engine::RecordForm(std::move(c)).run(request);
}

}  // namespace inv::inventory
