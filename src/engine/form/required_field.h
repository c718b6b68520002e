#pragma once
// The post-field step of a text that may not be left blank: a name or type
// that keys its record, which no table would show again once stored blank.
#include <functional>
#include <string>

#include "platform/runtime/fields/fields.h"

namespace inv::engine {

class RecordForm;

using PostStep = std::function<bool(RecordForm&, bool validate)>;

// Refuses a blank text with a beep and the message, keeping the cursor in
// the field (and stopping a completion pass); otherwise runs then, if any.
PostStep required_text(rt::VarRef var, std::string message, PostStep then = {});

}  // namespace inv::engine
