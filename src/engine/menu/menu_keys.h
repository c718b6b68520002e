#pragma once
// What a key does in a menu of the family: the key table for the bar and the
// pull-downs, mouse presses, Alt/Ctrl + a bar letter, and the hot-letter search.
// A pure function, so the loop only carries the decision out.
#include <vector>

namespace inv::engine::menu {

// A box is a menu of its own that no bar opened (the choice of where output
// goes): the arrows only move in it, and the bar's letters mean nothing there.
enum class MenuKind { Bar, PullDown, Box };

struct KeyContext {
  MenuKind kind = MenuKind::PullDown;
  int key = 0;
  int current = 1;                 // c, 1..count
  int count = 0;
  bool reopen = false;             // the key was left over by an item left sideways
  std::vector<char> item_letters;  // hot letters of items 1..count
  std::vector<char> bar_letters;   // upper-cased hot letters of the bar (pull-downs)
  int pressed_item = 0;            // a mouse press lay inside this item (0 none)
  bool pressed_bar_row = false;    // a mouse press lay on the bar row
};

struct KeyDecision {
  enum class Act {
    Ignore,      // nothing to do (a mouse release)
    Move,        // current becomes `current`, nothing opens
    Open,        // current becomes `current` and opens
    LeaveKeep,   // the menu ends, the key stays the last key
    LeaveClear,  // the menu ends, the last key cleared
    Beep,
    Kit,         // the kit's key handling (F1, Alt-F1, Ctrl-F1, F8), else a beep
  };
  Act act = Act::Ignore;
  int current = 1;
};

KeyDecision decide(const KeyContext& k);

// The item after `current` (wrapping) whose hot letter is the key's letter, 0 none.
int hot_letter_match(int key, int current, const std::vector<char>& letters);

}  // namespace inv::engine::menu
