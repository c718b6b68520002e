#pragma once
// The kit's centred pop-up boxes: wrapped text over a line of key hints,
// answered by one key.
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/screen/screen.h"

namespace inv::kit {

// Shows the box and waits until answer(key) gives a value, which it returns.
// Keys without an answer beep.
int text_box(const std::string& text, const std::string& hint, rt::Attr attr, rt::Attr hint_attr,
             const std::function<std::optional<int>(int key)>& answer);

}  // namespace inv::kit
