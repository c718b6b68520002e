// A form's parts against its window: what reaches beyond its place is named,
// and such a form does not open, so that nothing of it is cut off unseen.
#include "engine/form/form_fit.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "engine/thing_file.h"

namespace inv::test {
namespace {

// One row of the table: `change` edits a fresh test form, which is then measured against `window`.
// Since `said` is a prefix, a case can leave out the end of a long line.
struct FitCase {
  const char* what;
  std::function<void(engine::FormConfig&)> change;
  rt::Rect window;
  std::string said;  // the start of the first line; empty: everything fits
};

// The test form's window, framed: its fields may take rows 2-5, columns 2-37.
constexpr rt::Rect WINDOW{5, 41, 6, 38};

// Positions count from 1 and include both ends: a 20-wide field at column 18 ends at 18+20-1 = 37
// and fits, while at 19 it ends at 38, on the frame.
TEST(FormFit, APartBeyondItsPlaceIsNamedAndOneAtTheEdgeFits) {
  const std::vector<FitCase> cases = {
      {"as it is", [](engine::FormConfig&) {}, WINDOW, ""},
      {"a field ending at the frame", [](engine::FormConfig& c) { c.fields[0].col = 18; }, WINDOW, ""},
      {"a field one column onto the frame", [](engine::FormConfig& c) { c.fields[0].col = 19; }, WINDOW,
       "field 1 (rows 2-2, columns 19-38) reaches beyond its window of 6 x 38 inside its frame"},
      {"a field on the frame's top line", [](engine::FormConfig& c) { c.fields[1].row = 1; }, WINDOW,
       "field 2 (rows 1-1, columns 10-15)"},
      {"a memo down to the frame", [](engine::FormConfig& c) { c.fields[0].picture = rt::Picture::memo(5, 20); },
       WINDOW, "field 1 (rows 2-6, columns 10-29)"},
      {"a memo above the frame", [](engine::FormConfig& c) { c.fields[0].picture = rt::Picture::memo(4, 20); },
       WINDOW, ""},
      {"the frame's lines without a frame",
       [](engine::FormConfig& c) {
         // Without a frame its lines are free: columns 19-38 and row 1 now fit.
         c.frame = rt::Frame::None;
         c.fields[0].col = 19;
         c.fields[1].row = 1;
       },
       WINDOW, ""},
      {"a field before the first column",
       [](engine::FormConfig& c) {
         // With the frame gone, column 0 itself is what fails.
         c.frame = rt::Frame::None;
         c.fields[0].col = 0;
       },
       WINDOW, "field 1 (rows 2-2, columns 0-19)"},
      {"a text past the right edge", [](engine::FormConfig& c) { c.texts[0].col = 36; }, WINDOW,
       "the text \"Name\" (rows 2-2, columns 36-39) reaches beyond its window"},
      {"a text on the frame", [](engine::FormConfig& c) { c.texts[0] = {1, 35, "Name", std::nullopt}; }, WINDOW, ""},
      {"a command word below the window", [](engine::FormConfig& c) { c.buttons = {{9, 2, "Notes", 0}}; }, WINDOW,
       ""},
      {"a window past the screen's last row", [](engine::FormConfig&) {}, rt::Rect{20, 41, 7, 38},
       "the window (screen rows 20-26, columns 41-78) reaches beyond the screen"},
  };
  for (const FitCase& k : cases) {
    // Built anew each time, so one case's change can't leak into the next.
    engine::FormConfig c = thing_form();
    k.change(c);
    std::vector<std::string> found = engine::misfits(c, k.window);
    if (k.said.empty()) {
      // The message is evaluated only on failure, when the list has a first line to show.
      EXPECT_TRUE(found.empty()) << k.what << ": " << found.front();
    } else {
      // ASSERT leaves the test here, as front() on an empty list would be undefined.
      ASSERT_FALSE(found.empty()) << k.what;
      EXPECT_EQ(found.front().substr(0, k.said.size()), k.said) << k.what;
    }
  }
}

class FormThatDoesNotFit : public ThingFormTest {};

TEST_F(FormThatDoesNotFit, OpensNothingAndSaysWhichFieldOfWhichForm) {
  engine::FormConfig c = thing_form();
  // The field is 20 wide, so it ends at 30+20-1 = 49.
  c.fields[0].col = 30;  // columns 30-49 of a window whose frame stands at 38
  data::G.ACTION = data::action::ADD;
  things().clear();
  std::string said;
  try {
    engine::RecordForm(std::move(c)).run({data::action::ADD, 0});
  } catch (const std::logic_error& e) {
    // If nothing is thrown, `said` stays empty and the comparison below fails.
    said = e.what();
  }
  // Cut before the measurements, which the table test above covers.
  EXPECT_EQ(said.substr(0, said.find(" (")), "TstF: field 1");
  // Screen row 6 is window row 2, where the name would stand.
  EXPECT_EQ(Headless::text(6, 41, 38), std::string(38, ' ')) << "no window was drawn";
}

}  // namespace
}  // namespace inv::test
