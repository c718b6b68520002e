/*
 * Builds the pop-up questions on text_box(): each passes its text, a line of key hints, two
 * colours and a function that maps a key to an answer, or to std::nullopt for a key that is no
 * answer. Nothing ties the hints to the key function, so a change to one needs the same change in
 * the other.
 */
#include "platform/kit/boxes.h"
#include "platform/kit/colours.h"
#include "platform/kit/text_box.h"
#include "platform/runtime/keyboard/keyboard.h"

namespace inv::kit {

// Every accepted key gives the same 0, which is thrown away; a left click closes the box too.
void MESSAGE(const std::string& text) {
  text_box(text, "Press Enter", colour(15, 1), colour(14, 1), [](int key) -> std::optional<int> {
    if (key == keys::ENTER || key == keys::ESC || key == keys::CTRL_ENTER || key == keys::CTRL_ESC ||
        key == keys::MOUSE_LEFT)
      return 0;
    return std::nullopt;
  });
}

int CONFIRM(const std::string& question) {
  return text_box(question, "Enter=Yes  Esc=No", colour(0, 7), colour(4, 7), [](int key) -> std::optional<int> {
    if (key == keys::ENTER || key == keys::CTRL_ENTER) return 1;
    if (key == keys::ESC || key == keys::CTRL_ESC) return 0;
    return std::nullopt;
  });
}

// The -1 counts as true in C++, so compare the result with 1 rather than test it bare.
int ASK(const std::string& question) {
  return text_box(question, "Enter=Yes  Esc=No  Ctrl+Esc=Cancel", colour(0, 7), colour(4, 7),
                  [](int key) -> std::optional<int> {
                    if (key == keys::ENTER || key == 'Y' || key == 'y') return 1;
                    if (key == keys::ESC || key == 'N' || key == 'n') return 0;
                    if (key == keys::CTRL_ESC) return -1;
                    return std::nullopt;
                  });
}

bool BUSY(const std::string&, bool may_give_up) {
  const std::string text = may_give_up ? "Another copy of inv is writing to this inventory. Try again when it is "
                                         "done, or cancel: nothing is stored then, and what you typed stays."
                                       : "Another copy of inv is writing to this inventory. Its files open when "
                                         "it is done: try again then.";
  return text_box(text, may_give_up ? "Enter=Retry  Esc=Cancel" : "Enter=Retry", colour(0, 7), colour(4, 7),
                  [may_give_up](int key) -> std::optional<int> {
                    // Without may_give_up only Enter and Ctrl+Enter are answers, so the key
                    // function never gives 0.
                    if (key == keys::ENTER || key == keys::CTRL_ENTER) return 1;
                    if (may_give_up && (key == keys::ESC || key == keys::CTRL_ESC)) return 0;
                    return std::nullopt;
                  }) == 1;
}

}  // namespace inv::kit
