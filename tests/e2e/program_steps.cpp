/*
 * Drives the program in a tmux pane by sending keys, then waiting for text that shows the screen
 * has caught up. start comes first, since the other steps use its pane; add_type and start_item
 * chain step and type.
 */
#include "e2e/program_steps.h"

#include <chrono>
#include <thread>

namespace inv::test {

using namespace std::chrono_literals;

void ProgramSteps::start(const std::string& name, const std::string& command) {
  PaneOptions o;
  o.name = name;
  o.command = command;
  pane_ = std::make_unique<TmuxPane>(o);
}

// A failed ASSERT returns from this helper alone, so the caller carries on unless it checks for a
// fatal failure.
void ProgramSteps::step(const std::vector<std::string>& keys, const std::string& then) {
  p().keys(keys);
  ASSERT_TRUE(p().wait_for(then)) << then << "\n" << p().screen();
}

void ProgramSteps::esc(int times) {
  for (int i = 0; i < times; ++i) {
    p().keys({"Escape"});
    // Without the pause, Esc and the key after it could be read as Alt+key.
    std::this_thread::sleep_for(300ms);
  }
}

void ProgramSteps::type(const std::string& text, const std::vector<std::string>& keys, const std::string& then) {
  p().text(text);
  step(keys, then);
}

std::string ProgramSteps::db(const std::string& sql) { return stored_text(p().dir() / "DATA" / "SET00001.db", sql); }

void ProgramSteps::welcomed() {
  ASSERT_TRUE(p().wait_for("Help: Welcome")) << p().screen();
  esc();
  ASSERT_TRUE(p().wait_for("File: Sample")) << p().screen();
}

void ProgramSteps::add_type(const std::string& type) {
  // The empty list starts an add.
  step({"s", "t"}, "Types");
  p().text(type);
  p().keys({"Enter"});
  std::this_thread::sleep_for(500ms);
  esc(2);
}

void ProgramSteps::start_item(const std::string& description, const std::string& location, const std::string& kind) {
  step({"f", "i", "l"}, "Inventory Item");
  type(description, {"Enter"}, "Location");
  type(location, {"Enter"}, "Locations:");
  // The name is typed again, now into the lookup that the first entry opened.
  type(location, {"Enter", "Enter"}, "Inventory Item");
  ASSERT_TRUE(p().wait_gone("Locations:")) << p().screen();
  type(kind, {"Enter"}, "Inventory Item");
}

}  // namespace inv::test
