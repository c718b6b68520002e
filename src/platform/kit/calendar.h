#pragma once
// The month calendar and the date-field service of forms.
#include <cstdint>

namespace inv::kit {

// Month calendar: arrows by day and week, PgUp/PgDn by month, Enter picks,
// Esc leaves. Dates from 1 January 1801 to 31 December 2099. True if picked.
bool POPDATE(int32_t& date);
// The date-field service of forms: Grey + and Grey - move the date by one day
// within the calendar's range, F5 opens the calendar. True when it took key.
bool date_field_key(int key, int32_t& date);

}  // namespace inv::kit
