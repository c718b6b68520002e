#pragma once
// The program's file table for the kit's file manager, in number order.
#include <array>
#include <string>

#include "platform/runtime/records/record_file.h"

namespace inv::data {

struct FileTableEntry {
  int number;         // 1..14
  std::string label;  // the label handed to the file manager
  rt::RecordFile* file;
};

const std::array<FileTableEntry, 14>& file_table();

// Applies one file-manager operation (0 make known, 1 reopen at the remembered
// position, 2 remember position and count, 3 close, 4 deliver the disk name)
// to file number file_number, or to every file of the table when it is 0.
// Numbers outside the table are ignored.
void C_FILMGR(int operation, int file_number);

}  // namespace inv::data
