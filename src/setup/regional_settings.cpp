/*
 * Edits the regional settings in a form over the configuration. The stored settings become option
 * positions, which the form's fields change, and the positions become settings again for the
 * example line, the check and the write. The positions live in one Choices object shared by the
 * fields and the hooks, while the currency symbol is edited in the configuration buffer itself.
 * New settings take force only after the form reports a write.
 */
#include "setup/regional_settings.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "data/configuration.h"
#include "data/records/invcfg.h"
#include "engine/form/record_form.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/numbers.h"
#include "platform/runtime/values/strings.h"
#include "setup/configuration.h"

namespace inv::setup {

namespace {

// Each choice of an option field and the setting it stands for, in the
// order shown.
constexpr std::array<char, 2> DECIMALS{'.', ','};
// The order must match the option texts in REGIONF, since only the position links them. The null
// character is the choice "None".
constexpr std::array<char, 5> GROUPS{',', '.', ' ', '\'', '\0'};
constexpr std::array<char, 3> DATE_SEPARATORS{'/', '.', '-'};

// The option fields' positions (from 1) and the symbol as the form edits them.
struct Choices {
  // Position 1 is the first option; prime replaces these defaults with the stored settings.
  int16_t place = 1, space = 1, decimal = 1, group = 1, order = 1, separator = 1, year = 1;
};

// The blank in GROUPS gives 3. A character that is not among the choices gives 1, so the field
// still has an option to show.
template <std::size_t N>
int16_t position(const std::array<char, N>& choices, char c) {
  for (std::size_t i = 0; i < N; ++i)
    if (choices[i] == c) return static_cast<int16_t>(i + 1);
  return 1;
}

// The reverse of position: 3 in GROUPS gives the blank, while 0 or 6 falls outside the five
// choices and gives the first, the comma.
template <std::size_t N>
char chosen(const std::array<char, N>& choices, int16_t at) {
  return at >= 1 && at <= static_cast<int16_t>(N) ? choices[static_cast<std::size_t>(at - 1)] : choices[0];
}

Choices choices_of(const rt::Formats& f) {
  Choices c;
  c.place = f.currency_after ? 2 : 1;
  c.space = f.currency_space ? 2 : 1;
  c.decimal = position(DECIMALS, f.decimal);
  c.group = position(GROUPS, f.group);
  // The enum value plus one is the position, so DateOrder must number its orders from 0 in the
  // sequence of the form's options.
  c.order = static_cast<int16_t>(static_cast<int>(f.date_order) + 1);
  c.separator = position(DATE_SEPARATORS, f.date_separator);
  c.year = f.four_digit_year ? 2 : 1;
  return c;
}

rt::Formats formats_of(const Choices& c) {
  rt::Formats f;
  // The symbol comes from the record buffer, as Choices has no member for it.
  f.currency = data::INC.CURRENCY.clip();
  f.currency_after = c.place == 2;
  f.currency_space = c.space == 2;
  f.decimal = chosen(DECIMALS, c.decimal);
  f.group = chosen(GROUPS, c.group);
  f.date_order = static_cast<rt::DateOrder>(c.order >= 1 && c.order <= 3 ? c.order - 1 : 0);
  f.date_separator = chosen(DATE_SEPARATORS, c.separator);
  f.four_digit_year = c.year == 2;
  return f;
}

constexpr int EXAMPLE_ROW = 13, EXAMPLE_COL = 4, EXAMPLE_WIDTH = 54;

// How an amount and a date look under the settings chosen so far.
std::string example(const rt::Formats& f) {
  // Settings can clash halfway through an edit, so the reason takes the example's place and
  // nothing is formatted with them.
  if (std::string why = rt::invalid(f); !why.empty()) return why;
  // The scaled number is -1234567.50: it shows the sign, two thousands separators and the decimals
  // at once. Day 21 in the date below cannot be taken for a month.
  const std::string amount = rt::format_scaled(-123456750, 2, *rt::parse_number_picture("$17.2"), f);
  return "Shown as " + amount.substr(amount.find_first_not_of(' ')) + " and " +
         rt::format_short_date(rt::day_number(2026, 12, 21), f);
}

}  // namespace

void REGIONF() {
  auto choices = std::make_shared<Choices>();
  engine::FormConfig c;
  c.procedure = "RegionF";
  c.place = [](const engine::FormRequest&) { return rt::Rect{5, 10, 16, 60}; };
  c.texts = {{2, 21, "Regional Settings", std::nullopt},
             {4, 4, "Currency symbol :", std::nullopt},
             {5, 4, "Symbol stands   :", std::nullopt},
             {6, 4, "Blank between   :", std::nullopt},
             {8, 4, "Decimal sign    :", std::nullopt},
             {9, 4, "Thousands       :", std::nullopt},
             {10, 4, "Date order      :", std::nullopt},
             {11, 4, "Date separator  :", std::nullopt},
             {12, 4, "Years           :", std::nullopt}};
  c.fields = {
      {4, 22, rt::Picture::text(3), rt::VarRef(data::INC.CURRENCY), nullptr, nullptr, ""},
      {5, 22, rt::Picture::option({"Before the amount", "After it"}), rt::VarRef(choices->place), nullptr, nullptr, ""},
      {6, 22, rt::Picture::option({"No", "Yes"}), rt::VarRef(choices->space), nullptr, nullptr, ""},
      {8, 22, rt::Picture::option({"Point", "Comma"}), rt::VarRef(choices->decimal), nullptr, nullptr, ""},
      {9, 22, rt::Picture::option({"Comma", "Point", "Blank", "Apostrophe", "None"}, 1), rt::VarRef(choices->group),
       nullptr, nullptr, ""},
      {10, 22, rt::Picture::option({"M/D/Y", "D/M/Y", "Y-M-D"}), rt::VarRef(choices->order), nullptr, nullptr, ""},
      {11, 22, rt::Picture::option({"/", ".", "-"}), rt::VarRef(choices->separator), nullptr, nullptr, ""},
      {12, 22, rt::Picture::option({"2 digits", "4 digits"}), rt::VarRef(choices->year), nullptr, nullptr, ""}};
  c.prime = [choices](engine::RecordForm&) {
    const rt::Formats f = data::configured_formats();
    data::INC.CURRENCY = f.currency;
    *choices = choices_of(f);
    return true;
  };
  c.refresh = [choices](engine::RecordForm& form) {
    // Padding to the full width wipes what a longer earlier text left behind.
    form.window().show(EXAMPLE_ROW + 1, EXAMPLE_COL, rt::pad(example(formats_of(*choices)), EXAMPLE_WIDTH));
  };
  // The same test as in the example line, so a refusal gives the reason already on the screen.
  c.rules.check = [choices](engine::RecordForm&, uint8_t) {
    const std::string why = rt::invalid(formats_of(*choices));
    return why.empty() ? engine::Verdict::proceed() : engine::Verdict::refuse(why);
  };
  // The form's fields change only the positions in Choices; this step carries them into the
  // configuration before it is written.
  c.before_write = [choices](engine::RecordForm&) { data::store_formats(formats_of(*choices)); };
  if (run_configuration_form(std::move(c)).written()) data::apply_configured_formats();
}

}  // namespace inv::setup
