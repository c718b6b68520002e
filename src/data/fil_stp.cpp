/*
 * Writes the nine disk names of a set into the shared XME, each a path in DATA that ends in the
 * set number.
 */
#include "data/fil_stp.h"

#include <string>

#include "data/current_set.h"
#include "data/working_storage.h"

namespace inv::data {

void form_set_names(int32_t set_number) {
  std::string digits = std::to_string(set_number);
  // Set 7 gives "DATA\INV00007"; set_database() relies on the last five characters being the
  // number.
  if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
  XME.NAME_INS = "DATA\\INS" + digits;
  XME.NAME_INV = "DATA\\INV" + digits;
  XME.NAME_ROO = "DATA\\LOC" + digits;
  XME.NAME_TYP = "DATA\\TYP" + digits;
  XME.NAME_DAT = "DATA\\DAT" + digits;
  XME.NAME_COM = "DATA\\COM" + digits;
  XME.NAME_NTE = "DATA\\NOT" + digits;
  XME.NAME_CLA = "DATA\\CLA" + digits;
  XME.NAME_ITE = "DATA\\ITM" + digits;
}

void FIL_STP() { form_set_names(current_set()); }

}  // namespace inv::data
