#pragma once
// Sending one copy of a work file or document where the user asked: to a
// port's command or device, or into a disk file. The bytes are the file's own
// (code page 437 with printer codes): a command and a disk file get UTF-8 text
// (bytes 128-255 converted, control bytes kept), a device the bytes unchanged,
// a disk file named ".pdf" a PDF.
#include <string>
#include <string_view>

#include "reports/routing/disk_target.h"
#include "reports/routing/ports.h"

namespace inv::reports {

struct Delivery {
  bool ok = true;
  std::string message;  // why it failed, code page 437
};

// How long a command may take for one copy, and a device may take no data.
constexpr int COMMAND_TIME_LIMIT_MS = 120 * 1000;
constexpr int DEVICE_STALL_LIMIT_MS = 30 * 1000;

Delivery send_to_port(std::string_view port, const Destination& d, std::string_view bytes);
// The target must not be refused (see disk_target).
Delivery write_disk_copy(const DiskTarget& target, std::string_view bytes);

}  // namespace inv::reports
