/*
 * Turns tables written with field names into the positions an rt::FileDef holds. make resolves
 * groups and keys first; found then looks up find parts in that finished definition. A wrong name
 * throws, and from a namespace-scope initializer that ends the program.
 */
#include "data/records/layout.h"

#include <stdexcept>

namespace inv::data::layout {

namespace {

int index_of(const std::vector<rt::FieldDef>& fields, const std::string& name, const std::string& label) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].name == name) return static_cast<int>(i);
  throw std::logic_error(label + " has no field " + name);
}

}  // namespace

rt::FileDef make(std::string label, std::string prefix, std::vector<rt::FieldDef> fields,
                 std::vector<GroupLayout> groups, std::vector<KeyLayout> keys, bool create_when_missing) {
  rt::FileDef def;
  def.label = std::move(label);
  def.prefix = std::move(prefix);
  def.fields = std::move(fields);
  def.create_when_missing = create_when_missing;
  for (auto& g : groups) {
    int first = index_of(def.fields, g.first, def.label);
    // For INVEN, DESCRIP starts at 12 and spans 2 of 22 fields: 14 is within 22, so it passes.
    if (first + g.count > static_cast<int>(def.fields.size()))
      throw std::logic_error(def.label + " group " + g.name + " runs past the last field");
    def.groups.push_back({std::move(g.name), first, g.count});
  }
  for (auto& k : keys) {
    rt::KeyDef key;
    key.name = std::move(k.name);
    key.unique = k.unique;
    key.keep_blank = k.keep_blank;
    for (const auto& part : k.parts) key.parts.push_back(index_of(def.fields, part, def.label));
    // Keys keep the order they were given in, which the numbers in the rt::Key constants rely on.
    def.keys.push_back(std::move(key));
  }
  return def;
}

rt::FileDef found(rt::FileDef def, int number, const std::vector<std::string>& parts) {
  def.find.number = number;
  for (const std::string& name : parts) {
    rt::FindPart part;
    for (std::size_t g = 0; g < def.groups.size(); ++g)
      if (def.groups[g].name == name) part.group = static_cast<int>(g);
    // Groups are tried first, so a group wins over a field of the same name.
    if (part.group < 0) part.field = index_of(def.fields, name, def.label);
    def.find.parts.push_back(part);
  }
  return def;
}

}  // namespace inv::data::layout
