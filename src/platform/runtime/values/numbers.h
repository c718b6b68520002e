#pragma once
// Number pictures #W, $W, #W.D and $W.D: grouped by the thousands separator
// from the right, a separator never leftmost, the currency symbol floating
// before the digits or written after the amount, half-up rounding of the
// magnitude, a floating "-" left of the digits (and of a symbol before them)
// for a negative value, asterisks of the picture's width on overflow (a sign
// without room for it included; a symbol wider than one column gives way
// first), zero as a single 0 with its decimals.
// Screens and reports share it; the separators and the symbol are those of
// the settings in force (formats.h), "$", point and comma by default.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace inv::rt {

struct Formats;

struct NumberPicture {
  bool dollar = false;  // an amount: the currency symbol goes with it
  int width = 0;     // W: total columns
  int decimals = 0;  // D
};

// "#6", "$13.2"; empty for anything else.
std::optional<NumberPicture> parse_number_picture(std::string_view picture);

// Right-aligned in the picture's width; a picture without room for an
// integer digit gives asterisks.
std::string format_number(double value, const NumberPicture& picture);
std::string format_number(double value, const NumberPicture& picture, const Formats& formats);
// Throws std::invalid_argument for text that is no picture.
std::string format_number(double value, std::string_view picture);
// Exact form for scaled integers (DECIMAL fields): value = scaled / 10^scale.
std::string format_scaled(int64_t scaled, int scale, const NumberPicture& picture);
std::string format_scaled(int64_t scaled, int scale, const NumberPicture& picture, const Formats& formats);

// The characters that end the integer digits and group them by thousands
// where a number is typed ('\0': no grouping).
struct NumberFormat {
  char decimal = '.';
  char group = ',';
};

// Reads what a user typed into a number field: digits, an optional decimal
// point, a leading '$' and sign (in either order), blanks around. Group
// separators are taken only where they belong: the integer digits in groups
// of three from the point ("1,234,567.5"), or none at all. Blank text is 0
// (a cleared field); empty when it is not a number.
std::optional<double> parse_number(std::string_view text, const NumberFormat& format = {});

}  // namespace inv::rt
