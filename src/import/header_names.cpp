/*
 * Holds the name tables that header mapping searches, and the normalising that makes names
 * comparable. An entry's place in its table is also its strength, so moving a line can change
 * which of two columns wins a field. A recognised program's own list is searched before the common
 * one and can overrule it: "Model Name" is a model in the common names, but goes into the note
 * under a label in a Snipe-IT export. Both the table names and the file's header must pass through
 * normalise_header before they are compared.
 */
#include "import/header_names.h"

namespace inv::importing {

namespace {

using F = ItemField;

// The item record's own field names come last in each list, so that a file
// this program exported maps too.
const std::vector<HeaderName> COMMON{
    {"item", F::Description},
    {"item name", F::Description},
    {"name", F::Description},
    {"title", F::Description},
    {"item description", F::Description},
    {"description", F::Description, F::Notes},
    {"descrip", F::Description},

    {"location", F::Location},
    {"room", F::Location},
    {"place", F::Location},
    {"area", F::Location},

    {"type", F::Type},
    {"category", F::Type},
    {"item type", F::Type},
    {"kind", F::Type},

    {"date description", F::DateFor},
    {"event", F::DateFor},
    {"datedesc", F::DateFor},

    {"purchase date", F::Date},
    {"date purchased", F::Date},
    {"date of purchase", F::Date},
    {"date bought", F::Date},
    {"date acquired", F::Date},
    {"date", F::Date},

    {"quantity", F::Quantity},
    {"qty", F::Quantity},
    {"count", F::Quantity},
    {"pieces", F::Quantity},
    {"pcs", F::Quantity},
    {"units", F::Quantity},

    {"value", F::Value},
    {"current value", F::Value},
    {"market value", F::Value},
    {"estimated value", F::Value},
    {"unit value", F::Value},
    {"worth", F::Value},

    {"cost", F::Cost},
    {"price", F::Cost},
    {"purchase price", F::Cost},
    {"purchase cost", F::Cost},
    {"price paid", F::Cost},
    {"amount paid", F::Cost},
    {"original cost", F::Cost},
    {"original price", F::Cost},
    {"unit cost", F::Cost},
    {"unit price", F::Cost},

    {"maker", F::Maker},
    {"manufacturer", F::Maker},
    {"brand", F::Maker},
    {"make", F::Maker},
    {"made by", F::Maker},
    {"mfr", F::Maker},

    {"serial", F::Serial},
    {"serial number", F::Serial},
    {"serial no.", F::Serial},
    {"serial #", F::Serial},
    {"serial nr", F::Serial},
    {"s/n", F::Serial},

    {"model", F::Model},
    {"model number", F::Model},
    {"model no.", F::Model},
    {"model #", F::Model},
    {"model nr", F::Model},
    {"model name", F::Model},

    {"source", F::Source},
    {"vendor", F::Source},
    {"store", F::Source},
    {"shop", F::Source},
    {"seller", F::Source},
    {"retailer", F::Source},
    {"dealer", F::Source},
    {"supplier", F::Source},
    {"purchased from", F::Source},
    {"bought from", F::Source},
    {"purchased at", F::Source},
    {"sellor", F::Source},

    {"bank/card", F::Bank},
    {"bank", F::Bank},
    {"card", F::Bank},
    {"payment", F::Bank},
    {"payment method", F::Bank},
    {"paid with", F::Bank},
    {"credit card", F::Bank},

    {"check no.", F::Check},
    {"check number", F::Check},
    {"cheque no.", F::Check},
    {"cheque number", F::Check},
    {"check", F::Check},
    {"cheque", F::Check},

    {"invoice", F::Invoice},
    {"invoice number", F::Invoice},
    {"invoice no.", F::Invoice},
    {"receipt", F::Invoice},
    {"receipt number", F::Invoice},
    {"receipt no.", F::Invoice},
    {"order number", F::Invoice},
    {"order no.", F::Invoice},

    {"policy", F::Policy},
    {"insurance policy", F::Policy},
    {"insurance", F::Policy},
    {"insured by", F::Policy},
    {"policy type", F::Policy},
    {"insur", F::Policy},

    {"insured value", F::InsuredValue},
    {"insured for", F::InsuredValue},
    {"insured amount", F::InsuredValue},
    {"sum insured", F::InsuredValue},
    {"insvalue", F::InsuredValue},

    {"notes", F::Notes},
    {"note", F::Notes},
    {"comments", F::Notes},
    {"comment", F::Notes},
    {"remarks", F::Notes},
    {"memo", F::Notes},
};

// Two programs' item exports, from their documented column names. Columns
// the item has no field for but a claim may need go into the note under a
// label; the rest (sale, check-out, flags) are reported as not taken.
const std::vector<PeerFormat> PEERS{
    {"Homebox",
     {"HB.name", "HB.location", "HB.import_ref", "HB.quantity", "HB.serial_number", "HB.purchase_price"},
     2,
     {
         {"HB.name", F::Description},
         {"HB.location", F::Location},
         {"HB.quantity", F::Quantity},
         {"HB.manufacturer", F::Maker},
         {"HB.model_number", F::Model},
         {"HB.serial_number", F::Serial},
         {"HB.purchase_from", F::Source},
         {"HB.purchase_price", F::Cost},
         {"HB.purchase_time", F::Date},
         {"HB.notes", F::Notes},
         {"HB.description", F::Notes, std::nullopt, "Description"},
         {"HB.labels", F::Notes, std::nullopt, "Labels"},
         {"HB.asset_id", F::Notes, std::nullopt, "Asset ID"},
         {"HB.warranty_expires", F::Notes, std::nullopt, "Warranty expires"},
         {"HB.warranty_details", F::Notes, std::nullopt, "Warranty"},
     }},
    {"Snipe-IT",
     {"Asset Tag", "Model Name", "Warranty Months", "Requestable"},
     2,
     {
         {"Asset Tag", F::Notes, std::nullopt, "Asset tag"},
         {"Model Name", F::Notes, std::nullopt, "Model name"},
         {"Warranty Months", F::Notes, std::nullopt, "Warranty (months)"},
     }},
};

}  // namespace

// Keeps ASCII letters, lowered, ASCII digits and the bytes of non-ASCII characters, and drops the
// rest: "S/N" becomes "sn" and "HB.serial_number" becomes "hbserialnumber". The result can be
// empty, for a header such as "#" or "--", and callers that compare keys have to allow for that.
// Different spellings can also meet in one key, as "serial" and "serial #" do.
std::string normalise_header(std::string_view header) {
  std::string out;
  for (char c : header) {
    // Plain char may be signed, and then the bytes of a UTF-8 sequence would be negative and fail
    // the 0x80 test. As unsigned values they pass it, so a header in another script keeps its
    // letters instead of shrinking to nothing.
    const auto b = static_cast<unsigned char>(c);
    // The ranges are spelled out so that the result does not depend on the locale. Only ASCII is
    // lowered: "É" and "é" stay different, and a name with such letters matches only in the same
    // case.
    if (b >= 'A' && b <= 'Z')
      out += static_cast<char>(b - 'A' + 'a');
    else if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b >= 0x80)
      out += c;
  }
  return out;
}

// The tables live until the program ends, so pointers to their entries, such as those find_name
// and recognise return, stay valid while nothing copies them. They are built during start-up, so
// the static initialisers of other source files must not rely on them being filled.
const std::vector<HeaderName>& common_header_names() { return COMMON; }
const std::vector<PeerFormat>& peer_formats() { return PEERS; }

}  // namespace inv::importing
