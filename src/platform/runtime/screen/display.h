#pragma once
// A display renders the screen buffer: the terminal for users, memory for tests.
#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/screen/screen.h"

namespace inv::rt {

// A character cell's size in pixels; 0 when it is not known.
struct CellPixels {
  int width = 0, height = 0;
};

class Display {
 public:
  virtual ~Display() = default;
  // Brings what the user sees up to date with the screen (cheap when nothing changed).
  virtual void refresh(const Screen& s) = 0;
  virtual void beep() = 0;

  // A display that is a terminal: query written to it, and its answer read
  // until complete says it is whole or timeout_ms pass. Empty where the
  // display is no terminal.
  virtual std::string ask(std::string_view query, const std::function<bool(std::string_view)>& complete,
                          int timeout_ms);
  // Bytes written after the cells as they stand (a picture in the terminal's
  // own graphics over them, placed by its own cursor moves); false where the
  // display cannot show them.
  virtual bool overlay(std::string_view bytes);
  // The overlay taken away: remove written (what deletes the terminal's
  // pictures), every cell painted again by the next refresh.
  virtual void drop_overlay(std::string_view remove);
  virtual CellPixels cell_pixels() const { return {}; }
  // The screen row on the terminal's first row (a view of 24 rows moves it).
  virtual int view_top() const { return 1; }
};

// Records beeps and overlays and answers queries as a test says; the screen
// buffer itself is what tests read.
class MemoryDisplay : public Display {
 public:
  void refresh(const Screen&) override { ++refreshes_; }
  void beep() override { ++beeps_; }
  std::string ask(std::string_view query, const std::function<bool(std::string_view)>& complete,
                  int timeout_ms) override;
  bool overlay(std::string_view bytes) override;
  void drop_overlay(std::string_view remove) override;
  CellPixels cell_pixels() const override { return cell_pixels_; }

  int beeps() const { return beeps_; }
  int refreshes() const { return refreshes_; }
  void reset() { beeps_ = refreshes_ = 0; }

  // What ask() answers (nothing: a display that is no terminal).
  void set_answer(std::string answer) { answer_ = std::move(answer); }
  const std::string& last_query() const { return query_; }
  // The overlays written and not yet dropped, and what the last drop wrote.
  const std::string& overlaid() const { return overlaid_; }
  const std::string& dropped() const { return dropped_; }
  void set_cell_pixels(CellPixels p) { cell_pixels_ = p; }

 private:
  int beeps_ = 0;
  int refreshes_ = 0;
  std::string answer_, query_, overlaid_, dropped_;
  CellPixels cell_pixels_;
};

// The display in use (a MemoryDisplay until the program installs another). Not owned.
Display& display();
void set_display(Display* d);

void refresh();  // display().refresh(screen())
void beep();

}  // namespace inv::rt
