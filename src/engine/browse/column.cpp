/*
 * Builds browse columns as closures that read their variable anew at each call; the field and text
 * kinds pad to the column width, a computed value passes through as it comes.
 */
#include "engine/browse/browse_config.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

Column Column::field(int col, rt::VarRef var, rt::Picture picture) {
  int width = picture.width;
  return {col, width, [var, picture, width] { return rt::pad(rt::picture_text(picture, var), width); }};
}

Column Column::text(int col, rt::VarRef var, int width) {
  return {col, width, [var, width] { return rt::pad(var.text(), width); }};
}

Column Column::computed(int col, int width, std::function<std::string()> value) {
  return {col, width, std::move(value)};
}

}  // namespace inv::engine
