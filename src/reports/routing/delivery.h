#pragma once
// Sending one copy of a work file or document where the user asked: to a
// port's command or device, or into a disk file. The bytes are the file's own
// (UTF-8 with printer codes): a command and a disk file get them as they are,
// a device its code page's bytes (code page 437 unless ports.txt names
// another; a UTF-8 device the file's own),
// a disk file named ".pdf" a PDF. The file goes block by block, with its
// progress shown; Esc or Ctrl+C stops it (a command is then ended, a disk
// file left as it was).
#include <string>
#include <string_view>

#include "reports/routing/disk_target.h"
#include "reports/routing/output_blocks.h"
#include "reports/routing/ports.h"

namespace inv::reports {

struct Delivery {
  bool ok = true;
  std::string message;  // why it failed
};

// How long a command may take no input and write nothing, and a device take
// no data, before it is given up.
constexpr int COMMAND_STALL_LIMIT_MS = 120 * 1000;
constexpr int DEVICE_STALL_LIMIT_MS = 30 * 1000;

// what: the first line of the progress box ("Printing copy 1 of 2 on LPT1").
Delivery send_to_port(std::string_view port, const Destination& d, OutputBlocks& file, const std::string& what);
// The target must not be refused (see disk_target).
Delivery write_disk_copy(const DiskTarget& target, OutputBlocks& file);

}  // namespace inv::reports
