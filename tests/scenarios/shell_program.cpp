/*
 * Drives the program from its INV procedure and looks at what it leaves on the headless screen and
 * in the configuration files. The screen helpers read the current cells, so they work inside a
 * script check as well as after a run. The two configuration helpers use the global record files
 * and buffers: reading puts the buffers back and suits a check in mid-run, while writing changes
 * the buffer and closes the file, so it belongs before a run.
 */
#include "scenarios/shell_program.h"

#include <gtest/gtest.h>

#include "data/configuration.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "platform/runtime/procedures/procedures.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"
#include "shell/shell.h"

namespace inv::test {

int ShellProgram::run() { return rt::run_program(rt::Procedure{"INV", shell::INV}); }

// Rows and columns count from 1, so {0, 0} is never a real position. The search goes row by row
// from the top and returns the first hit; text that runs over two rows is not found.
std::pair<int, int> find_on_screen(const std::string& text) {
  for (int row = 1; row <= rt::SCREEN_ROWS; ++row) {
    if (const int col = Headless::column_of(row, text)) return {row, col};
  }
  return {0, 0};
}

bool screen_has(const std::string& text) { return find_on_screen(text).first != 0; }

void expect_closing_window() {
  // One cell on the screen but three bytes in UTF-8, hence a string and not a char.
  const std::string BLOCK = "█";
  // Window (8, 20), 12 x 41: its row r, column c is screen row 7 + r, column 19 + c.
  EXPECT_EQ(Headless::text(8, 20, 41), rt::all(BLOCK, 41)) << Headless::dump();
  // The side borders: the window starts at column 20 and is 41 wide, so its last column is 20 + 41
  // - 1 = 60.
  for (int row = 9; row <= 18; ++row) {
    EXPECT_EQ(Headless::text(row, 20, 1), BLOCK) << "row " << row;
    EXPECT_EQ(Headless::text(row, 60, 1), BLOCK) << "row " << row;
  }
  EXPECT_EQ(Headless::text(19, 20, 41), std::string(41, ' '));
  EXPECT_EQ(Headless::text(10, 24, 33), "Thank you for using this program!");
  EXPECT_EQ(Headless::text(14, 28, 27), "(c) 2026 the inv developers");
  EXPECT_EQ(Headless::text(15, 30, 22), "Made in Leeds, England");
  EXPECT_EQ(Headless::text(18, 30, 21), "Press Any Key to Exit");
  // Samples text, border and two corners of the screen, because the colours must cover the whole
  // screen and not just the window.
  for (auto [row, col] : {std::pair{10, 24}, {18, 30}, {8, 20}, {1, 1}, {25, 80}, {12, 40}}) {
    EXPECT_EQ(Headless::fg(row, col), 7) << row << "," << col;
    EXPECT_EQ(Headless::bg(row, col), 1) << row << "," << col;
  }
  EXPECT_EQ(Headless::row_text(1), "");
  EXPECT_EQ(Headless::row_text(25), "");
}

void expect_cleared_screen() {
  // Counted first and checked once, so a wrong screen gives one failure with a dump instead of one
  // for each cell.
  int wrong = 0;
  for (int row = 1; row <= rt::SCREEN_ROWS; ++row)
    for (int col = 1; col <= rt::SCREEN_COLS; ++col) {
      const rt::Cell& c = rt::screen().at(row, col);
      if (c.ch != ' ' || c.attr != rt::make_attr(7, 0)) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << Headless::dump();
}

namespace {
// Opens a file for a look unless the program has it open, and closes only
// what it opened; the program's record buffers are left as they were.
class Look {
 public:
  explicit Look(rt::RecordFile& f) : file_(f), opened_(!f.is_open()) {
    if (opened_) file_.open();
  }
  ~Look() {
    // open() may have failed, so the file is asked again before it is closed.
    if (opened_ && file_.is_open()) file_.close();
  }
  bool ok() const { return file_.is_open(); }

 private:
  rt::RecordFile& file_;
  bool opened_;
};
}  // namespace

StoredConfiguration read_configuration() {
  StoredConfiguration out;
  // The reads below fill the shared buffers, which the running program may be using when a check
  // calls this; both are put back before returning.
  const data::InvcfgRecord saved_inc = data::INC;
  const data::FilRecord saved_fil = data::FIL;
  {
    Look cfg(data::file::invcfg);
    if (cfg.ok()) {
      // Looks at record 1 alone, so a configuration held in another record comes back as not
      // present.
      data::file::invcfg.get(1);
      if (data::file::invcfg.error() == 0) {
        out.present = true;
        out.filid = data::INC.FILID;
        out.colour_set = data::INC.COLRNAME.clip();
        out.owner = data::INC.NAME.clip();
        out.formats = data::configured_formats();
      }
    }
  }
  if (out.present) {
    Look fil(data::file::FIL);
    if (fil.ok()) {
      // The key field has to be set before the lookup by KFILID. When no record matches, set_name
      // stays empty.
      data::FIL.FILID = out.filid;
      data::file::FIL.get(data::FilRecord::KFILID);
      if (data::file::FIL.error() == 0) out.set_name = data::FIL.NAME.clip();
    }
  }
  data::INC = saved_inc;
  data::FIL = saved_fil;
  return out;
}

// Adds a record at each call and replaces none, so two calls leave two records. A failed ASSERT
// leaves only this function; the calling test goes on.
void write_configuration(int filid, const std::string& colour_set) {
  data::file::invcfg.open_or_create();
  ASSERT_EQ(data::file::invcfg.error(), 0) << data::file::invcfg.error_text();
  data::file::invcfg.clear();
  data::INC.FILID = static_cast<int16_t>(filid);
  data::INC.COLRNAME = colour_set;
  data::file::invcfg.add();
  ASSERT_EQ(data::file::invcfg.error(), 0) << data::file::invcfg.error_text();
  data::file::invcfg.close();
}

}  // namespace inv::test
