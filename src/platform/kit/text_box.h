#pragma once
// The kit's centred pop-up boxes: wrapped text over a line of key hints,
// answered by one key.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/screen/screen.h"

namespace inv::kit {

// Splits text into lines of at most width characters, at blanks where it can.
std::vector<std::string> wrap_text(const std::string& text, int width);

// Shows the box and waits until answer(key) gives a value, which it returns.
// Keys without an answer beep.
int text_box(const std::string& text, const std::string& hint, rt::Attr attr, rt::Attr hint_attr,
             const std::function<std::optional<int>(int key)>& answer);

}  // namespace inv::kit
