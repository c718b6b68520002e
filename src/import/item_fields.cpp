/*
 * One table describes the item fields, and lookups index it by the enumerator's value instead of
 * searching. The rows must therefore stay in the order of ItemField: Date has the value 4 and
 * needs the fifth row. A new field needs its enumerator, its row at the same position and a higher
 * ITEM_FIELD_COUNT.
 */
#include "import/item_fields.h"

namespace inv::importing {

namespace {

using K = ValueKind;
using F = ItemField;

// In the order of ItemField.
const std::array<ItemFieldInfo, ITEM_FIELD_COUNT> FIELDS{{
    {F::Description, "description", "DESCRIP", K::Line, 42},
    {F::Location, "location", "ROOM", K::Line, 25},
    {F::Type, "type", "TYPE", K::Line, 25},
    {F::DateFor, "date description", "DATEDESC", K::Line, 25},
    {F::Date, "date", "DATE", K::Date, 0},
    {F::Quantity, "quantity", "QTY", K::Whole, 999'999},
    {F::Value, "value", "VALUE", K::Amount, 11, 2},
    {F::Cost, "cost", "COST", K::Amount, 11, 2},
    {F::Maker, "maker", "MAKER", K::Line, 35},
    {F::Serial, "serial", "SERIAL", K::Line, 25},
    {F::Model, "model", "MODEL", K::Line, 25},
    {F::Source, "source", "SELLOR", K::Line, 35},
    {F::Bank, "bank", "BANK", K::Line, 25},
    {F::Check, "check", "CHECK", K::Whole, 9'999'999},
    {F::Invoice, "invoice", "INVOICE", K::Line, 25},
    {F::Policy, "policy", "INSUR", K::Line, 30},
    {F::InsuredValue, "insured value", "INSVALUE", K::Amount, 11, 2},
    {F::Notes, "notes", "NOTES", K::Note, 1890, 0, false},
}};

}  // namespace

const std::array<ItemFieldInfo, ITEM_FIELD_COUNT>& item_fields() { return FIELDS; }

std::size_t field_index(ItemField field) { return static_cast<std::size_t>(field); }

// There is no range check: the field must be one of the enumerators, not a number cast to
// ItemField.
const ItemFieldInfo& field_info(ItemField field) { return FIELDS[field_index(field)]; }

}  // namespace inv::importing
