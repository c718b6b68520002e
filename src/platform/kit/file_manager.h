#pragma once
// The file manager: the record files each procedure needs, opened once
// however many procedures ask, closed with the procedure that opened them.
#include <string>
#include <vector>

#include "platform/runtime/records/record_file.h"

namespace inv::kit {

// A handle per procedure; a file opened once however many procedures ask;
// CFM_EXIT closes what a handle opened; CFM_SAVE and CFM_REOPEN close every
// open file around a child program and bring each back to its position.
int CFM_INIT(const std::string& procedure);
// Opens the file unless it is open (creating it when missing where its layout
// says so). A failure goes to WARNFS.
void CFM_CHECK(rt::RecordFile& file, const std::string& logical_name, int handle, const std::string& procedure);
void CFM_EXIT(const std::string& procedure, int handle);
void CFM_SAVE();
void CFM_REOPEN();
// The service's operation on one file of the table (C_FILMGR calls it):
// 0 make known, 1 reopen at the remembered position, 2 remember position and
// count, 3 close, 4 deliver the disk name.
std::string CFM_FILE(rt::RecordFile& file, const std::string& label, int operation, int file_number);
// The files the service knows, by number (for the F8 monitor).
struct KnownFile {
  int number;
  std::string label;
  rt::RecordFile* file;
};
const std::vector<KnownFile>& known_files();

}  // namespace inv::kit
