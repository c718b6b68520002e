/*
 * Puts together the SQL text for one table from its FileDef; nothing is prepared or run here. The
 * constructor settles the pieces that many statements share, and the rest is built on each call.
 * Key statements take their partial term, compared columns and sort order from the same helpers,
 * so these agree with the index that index_sql makes. Parameters are numbered by position, so a
 * caller binds them in the order in which the columns and terms are appended.
 */
#include "platform/runtime/records/sqlite/schema.h"

#include <algorithm>

namespace inv::rt {

namespace {

// The declaration serves both CREATE TABLE and ADD COLUMN: SQLite refuses to add a NOT NULL column
// to a table unless it has a default other than NULL.
const char* column_type(FieldType t) {
  switch (t) {
    case FieldType::String:
    case FieldType::Memo: return "TEXT NOT NULL DEFAULT ''";
    case FieldType::Real:
    case FieldType::Decimal: return "REAL NOT NULL DEFAULT 0";
    default: return "INTEGER NOT NULL DEFAULT 0";
  }
}

std::string join(const std::vector<std::string>& items, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? sep : "") + items[i];
  return out;
}

}  // namespace

// A quote inside the name is doubled, or it would end the identifier: a"b becomes "a""b".
std::string quoted(const std::string& name) {
  std::string out = "\"";
  for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Keeps a reference to def, which must outlive the schema. The table name and shape_ are ready
// before the body, whose calls to normalised() read shape_.
Schema::Schema(const FileDef& def) : def_(def), shape_(def), table_(quoted(def.label)) {
  std::vector<std::string> cols{"RECNO"};
  for (const FieldDef& f : def.fields) cols.push_back(quoted(f.name));
  select_ = "SELECT " + join(cols, ", ") + " FROM " + table_;
  std::vector<std::string> all = cols;
  for (int f : normalised()) all.push_back(normalised_column(f));
  probe_ = "SELECT " + join(all, ", ") + " FROM " + table_ + " LIMIT 0";
  // Filled before the loop below, which hands the whole list to the shape for each key.
  for (int i = 0; i < static_cast<int>(def.fields.size()); ++i) all_fields_.push_back(i);
  // Looked up for every part of every row a walk reads.
  for (int k = 0; k < static_cast<int>(def.keys.size()); ++k) walk_part_columns_.push_back(shape_.walk_part_columns(k, all_fields_));
}

std::string Schema::column(int field) const { return quoted(shape_.compared_column(field)); }

std::string Schema::normalised_column(int field) const { return quoted(shape_.normalised_column(field)); }

// A duplicates key of two parts compares three values, the last being RP; a unique one compares
// two. The count must match the columns of tuple(), as SQLite rejects a comparison of row values
// of different sizes.
int Schema::tuple_size(int key) const {
  const KeyDef& k = def_.keys[static_cast<std::size_t>(key)];
  return static_cast<int>(k.parts.size()) + (k.unique ? 0 : 1);
}

std::string Schema::tuple(int key) const {
  std::vector<std::string> cols;
  for (const std::string& c : shape_.order_columns(key)) cols.push_back(quoted(c));
  return "(" + join(cols, ", ") + ")";
}

std::string Schema::placeholders(int n) const {
  std::vector<std::string> q(static_cast<std::size_t>(n), "?");
  return "(" + join(q, ", ") + ")";
}

// A record is in the index when at least one part is not blank: a string part A and a number part
// B give (A <> x'' OR B <> 0). Strings are tested against an empty BLOB because their compared
// column is one. The parentheses keep the OR together when callers add more terms with AND;
// callers leave out the empty result of a key that keeps blanks.
std::string Schema::where_term(int key) const {
  const KeyDef& k = def_.keys[static_cast<std::size_t>(key)];
  if (!shape_.leaves_out_blank(key)) return "";
  std::vector<std::string> terms;
  for (int f : k.parts)
    terms.push_back(column(f) +
                    (def_.fields[static_cast<std::size_t>(f)].type == FieldType::String ? " <> x''" : " <> 0"));
  return "(" + join(terms, " OR ") + ")";
}

// Every column turns round together, RP too, so that one index serves both directions read
// forwards or backwards; mixed directions would need a sort.
std::string Schema::order_by(int key, bool forward) const {
  const KeyDef& k = def_.keys[static_cast<std::size_t>(key)];
  std::vector<std::string> cols;
  for (int f : k.parts) cols.push_back(column(f) + (forward ? "" : " DESC"));
  if (!k.unique) cols.push_back(std::string("\"RP\"") + (forward ? "" : " DESC"));
  return " ORDER BY " + join(cols, ", ");
}

std::vector<std::string> Schema::create_sql() const {
  std::vector<std::string> cols{"RECNO INTEGER PRIMARY KEY AUTOINCREMENT", "\"RP\" INTEGER NOT NULL DEFAULT 0"};
  for (const FieldDef& f : def_.fields) cols.push_back(quoted(f.name) + " " + column_type(f.type));
  for (int f : normalised()) cols.push_back(normalised_column(f) + " BLOB NOT NULL DEFAULT x''");
  std::vector<std::string> out{"CREATE TABLE IF NOT EXISTS " + table_ + " (" + join(cols, ", ") + ")"};
  for (const std::string& sql : index_sql()) out.push_back(sql);
  return out;
}

std::vector<std::string> Schema::index_sql() const {
  std::vector<std::string> out;
  for (int k = 0; k < static_cast<int>(def_.keys.size()); ++k) out.push_back(index_sql(k));
  return out;
}

// IF NOT EXISTS goes by the name alone: an index of that name with other columns stays as it is
// unless it is dropped first.
std::string Schema::index_sql(int key) const {
  std::vector<std::string> cols;
  for (const std::string& c : index_columns(key)) cols.push_back(quoted(c));
  std::string where = where_term(key);
  return std::string("CREATE ") + (shape_.unique(key) ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " +
         quoted(index_name(key)) + " ON " + table_ + " (" + join(cols, ", ") + ")" +
         (where.empty() ? "" : " WHERE " + where);
}

std::string Schema::seek_sql(int key, Seek s) const { return seek_sql(key, s, all_fields_); }

std::string Schema::seek_sql(int key, Seek s, const std::vector<int>& fields) const {
  // Indexed by the value of Seek, so the order must follow that enum.
  static const char* ops[] = {">=", ">", "<=", "<"};
  std::vector<std::string> cols{"RECNO"};
  for (int f : fields) cols.push_back(quoted(def_.fields[static_cast<std::size_t>(f)].name));
  // A string part is compared on its normalised column, so that is what a later seek needs; these
  // follow the fields, in the order of the key's parts.
  for (int f : def_.keys[static_cast<std::size_t>(key)].parts)
    if (def_.fields[static_cast<std::size_t>(f)].type == FieldType::String) cols.push_back(normalised_column(f));
  std::vector<std::string> terms;
  if (std::string w = where_term(key); !w.empty()) terms.push_back(w);
  terms.push_back(tuple(key) + " " + ops[static_cast<int>(s)] + " " + placeholders(tuple_size(key)));
  return "SELECT " + join(cols, ", ") + " FROM " + table_ + " WHERE " + join(terms, " AND ") +
         order_by(key, seek_forward(s));
}

// The partial term holds no parameters, so ?1 is the only one to bind.
std::string Schema::first_part_sql(int key, const std::vector<int>& fields) const {
  std::vector<std::string> cols{"RECNO"};
  for (int f : fields) cols.push_back(quoted(def_.fields[static_cast<std::size_t>(f)].name));
  std::vector<std::string> terms;
  if (std::string w = where_term(key); !w.empty()) terms.push_back(w);
  terms.push_back(column(def_.keys[static_cast<std::size_t>(key)].parts.front()) + " = ?1");
  return "SELECT " + join(cols, ", ") + " FROM " + table_ + " WHERE " + join(terms, " AND ") + order_by(key, true);
}

std::string Schema::highest_sql(int key) const {
  const std::string w = where_term(key);
  return "SELECT " + column(def_.keys[static_cast<std::size_t>(key)].parts.front()) + " FROM " + table_ +
         (w.empty() ? "" : " WHERE " + w) + order_by(key, false) + " LIMIT 1";
}

// With no fields given, first_part_sql selects RECNO alone. RECNO is the table's rowid, which
// SQLite keeps in every index entry, so the row itself need not be read.
std::string Schema::pointers_sql(int key, bool first_part) const {
  if (first_part) return first_part_sql(key, {});
  const std::string w = where_term(key);
  return "SELECT RECNO FROM " + table_ + (w.empty() ? "" : " WHERE " + w) + order_by(key, true);
}

std::string Schema::get_sql(int key) const {
  const KeyDef& k = def_.keys[static_cast<std::size_t>(key)];
  std::vector<std::string> terms;
  if (std::string w = where_term(key); !w.empty()) terms.push_back(w);
  for (int f : k.parts) terms.push_back(column(f) + " = ?");
  // A unique key has one entry of a value; a duplicates key gives its first.
  return select_ + " WHERE " + join(terms, " AND ") + (k.unique ? "" : order_by(key, true)) + " LIMIT 1";
}

// The parts take parameters 1 to n and the RECNO n + 1, the number bind_key returns. In a key that
// leaves out blanks, the partial term makes a value with all parts blank match nothing.
std::string Schema::duplicate_sql(int key) const {
  const KeyDef& k = def_.keys[static_cast<std::size_t>(key)];
  std::vector<std::string> terms;
  if (std::string w = where_term(key); !w.empty()) terms.push_back(w);
  for (int f : k.parts) terms.push_back(column(f) + " = ?");
  terms.push_back("RECNO <> ?");
  return "SELECT RECNO FROM " + table_ + " WHERE " + join(terms, " AND ") + " LIMIT 1";
}

std::string Schema::by_pointer_sql() const { return select_ + " WHERE RECNO = ?"; }

std::string Schema::after_pointer_sql() const { return select_ + " WHERE RECNO > ? ORDER BY RECNO LIMIT 1"; }

std::string Schema::every_row_sql() const { return select_ + " ORDER BY RECNO"; }

std::string Schema::stored_key_sql(int key) const {
  std::vector<std::string> cols;
  for (int f : def_.keys[static_cast<std::size_t>(key)].parts) cols.push_back(column(f));
  return "SELECT " + join(cols, ", ") + " FROM " + table_ + " WHERE RECNO = ?";
}

std::string Schema::probe_sql() const { return probe_; }

// Three fields, two of them normalised, give seven parameters: RECNO, RP, the three fields, then
// the two normalised columns.
std::string Schema::insert_sql() const {
  std::vector<std::string> cols{"RECNO", "\"RP\""};
  for (const FieldDef& f : def_.fields) cols.push_back(quoted(f.name));
  for (int f : normalised()) cols.push_back(normalised_column(f));
  return "INSERT INTO " + table_ + " (" + join(cols, ", ") + ") VALUES " +
         placeholders(static_cast<int>(cols.size()));
}

// The list must not be empty, or SET would have nothing after it. A normalised column is written
// along with its field, as the indexes are built on it. With fields 0 and 2 given and only 0
// normalised, parameters 1 to 3 are field 0, field 2 and the normalised column, and RECNO is 4.
std::string Schema::update_sql(const std::vector<int>& fields) const {
  std::vector<std::string> sets;
  for (int f : fields) sets.push_back(quoted(def_.fields[static_cast<std::size_t>(f)].name) + " = ?");
  for (int f : normalised())
    if (std::find(fields.begin(), fields.end(), f) != fields.end()) sets.push_back(normalised_column(f) + " = ?");
  return "UPDATE " + table_ + " SET " + join(sets, ", ") + " WHERE RECNO = ?";
}

std::string Schema::delete_sql() const { return "DELETE FROM " + table_ + " WHERE RECNO = ?"; }

std::string Schema::count_sql() const { return "SELECT count(*) FROM " + table_; }

std::string Schema::add_column_sql(int field) const {
  const FieldDef& f = def_.fields[static_cast<std::size_t>(field)];
  return "ALTER TABLE " + table_ + " ADD COLUMN " + quoted(f.name) + " " + column_type(f.type);
}

// The literal must agree with the DEFAULT that column_type declares.
std::string Schema::default_value(int field) const {
  const FieldType t = def_.fields[static_cast<std::size_t>(field)].type;
  return t == FieldType::String || t == FieldType::Memo ? "''" : "0";
}

// The larger of the last RECNO SQLite noted and the highest in the table, plus one: 7 and 5 give
// 8, so the number of an erased last record is not used again. Each side falls back to 0, since
// max() of several values is NULL if one is; an empty new table gives 1. The name is bound as
// plain text, not quoted.
std::string Schema::next_recno_sql() const {
  return "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?1), 0), "
         "coalesce((SELECT max(RECNO) FROM " + table_ + "), 0)) + 1";
}

}  // namespace inv::rt
