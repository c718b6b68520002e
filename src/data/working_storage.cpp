/*
 * Defines the layout of XMEM and the string views over its disk names and over the print marks.
 * Setting SETNAMES changes the names that the set's record files read through their lambdas.
 */
#include "data/working_storage.h"

#include "data/records/group_text.h"
#include "data/records/layout.h"

namespace inv::data {

// The group covers NAME_INV and the eight fields after it. The final false turns off
// create_when_missing.
const rt::FileDef XmemRecord::layout = layout::make(
    "XMEM", "XME",
    {INV_FIELD(XmemRecord, LASTTYPE), INV_FIELD(XmemRecord, LASTROOM), INV_FIELD(XmemRecord, LASTINSTYPE),
     INV_FIELD(XmemRecord, LASTDESCRIP), INV_FIELD(XmemRecord, NAME_INV), INV_FIELD(XmemRecord, NAME_INS),
     INV_FIELD(XmemRecord, NAME_ROO), INV_FIELD(XmemRecord, NAME_TYP), INV_FIELD(XmemRecord, NAME_DAT),
     INV_FIELD(XmemRecord, NAME_COM), INV_FIELD(XmemRecord, NAME_NTE), INV_FIELD(XmemRecord, NAME_CLA),
     INV_FIELD(XmemRecord, NAME_ITE)},
    {{"SETNAMES", "NAME_INV", 9}}, {}, false);

std::string XmemRecord::SETNAMES() const {
  return group::join(NAME_INV, NAME_INS, NAME_ROO, NAME_TYP, NAME_DAT, NAME_COM, NAME_NTE, NAME_CLA,
                     NAME_ITE);
}

// Cuts by position, 13 characters per name, so shorter names must be padded: NAME_TYP starts at
// offset 39.
void XmemRecord::set_SETNAMES(std::string_view text) {
  group::split(text, NAME_INV, NAME_INS, NAME_ROO, NAME_TYP, NAME_DAT, NAME_COM, NAME_NTE, NAME_CLA,
               NAME_ITE);
}

std::string PrintRouting::DEVICE() const {
  return group::join(DEVMARK1, DEVMARK2, DEVMARK3, DEVMARK4, DEVMARK5, DEVMARK6, DEVMARK7, DEVMARK8);
}

// Character n goes to DEVMARKn; a shorter text blanks the remaining marks.
void PrintRouting::set_DEVICE(std::string_view text) {
  group::split(text, DEVMARK1, DEVMARK2, DEVMARK3, DEVMARK4, DEVMARK5, DEVMARK6, DEVMARK7, DEVMARK8);
}

namespace file {
rt::RecordFile XMEM(XmemRecord::layout, &XME, [] { return std::string(); });
}  // namespace file

}  // namespace inv::data
