/*
 * Turns written amounts into integers in two stages. read_number strips signs and currency, splits
 * the digits into whole and fraction, and notes which separator convention the text proves. settle
 * then decides the one case the text leaves open, using an AmountStyle. That style has to observe
 * the file's amounts before parse_amount or parse_whole is called, or text such as "1,234" is
 * refused. Errors travel inside Reading until a parser turns them into a refused result.
 */
#include "import/amounts.h"

#include <array>
#include <string>
#include <vector>

#include "import/report_text.h"

namespace inv::importing {

namespace {

enum class Evidence { None, Point, Comma };

struct Reading {
  bool negative = false;
  std::string whole, fraction;  // digits
  char ambiguous = 0;           // the separator the text alone cannot place
  std::string before, after;    // the digits either side of it
  Evidence evidence = Evidence::None;
  bool empty = false;
  std::string error;
};

bool digit(char c) { return c >= '0' && c <= '9'; }
bool upper(char c) { return c >= 'A' && c <= 'Z'; }

// Blanks that spreadsheets write among digits become plain blanks.
std::string plain_blanks(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("\xC2\xA0")) {  // no-break space
      // The loop's own ++i steps over the last byte of the sequence, so i moves here by one less
      // than its length.
      out += ' ', i += 1;
    } else if (rest.starts_with("\xE2\x80\xAF") || rest.starts_with("\xE2\x80\x89")) {  // narrow, thin
      out += ' ', i += 2;
    } else {
      out += text[i] == '\t' ? ' ' : text[i];
    }
  }
  return out;
}

void trim(std::string_view& s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
}

// The first match wins, so the longer signs ending in "$" stand before "$" itself: at the end of
// "5 US$" a plain "$" would match first and leave "US" behind.
const std::array<std::string_view, 21> SYMBOLS{"US$", "A$", "C$", "NZ$", "HK$", "R$", "$",  "€",  "£",  "¥",  "₹",
                                               "₽", "₩",  "₪",  "₺",   "₫",   "₴",  "kr", "Kč", "zł", "Fr."};

// The length of a currency sign or ISO 4217 code at the start (or end) of s.
std::size_t currency_at(std::string_view s, bool at_end) {
  for (std::string_view sym : SYMBOLS)
    if (at_end ? s.ends_with(sym) : s.starts_with(sym)) return sym.size();
  if (s.size() >= 3) {
    // The shape alone decides: three capital letters count as a code, with no list to look them up
    // in.
    const std::string_view code = at_end ? s.substr(s.size() - 3) : s.substr(0, 3);
    if (upper(code[0]) && upper(code[1]) && upper(code[2])) return 3;
  }
  return 0;
}

// Digits in groups of three after a first group of one to three.
bool grouped_rightly(std::string_view digits_and_groups, char group) {
  // Starting with one empty group makes a leading separator fail the size check below. "1,234,567"
  // gives sizes 1, 3, 3 and passes; "12,34" gives 2, 2 and does not.
  std::vector<std::size_t> sizes{0};
  for (char c : digits_and_groups) {
    if (c == group)
      sizes.push_back(0);
    else
      ++sizes.back();
  }
  if (sizes.front() < 1 || sizes.front() > 3) return false;
  for (std::size_t i = 1; i < sizes.size(); ++i)
    if (sizes[i] != 3) return false;
  return true;
}

std::string digits_of(std::string_view s) {
  std::string out;
  for (char c : s)
    if (digit(c)) out += c;
  return out;
}

// Works inwards from both ends: parentheses, then sign and currency, then the bare digits and
// separators. The first broken rule returns at once with error set, so the other fields of such a
// Reading mean nothing.
Reading read_number(std::string_view original, bool currency) {
  Reading r;
  const std::string text = plain_blanks(original);
  std::string_view s = text;
  trim(s);
  if (s.empty()) {
    r.empty = true;
    return r;
  }
  const std::string not_amount = quoted(original) + (currency ? " is not an amount" : " is not a whole number");
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    r.negative = true;
    s = s.substr(1, s.size() - 2);
    trim(s);
  }
  bool sign = false, money = false;
  // Takes a sign and a currency in either order, each at most once, so "-$5" and "$-5" both work.
  // A second sign stays in the text and the character check below refuses it.
  for (bool again = true; again && !s.empty();) {
    again = false;
    if ((s.front() == '-' || s.front() == '+') && !sign) {
      // Parentheses already mean negative, so the minus of "(-5)" is left in place to be refused,
      // while "(+5)" reads as -5.
      if (r.negative && s.front() == '-') break;
      r.negative = r.negative || s.front() == '-';
      sign = again = true;
      s.remove_prefix(1);
    } else if (std::size_t n = currency ? currency_at(s, false) : 0; n > 0 && !money) {
      money = again = true;
      s.remove_prefix(n);
    }
    trim(s);
  }
  // Looked for only when no currency came first: "$5 EUR" keeps its code and fails the next check,
  // which wants a digit at the end.
  if (std::size_t n = currency && !money ? currency_at(s, true) : 0; n > 0) {
    s.remove_suffix(n);
    trim(s);
  }
  if (s.empty() || !digit(s.back())) return r.error = not_amount, r;
  std::size_t points = 0, commas = 0, blanks = 0, last_point = 0, last_comma = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (digit(c)) continue;
    if (c != '.' && c != ',' && c != ' ' && c != '\'') return r.error = not_amount, r;
    // A separator needs a digit before it, which rules out "1,,2". The first place is exempt so
    // that ".5" can pass; the check after the loop takes that exemption back for blanks and
    // apostrophes.
    if (i > 0 && !digit(s[i - 1])) return r.error = not_amount, r;
    if (c == '.') ++points, last_point = i;
    if (c == ',') ++commas, last_comma = i;
    if (c == ' ' || c == '\'') ++blanks;
  }
  if (!digit(s.front()) && (s.front() == ' ' || s.front() == '\'')) return r.error = not_amount, r;

  std::size_t decimal = std::string_view::npos;  // where the decimals begin
  char group = blanks ? ' ' : 0;
  if (points && commas) {
    // With both marks present the later one is the decimal mark: "1.234,50" has its comma at 5, so
    // the point groups. The decimal mark may occur only once, and blanks cannot group as well.
    decimal = std::max(last_point, last_comma);
    const char mark = s[decimal];
    if ((mark == '.' ? points : commas) > 1 || blanks) return r.error = not_amount, r;
    group = mark == '.' ? ',' : '.';
  } else if (points || commas) {
    const char mark = points ? '.' : ',';
    const std::size_t at = points ? last_point : last_comma;
    if (points + commas > 1) {
      if (blanks) return r.error = not_amount, r;
      // A mark that repeats, as in "1,234,567", can only separate thousands.
      group = mark;
    } else if (blanks || s.size() - at - 1 != 3 || at == 0 || at > 3 || s.front() == '0') {
      // A lone mark is decimal when it cannot be a thousands separator: "12,5" has one digit after
      // it, "1234,567" four before it, "0,125" a leading zero, and in "1 234,567" blanks already
      // group.
      decimal = at;
    } else {
      r.ambiguous = mark;
      r.before = std::string(s.substr(0, at));
      r.after = std::string(s.substr(at + 1));
      // Holds the thousands reading for now, 1234 for "1,234"; settle replaces it if the file's
      // convention makes the mark decimal.
      r.whole = r.before + r.after;
      return r;
    }
  }
  std::string_view integer = s.substr(0, decimal == std::string_view::npos ? s.size() : decimal);
  // Apostrophes become blanks so that both count as the same group separator. Only this copy
  // changes; the digits are taken from integer.
  std::string normal(integer);
  for (char& c : normal)
    if (c == '\'') c = ' ';
  if (group != 0 && !integer.empty() && !grouped_rightly(normal, group))
    return r.error = quoted(original) + " has its digits grouped irregularly", r;
  if (group == 0 && digits_of(integer).size() != integer.size()) return r.error = not_amount, r;
  r.whole = digits_of(integer);
  if (decimal != std::string_view::npos) {
    r.fraction = std::string(s.substr(decimal + 1));
    // Grouping is not accepted after the decimal mark, so "1,5 000" is refused here.
    if (digits_of(r.fraction).size() != r.fraction.size()) return r.error = not_amount, r;
  }
  const char mark = decimal != std::string_view::npos ? s[decimal] : group;
  // A decimal point or a grouping comma shows the Point convention; a decimal comma or a grouping
  // point shows Comma. "1,234,567" has mark ',' and no decimals, so both sides are false, hence
  // equal, and it counts as Point. Blanks used as groups prove nothing.
  if (mark == '.' || mark == ',')
    r.evidence = (mark == '.') == (decimal != std::string_view::npos) ? Evidence::Point : Evidence::Comma;
  return r;
}

// Places the separator of "1,234" by the file's convention.
bool settle(Reading& r, const AmountStyle& style, std::string_view original) {
  // Readings that are not ambiguous pass through, and the result then only says whether
  // read_number found an error.
  if (!r.ambiguous || !r.error.empty()) return r.error.empty();
  const AmountStyle::Decimal d = style.decimal();
  const bool point_file = d == AmountStyle::Decimal::Point, comma_file = d == AmountStyle::Decimal::Comma;
  if (point_file || comma_file) {
    // The mark groups when it is not the file's decimal mark. In a Point file "1,234" stays 1234;
    // in a Comma file it becomes whole "1" and fraction "234".
    if ((r.ambiguous == ',') == point_file) return true;  // thousands: whole holds every digit
    r.whole = r.before;
    r.fraction = r.after;
    return true;
  }
  r.error = quoted(original) + " could be " + r.before + r.after + " or " + r.before + "." + r.after + ", and " +
            (d == AmountStyle::Decimal::Both ? "the file's other amounts use both conventions"
                                             : "no other amount in the file says which") +
            ": write " + r.before + r.after + " or " + r.before + r.ambiguous + r.after +
            (r.ambiguous == ',' ? ".00" : ",00");
  return false;
}

// A run of zeros gives an empty string, so leading zeros do not count towards a length limit and
// zero has no digits.
std::string without_leading_zeros(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

}  // namespace

// The flags are only ever set, so the order of the amounts does not matter. Ambiguous text arrives
// with no evidence and changes neither flag.
void AmountStyle::observe(std::string_view text) {
  const Reading r = read_number(text, true);
  if (!r.error.empty()) return;
  point_ = point_ || r.evidence == Evidence::Point;
  comma_ = comma_ || r.evidence == Evidence::Comma;
}

AmountStyle::Decimal AmountStyle::decimal() const {
  if (point_ && comma_) return Decimal::Both;
  if (point_) return Decimal::Point;
  if (comma_) return Decimal::Comma;
  return Decimal::Unknown;
}

// Builds the result from digits alone, without floating point: "1,234.5" with two decimals gives
// "1234" and "50", joined and read as 123450.
Parsed<int64_t> parse_amount(std::string_view text, const AmountStyle& style, int digits, int decimals) {
  using Result = Parsed<int64_t>;
  Reading r = read_number(text, true);
  if (r.empty) return Result{0, {}};
  if (!settle(r, style, text)) return Result::refused(r.error);
  auto places = static_cast<std::size_t>(decimals);
  // Surplus zeros are dropped before the length check: with two decimals "0.500" becomes "50" and
  // passes, while "0.505" is refused.
  std::string fraction = r.fraction;
  while (fraction.size() > places && fraction.back() == '0') fraction.pop_back();
  if (fraction.size() > places)
    return Result::refused(quoted(text) + " has more than " + std::to_string(decimals) + " decimals");
  fraction.resize(places, '0');
  const std::string whole = without_leading_zeros(r.whole);
  // This limit, with the fixed length of the fraction, keeps the joined string within `digits`
  // digits. That bounds scaled, so `digits` must stay at 18 or less for int64_t to hold any such
  // value.
  if (whole.size() > static_cast<std::size_t>(digits - decimals))
    return Result::refused(quoted(text) + " is too large: an amount has at most " + std::to_string(digits - decimals) +
                           " digits before the decimals");
  int64_t scaled = 0;
  for (char c : whole + fraction) scaled = scaled * 10 + (c - '0');
  return Result{r.negative ? -scaled : scaled, {}};
}

Parsed<int64_t> parse_whole(std::string_view text, const AmountStyle& style, int64_t max) {
  using Result = Parsed<int64_t>;
  Reading r = read_number(text, false);
  if (r.empty) return Result{0, {}};
  if (!settle(r, style, text)) return Result::refused(r.error);
  // Only a fraction of zeros is let through. In a Comma file "1,000" is therefore 1, and "1,234"
  // is refused.
  if (r.fraction.find_first_not_of('0') != std::string::npos)
    return Result::refused(quoted(text) + " is not a whole number");
  const std::string whole = without_leading_zeros(r.whole);
  int64_t value = 0;
  for (char c : whole) {
    value = value * 10 + (c - '0');
    // Stopping at the first value over max keeps a long run of digits from overflowing. The value
    // can reach max * 10 + 9 before the check, so that much has to fit in int64_t.
    if (value > max) break;
  }
  // "-0" passes as 0. The sign is judged before the size, so a large negative number is reported
  // as below 0.
  if (r.negative && value != 0) return Result::refused(quoted(text) + " is below 0");
  if (value > max) return Result::refused(quoted(text) + " is over " + grouped(static_cast<std::size_t>(max)));
  return Result{value, {}};
}

}  // namespace inv::importing
