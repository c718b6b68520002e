#include "engine/form/required_field.h"

#include "platform/kit/boxes.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/strings.h"

namespace inv::engine {

PostStep required_text(rt::VarRef var, std::string message, PostStep then) {
  return [var, message = std::move(message), then = std::move(then)](RecordForm& form, bool validate) {
    // Leaving backwards is allowed: the completion pass finds the blank again.
    if (validate && rt::clip(var.text()).empty()) {
      rt::beep();
      kit::MESSAGE(message);
      return false;
    }
    return !then || then(form, validate);
  };
}

}  // namespace inv::engine
