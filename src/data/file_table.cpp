/*
 * Lists the program's record files by number and passes the chosen ones, in table order, to the
 * kit's file manager. The table is built on the first call and holds pointers to the shared files,
 * not copies. The kit's help context is switched for the length of such a pass.
 */
#include "data/file_table.h"

#include "data/records/records.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help.h"
#include "platform/kit/help_context.h"

namespace inv::data {

const std::array<FileTableEntry, 14>& file_table() {
  static const std::array<FileTableEntry, 14> table{{
      {1, "INVEN", &file::INVEN},
      {2, "ROOM", &file::ROOM},
      {3, "TYPES", &file::TYPES},
      {4, "INS", &file::INS},
      {5, "invcfg", &file::invcfg},
      {6, "XMEM", &file::XMEM},
      {7, "PRNCFG", &file::PRNCFG},
      {8, "DATES", &file::DATES},
      {9, "NOTES", &file::NOTES},
      {10, "COMPANY", &file::COMPANY},
      {11, "CLAIMS", &file::CLAIMS},
      {12, "ITEMLIST", &file::ITEMLIST},
      {13, "FIL", &file::FIL},
      {14, "DAD_Help", &kit::help_pages_file()},
  }};
  return table;
}

namespace {

// The help context of the caller comes back however the call ends.
class InternalHelpContext {
 public:
  // The member is initialised before the body runs, so the caller's context is saved before it is
  // overwritten.
  InternalHelpContext() : saved_(kit::help_context()) { kit::help_context() = {"CFM manager", "Internal"}; }
  ~InternalHelpContext() { kit::help_context() = saved_; }
  InternalHelpContext(const InternalHelpContext&) = delete;
  InternalHelpContext& operator=(const InternalHelpContext&) = delete;

 private:
  kit::HelpContext saved_;
};

}  // namespace

void C_FILMGR(int operation, int file_number) {
  // Must stay a named local: a temporary would end here and restore the context before the loop.
  InternalHelpContext context;
  for (const auto& entry : file_table())
    if (file_number == 0 || file_number == entry.number)
      kit::CFM_FILE(*entry.file, entry.label, operation, entry.number);
}

}  // namespace inv::data
