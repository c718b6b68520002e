#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/record_form.h"
#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/kit_files.h"
#include "platform/kit/open_for_now.h"
#include "platform/kit/programs.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/strings.h"
#include "setup/colour_sets.h"

namespace inv::setup {

namespace {

constexpr int ENTRIES = 16;
constexpr int VALUES = ENTRIES * 3;  // red, green and blue of each entry, entry 0 first
constexpr int MAX_VALUE = 63;
// Window rows and columns: entry 0 on row 4, its red at column 6, green and
// blue five columns further each; the sample at column 52.
constexpr int FIRST_ROW = 4, RED_COL = 6, STEP = 5, NAME_COL = 21, SAMPLE_COL = 52, SAMPLE_WIDTH = 18;
constexpr uint8_t FULL_BLOCK = 219;

const std::array<const char*, ENTRIES> COLOUR_NAMES = {
    "Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "White",
    "Bright Black (Grey)", "Bright Blue", "Bright Green", "Bright Cyan",
    "Bright Red", "Bright Magenta", "Bright Yellow", "Bright White"};

uint8_t& value(int index) {
  kit::ColourSetRecord::Colour& e = data::XXC.ENTRY[index / 3];
  return index % 3 == 0 ? e.VRED : index % 3 == 1 ? e.VGREEN : e.VBLUE;
}

// The value the cursor is on (the fields follow the values, after the leading pseudo-field).
int current_value(const engine::RecordForm& form) { return form.position() - 2; }

void show_entry(int entry) {
  const kit::ColourSetRecord::Colour& e = data::XXC.ENTRY[entry];
  kit::SETPAL(entry, e.VRED, e.VGREEN, e.VBLUE);
}

void show_all_entries() {
  for (int i = 0; i < ENTRIES; ++i) show_entry(i);
}

// Leaves the value like Enter (its entry shown on the screen at once) for
// another one; a move past the edge of the grid stays.
void move_to(engine::RecordForm& form, int to) {
  const int from = current_value(form);
  show_entry(from / 3);
  if (to >= 0 && to < VALUES) form.go_to(to + 2);
}

void step_value(engine::RecordForm& form, int delta) {
  uint8_t& v = value(current_value(form));
  v = static_cast<uint8_t>(std::clamp(static_cast<int>(v) + delta, 0, MAX_VALUE));
  show_entry(current_value(form) / 3);
}

// Reads the named set into YCM; false when the file does not hold it.
bool read_set(const std::string& name) {
  kit::YCM.SETNAME = name;
  kit::colour_file().get(kit::ColourSetRecord::K_SET);
  return !engine::ended(kit::colour_file());
}

// STANDARD as the display's own standard colours, never all black.
void add_standard() {
  rt::RecordFile& file = kit::colour_file();
  file.clear();
  kit::YCM.SETNAME = "STANDARD";
  const rt::Palette& p = rt::standard_palette();
  for (int i = 0; i < ENTRIES; ++i) kit::YCM.G_COLOR[i] = {p[i].r, p[i].g, p[i].b};
  file.add();
  engine::stop_on_error(file);
}

// The set the form edits: the one the environment variable USER names when
// the file holds it (on Linux USER is the login name, which is seldom a set),
// else the selected set, else STANDARD.
void read_set_to_edit(const std::string& selected) {
  const std::string user = rt::clip(kit::ENVIRONMENT("USER"));
  if (!user.empty() && read_set(user)) return;
  if (read_set(selected)) return;
  if (!read_set("STANDARD")) add_standard();
}

// The edit is stored under the selected set's name: that record is replaced,
// or added; the set that was read keeps its name and values.
void store_set(const std::string& name) {
  rt::RecordFile& file = kit::colour_file();
  const bool held = read_set(name);
  if (!held) {
    file.clear();
    kit::YCM.SETNAME = name;
  }
  std::copy(std::begin(data::XXC.ENTRY), std::end(data::XXC.ENTRY), std::begin(kit::YCM.G_COLOR));
  if (held)
    file.put();
  else
    file.add();
  engine::stop_on_error(file);
}

engine::FormConfig colour_form(const std::string& read_name, const std::string& stored_name,
                               const data::ColourWork& as_read) {
  engine::FormConfig c;
  c.procedure = "YcmFe";
  c.model = engine::FormModel::Memory;
  c.place = [](const engine::FormRequest&) { return rt::Rect{2, 1, 20, 80}; };
  c.help_label = "Values";
  c.esc_leaves = true;
  c.texts = {{1, 30, " Color Set entry form ", std::nullopt},
             {2, 3, "Set Name: " + rt::pad(read_name, 20), std::nullopt},
             {3, 3, "#  Red  Grn  Blu", std::nullopt},
             {3, SAMPLE_COL, "Color Palette:", std::nullopt}};
  if (!rt::equal_nocase(read_name, stored_name))
    c.texts.push_back({2, 35, "(DONE stores it as " + stored_name + ")", std::nullopt});
  for (int e = 0; e < ENTRIES; ++e) {
    const int row = FIRST_ROW + e;
    c.texts.push_back({row, 3, rt::right(std::to_string(e), 2), std::nullopt});
    c.texts.push_back({row, NAME_COL, COLOUR_NAMES[static_cast<std::size_t>(e)], std::nullopt});
    c.texts.push_back({row, SAMPLE_COL, rt::all("█", SAMPLE_WIDTH), kit::colour(e, 0)});
    for (int part = 0; part < 3; ++part) {
      const int index = e * 3 + part;
      // A value beyond the palette's range is refused as it is typed, however the field is left.
      c.fields.push_back({row, RED_COL + part * STEP, rt::Picture::numeric("#3").within(0, MAX_VALUE),
                          rt::VarRef(value(index)), nullptr,
                          [index](engine::RecordForm&, bool) {
                            show_entry(index / 3);
                            return true;
                          },
                          ""});
    }
  }
  c.buttons = {{20, 4, "Reset colors", keys::alt('R')},
               {20, 20, "Help", keys::f(1)},
               {20, 28, "Cancel", keys::CTRL_ESC},
               {20, 38, "DONE", keys::CTRL_ENTER}};
  // The arrow keys, Home, End, PgUp, PgDn and + and - end a value's entry
  // like Enter (PgUp and PgDn are alert keys already).
  c.alert_keys = {keys::LEFT, keys::RIGHT, keys::HOME, keys::END, keys::GREY_PLUS, keys::GREY_MINUS, '+', '-'};
  auto moves = [](int key, std::function<int(int)> to) {
    return engine::FormKey{key, [to = std::move(to)](engine::RecordForm& f) { move_to(f, to(current_value(f))); }};
  };
  c.keys = {moves(keys::RIGHT, [](int i) { return i + 1; }),
            moves(keys::LEFT, [](int i) { return i - 1; }),
            moves(keys::DOWN, [](int i) { return i + 3; }),
            moves(keys::UP, [](int i) { return i - 3; }),
            moves(keys::HOME, [](int i) { return i - i % 3; }),
            moves(keys::END, [](int i) { return i - i % 3 + 2; }),
            moves(keys::PGUP, [](int i) { return i % 3; }),
            moves(keys::PGDN, [](int i) { return VALUES - 3 + i % 3; }),
            {keys::GREY_PLUS, [](engine::RecordForm& f) { step_value(f, 1); }},
            {'+', [](engine::RecordForm& f) { step_value(f, 1); }},
            {keys::GREY_MINUS, [](engine::RecordForm& f) { step_value(f, -1); }},
            {'-', [](engine::RecordForm& f) { step_value(f, -1); }},
            {keys::alt('R'), [as_read](engine::RecordForm&) {
               data::XXC = as_read;
               show_all_entries();
             }}};
  return c;
}

}  // namespace

void YCMFEN() {
  if (rt::equal_nocase(data::INC.COLRNAME.clip(), "DOS")) {
    kit::MESSAGE("DOS color set cannot be edited");
    return;
  }
  YCMFE();
}

void YCMFE() {
  kit::OpenForNow file(kit::colour_file(), false);
  if (!file.ok()) {
    if (kit::colour_file().error() == rt::error_code::FILE_NOT_FOUND)
      kit::MESSAGE("No Color File Present");
    else
      kit::MESSAGE("The color file cannot be read: " + kit::colour_file().error_text());
    return;
  }
  const std::string selected = data::INC.COLRNAME.clip();
  read_set_to_edit(selected);
  const std::string read_name = kit::YCM.SETNAME.clip();
  for (int i = 0; i < ENTRIES; ++i) {
    const kit::ColourSetRecord::Colour& c = kit::YCM.G_COLOR[i];
    data::XXC.ENTRY[i] = {std::min<uint8_t>(c.VRED, MAX_VALUE), std::min<uint8_t>(c.VGREEN, MAX_VALUE),
                          std::min<uint8_t>(c.VBLUE, MAX_VALUE)};
  }
  const data::ColourWork as_read = data::XXC;
  // The screen shows the values being edited from the start.
  show_all_entries();
  engine::FormResult result = engine::RecordForm(colour_form(read_name, selected, as_read)).run();
  if (result.written()) store_set(selected);
  // Stored or left: the screen shows the selected set as the file holds it.
  kit::LPMCOLOR(2, selected);
}

}  // namespace inv::setup
