#pragma once
// Amounts of money and whole numbers in a file from outside, with either
// convention of separators: "1,234.50", "1.234,50", "1234,50", "1 234,50",
// "1'234.50", "$1,234.50", "€ 12,50", "12.50 EUR", "-5", "(5.00)".
//
// A point or comma followed by other than exactly three digits, or both of
// them in one amount, say by themselves which one marks the decimals. One
// point or comma before exactly three digits ("1,234") does not: it is read
// by what the file's other amounts say (AmountStyle), taken as thousands only
// when they show that convention and never the other; when they show none,
// or both, the amount is refused rather than guessed, since a wrong guess
// changes a value a thousandfold.
#include <cstdint>
#include <string_view>

#include "import/parsed.h"

namespace inv::importing {

class AmountStyle {
 public:
  enum class Decimal { Unknown, Point, Comma, Both };

  // Notes what one amount of the file shows; text that is no amount, or
  // cannot tell, shows nothing.
  void observe(std::string_view text);
  Decimal decimal() const;

 private:
  bool point_ = false, comma_ = false;
};

// The amount scaled by 10^decimals, at most `digits` digits in all. More
// decimals than that are refused unless they are zeros. Empty text is 0.
Parsed<int64_t> parse_amount(std::string_view text, const AmountStyle& style, int digits = 11, int decimals = 2);

// A whole number from 0 to max, without currency ("1,000" read as above;
// "2.0" is 2). Empty text is 0.
Parsed<int64_t> parse_whole(std::string_view text, const AmountStyle& style, int64_t max);

}  // namespace inv::importing
