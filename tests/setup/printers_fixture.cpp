/*
 * Fills and reads back the printer file and configuration record 1 for the printer tests, working
 * through the program's own global record buffers. Each helper opens its file when it is still
 * closed and leaves it open; the destructor closes both. Adding a printer or storing the
 * configuration leaves the new values in the buffer, whereas reading the stored selection puts the
 * configuration buffer back, so a test can compare memory with the file.
 */
#include "setup/printers_fixture.h"

#include "data/records/invcfg.h"
#include "data/records/prncfg.h"
#include "data/working_storage.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/screen.h"
#include "platform/runtime/values/strings.h"

namespace inv::test {

namespace {
void open(rt::RecordFile& f) {
  if (!f.is_open()) f.open_or_create();
}
}  // namespace

Printers::Printers() {
  data::G.ACTION = 0;
  data::INC = data::InvcfgRecord{};
  data::INC.FILID = 1;
  data::INC.COLRNAME = "STANDARD";
}

Printers::~Printers() {
  data::file::PRNCFG.close();
  data::file::invcfg.close();
  data::INC = data::InvcfgRecord{};
}

void Printers::add_printer(const std::string& name, int id, const std::string& setup, const std::string& condense,
                           const std::string& finish) {
  open(data::file::PRNCFG);
  data::file::PRNCFG.clear();
  data::PRN.PRINTER = name;
  data::PRN.PRNID = id;
  data::PRN.SETUP = setup;
  data::PRN.CONDENSE = condense;
  data::PRN.FINISHUP = finish;
  data::file::PRNCFG.add();
  ASSERT_EQ(data::file::PRNCFG.error(), 0);
}

void Printers::store_configuration(int selected) {
  open(data::file::invcfg);
  data::INC.PRNID = selected;
  data::file::invcfg.get(1);
  if (data::file::invcfg.error() == 0) {
    // The get has just filled the buffer from the file, so the selection is set again; without
    // this the put would write the old one back.
    data::INC.PRNID = selected;
    data::file::invcfg.put();
  } else {
    data::file::invcfg.add();
  }
  ASSERT_EQ(data::file::invcfg.error(), 0);
}

std::vector<StoredPrinter> Printers::stored_printers() {
  open(data::file::PRNCFG);
  std::vector<StoredPrinter> out;
  rt::RecordFile& f = data::file::PRNCFG;
  f.set_start(data::PrncfgRecord::KPRINTER);
  for (f.next(); f.error() == 0; f.next())
    out.push_back({data::PRN.PRINTER.clip(), data::PRN.PRNID, data::PRN.SETUP.clip(), data::PRN.CONDENSE.clip(),
                   data::PRN.FINISHUP.clip()});
  return out;
}

int Printers::stored_selection() {
  open(data::file::invcfg);
  // The get below reads into the buffer the program itself works with, so that is kept and put
  // back. A result of -1 means record 1 could not be read, as distinct from 0, no printer
  // selected.
  const data::InvcfgRecord in_memory = data::INC;
  data::file::invcfg.get(1);
  const int id = data::file::invcfg.error() == 0 ? data::INC.PRNID : -1;
  data::INC = in_memory;
  return id;
}

std::string Printers::listed(int n) { return rt::clip(Headless::text(LIST_ROW + n - 1, NAME_COL, 20)); }

bool Printers::marked(int n) { return rt::screen().at(LIST_ROW + n - 1, MARK_COL).ch == U'√'; }

void Printers::clear_field(Script& script) {
  script.key(keys::HOME);
  for (int i = 0; i < 80; ++i) script.key(keys::DEL);
}

}  // namespace inv::test
