/*
 * Decides which columns of a file fill which item field, then reads a row's cells through that
 * decision. In map_header each column makes a claim: the user's choices from parse_override come
 * first, then the names of a recognised program, then the common names. Where several columns
 * claim a single-valued field, the lowest strength wins and the others move to a fallback, are
 * dropped or raise an error. The remaining claims are written to by_field_ in one last pass, and
 * columns_of, text and where(ItemField) read from there.
 */
#include "import/header_mapping.h"

#include <algorithm>

#include "import/header_names.h"
#include "import/report_text.h"

namespace inv::importing {

namespace {

constexpr int COMMON_STRENGTH = 1000;  // a program's own names claim more strongly
// Places in a name table start at 0, so a negative strength beats them all: the lower number is
// the stronger claim.
constexpr int OVERRIDE_STRENGTH = -1;  // and the user's choice most

// One column's bid for a field while map_header is deciding. An empty field with decided set means
// the user left the column out; without it, no name matched or the column lost its field to
// another.
struct Claim {
  std::optional<ItemField> field;
  std::optional<ItemField> fallback;
  std::string label;
  int strength = 0;
  bool decided = false;  // by the user
};

// The entry for a normalised name and its place in the table.
const HeaderName* find_name(const std::vector<HeaderName>& names, std::string_view normalised, int& place) {
  // The first match counts, so of two names that normalise alike the earlier one is used. Without
  // a match, place keeps its old value.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (normalise_header(names[i].name) == normalised) {
      place = static_cast<int>(i);
      return &names[i];
    }
  return nullptr;
}

// Takes the first program whose marks reach its threshold. A mark counts once even if several
// columns bear it: a header with HB.name and HB.quantity has two of Homebox's marks, which is
// enough.
const PeerFormat* recognise(const std::vector<std::string>& normalised) {
  for (const PeerFormat& peer : peer_formats()) {
    std::size_t found = 0;
    for (std::string_view mark : peer.marks)
      found += std::count(normalised.begin(), normalised.end(), normalise_header(mark)) > 0;
    if (found >= peer.marks_needed) return &peer;
  }
  return nullptr;
}

std::string field_list() {
  std::string out;
  for (const ItemFieldInfo& f : item_fields()) out += (out.empty() ? "" : ", ") + std::string(f.name);
  return out;
}

bool leaves_out(std::string_view normalised) {
  return normalised == "none" || normalised == "ignore" || normalised == "skip";
}

}  // namespace

std::optional<ItemField> field_named(std::string_view name) {
  // A name made only of blanks and ASCII punctuation normalises to nothing and is refused before
  // the lookups.
  const std::string n = normalise_header(name);
  if (n.empty()) return std::nullopt;
  for (const ItemFieldInfo& f : item_fields())
    if (normalise_header(f.name) == n || normalise_header(f.record) == n) return f.field;
  int place = 0;
  if (const HeaderName* h = find_name(common_header_names(), n, place)) return h->field;
  return std::nullopt;
}

Parsed<ColumnOverride> parse_override(std::string_view text) {
  using Result = Parsed<ColumnOverride>;
  const std::size_t eq = text.rfind('=');
  if (eq == std::string_view::npos || eq == 0 || eq + 1 == text.size())
    return Result::refused(quoted(text) + " is not COLUMN=FIELD");
  // "Size=Big=cost" gives the column "Size=Big" and the field "cost".
  ColumnOverride o{std::string(text.substr(0, eq)), std::nullopt};
  const std::string_view field = text.substr(eq + 1);
  // This has to come before the field lookup: here an empty field is a valid choice, while below
  // it means an unknown name.
  if (leaves_out(normalise_header(field))) return Result{o, {}};
  o.field = field_named(field);
  if (!o.field) return Result::refused(quoted(field) + " is no field; the fields are " + field_list() + ", or none");
  return Result{o, {}};
}

const std::vector<std::size_t>& HeaderMapping::columns_of(ItemField field) const {
  // The columns are in file order, because map_header adds them from left to right.
  return by_field_[field_index(field)];
}

std::string HeaderMapping::where(std::size_t column) const {
  return describe_column(column, column < columns.size() ? columns[column].header : std::string_view());
}

std::string HeaderMapping::where(ItemField field) const {
  std::string out;
  for (std::size_t c : columns_of(field)) out += (out.empty() ? "" : ", ") + where(c);
  return out;
}

std::string HeaderMapping::text(ItemField field, const std::vector<std::string>& row) const {
  const std::vector<std::size_t>& cols = columns_of(field);
  // A row may be shorter than the header; its missing cells read as empty.
  auto cell = [&row](std::size_t c) { return c < row.size() ? row[c] : std::string(); };
  // A lone column's cell is returned as it stands, without its label. With no column at all, the
  // loops below leave the text empty.
  if (cols.size() == 1) return cell(cols[0]);
  std::string out;
  // Two passes put the unlabelled columns first, whatever their order in the file: "Oak" under
  // HB.description followed by "Gift" under HB.notes gives "Gift", then "Description: Oak" on the
  // next line.
  for (bool labelled : {false, true})
    for (std::size_t c : cols) {
      const std::string value = cell(c);
      if (columns[c].label.empty() == labelled || value.find_first_not_of(" \t\r\n") == std::string::npos) continue;
      out += (out.empty() ? "" : "\n") + (labelled ? columns[c].label + ": " : std::string()) + value;
    }
  return out;
}

HeaderMapping map_header(const std::vector<std::string>& header, const std::vector<ColumnOverride>& overrides) {
  HeaderMapping m;
  const std::size_t n = header.size();
  std::vector<std::string> normalised(n);
  m.columns.resize(n);
  for (std::size_t c = 0; c < n; ++c) {
    normalised[c] = normalise_header(header[c]);
    m.columns[c].header = header[c];
  }
  const PeerFormat* peer = recognise(normalised);
  if (peer) m.peer = peer->program;

  std::vector<Claim> claims(n);
  for (const ColumnOverride& o : overrides) {
    const std::string key = normalise_header(o.column);
    std::vector<std::size_t> matches;
    // An empty key must match nothing, or an override named "#" would pick up the columns without
    // a name.
    for (std::size_t c = 0; c < n; ++c)
      if (!key.empty() && normalised[c] == key) matches.push_back(c);
    if (matches.empty()) {
      m.errors.push_back("--map " + quoted(o.column) + ": no column has that name");
    } else if (matches.size() > 1) {
      m.errors.push_back("--map " + quoted(o.column) + ": " + std::to_string(matches.size()) +
                         " columns have that name; rename one of them in the file");
    } else if (claims[matches[0]].decided) {
      m.errors.push_back("--map " + quoted(o.column) + " is given twice");
    } else {
      // Setting decided even for an empty field keeps the name lookup below from claiming a column
      // the user left out.
      claims[matches[0]] = {o.field, std::nullopt, header[matches[0]], OVERRIDE_STRENGTH, true};
      if (!o.field) m.columns[matches[0]].not_taken = "left out by --map";
    }
  }

  for (std::size_t c = 0; c < n; ++c) {
    if (claims[c].decided) continue;
    int place = 0;
    const HeaderName* name = peer ? find_name(peer->names, normalised[c], place) : nullptr;
    int strength = place;
    if (!name) {
      name = find_name(common_header_names(), normalised[c], place);
      // The offset keeps common names behind a program's own, whose places are all far below 1000.
      strength = COMMON_STRENGTH + place;
    }
    if (name)
      claims[c] = {name->field, name->fallback, std::string(name->label), strength, false};
    else
      m.columns[c].not_taken = header[c].empty() ? "the column has no name" : "no field has this name";
  }

  for (const ItemFieldInfo& f : item_fields()) {
    if (!f.single) continue;
    std::vector<std::size_t> claimants;
    for (std::size_t c = 0; c < n; ++c)
      if (claims[c].field == f.field) claimants.push_back(c);
    if (claimants.size() < 2) continue;
    // Equal strengths go to the leftmost column, as min_element returns the first minimum. For
    // "Name", "Item" the strengths are 1002 and 1000, so "Item" becomes the description.
    const std::size_t winner = *std::min_element(claimants.begin(), claimants.end(), [&](std::size_t a, std::size_t b) {
      return claims[a].strength < claims[b].strength;
    });
    for (std::size_t c : claimants) {
      if (c == winner) continue;
      if (claims[c].decided) {
        m.errors.push_back("--map gives the " + std::string(f.name) + " to both " + m.where(winner) + " and " +
                           m.where(c));
      } else if (claims[c].fallback) {
        // The fallback in use is the notes, which take several columns, so the move cannot start a
        // new conflict. The header becomes the label that tells this text from the rest of the
        // note.
        claims[c].field = claims[c].fallback;
        claims[c].label = header[c];
      } else {
        claims[c].field.reset();
        m.columns[c].not_taken = "the " + std::string(f.name) + " is taken from " + m.where(winner);
      }
    }
  }

  for (std::size_t c = 0; c < n; ++c) {
    if (!claims[c].field) continue;
    m.columns[c].field = claims[c].field;
    m.columns[c].label = claims[c].label;
    m.by_field_[field_index(*claims[c].field)].push_back(c);
  }
  if (!m.has(ItemField::Description))
    m.errors.push_back("no column gives the item's description: name it with --map COLUMN=description");
  return m;
}

}  // namespace inv::importing
