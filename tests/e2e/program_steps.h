#pragma once
// The program in a tmux pane of its own, driven a step at a time: keys, then
// the text that says they were taken; Esc alone; what the set's database
// holds. And the first steps most end-to-end tests share: past the welcome,
// a type, an item with its location.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/tmux.h"

namespace inv::test {

class ProgramSteps : public ::testing::Test {
 protected:
  // The pane runs `command` (the program in its folder); `name` names its tmux socket.
  void start(const std::string& name, const std::string& command);
  TmuxPane& p() { return *pane_; }
  void step(const std::vector<std::string>& keys, const std::string& then);
  // Esc alone: a key right after it would make an Alt key of it.
  void esc(int times = 1);
  void type(const std::string& text, const std::vector<std::string>& keys, const std::string& then);
  std::string db(const std::string& sql);

  // Past the welcome page to the menu bar.
  void welcomed();
  // Set Up, Types: one type added.
  void add_type(const std::string& type);
  // Files, Inventory, Items By Location: the empty list starts an item;
  // its description, a new location through the lookup, its type. The item
  // form stays open on the field after Type.
  void start_item(const std::string& description, const std::string& location, const std::string& type);

  std::unique_ptr<TmuxPane> pane_;
};

}  // namespace inv::test
