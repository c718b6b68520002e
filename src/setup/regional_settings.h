#pragma once
// The regional settings: how amounts, numbers and dates are written on the
// screen and on paper and how they are typed (the currency symbol and its
// place, the decimal and thousands separators, the date order, separator and
// year digits), stored in the configuration and put in force when stored.
namespace inv::setup {

// "Regional Settings" on the set-up menu.
void REGIONF();

}  // namespace inv::setup
