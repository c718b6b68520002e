#pragma once
// Dates in a file from outside, as day numbers (platform/runtime/values/dates.h).
// Accepted: ISO 8601 "2024-03-31" (a time of day after it, "T10:15:00Z",
// is ignored; "2024/03/31" too: a four-digit year first is always
// year-month-day); numbers in the regional order, "3/31/2024",
// "31.03.2024" or "24-03-31", with '/', '.' or '-' between them; English month names,
// "31 Mar 2024", "31-Mar-24", "March 31, 2024". A two-digit year falls in
// the hundred years that ends 20 years after today's year, as the date
// fields of the forms read it. An empty cell is no date (0).
#include <cstdint>
#include <string_view>

#include "import/parsed.h"
#include "platform/runtime/values/formats.h"

namespace inv::importing {

// The regional settings' order of a date's numbers.
using DateOrder = rt::DateOrder;

Parsed<int32_t> parse_import_date(std::string_view text, DateOrder order, int32_t today);

}  // namespace inv::importing
