#include "reports/routing/delivery.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/runtime/os/dos.h"
#include "platform/runtime/values/cp437.h"
#include "reports/routing/pdf.h"
#include "reports/routing/report_text.h"
#include "reports/routing/whole_file.h"

namespace inv::reports {

namespace {

constexpr std::size_t MAX_OUTPUT_LINES = 8;

std::string reason(int error) { return std::strerror(error); }
std::string shown(const std::string& utf8) { return rt::utf8_to_cp437(utf8); }

// What a program wrote, fit for a message box: its last lines, without
// control characters.
std::string output_lines(const std::string& utf8) {
  std::string text;
  for (char c : shown(utf8))
    if (c == '\n' || static_cast<uint8_t>(c) >= ' ') text += c;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  std::size_t start = text.size(), lines = 0;
  while (start > 0 && lines < MAX_OUTPUT_LINES) {
    start = text.rfind('\n', start - 1);
    ++lines;
    if (start == std::string::npos) {
      start = 0;
      break;
    }
  }
  if (start > 0) ++start;
  return text.substr(start);
}

Delivery failed(std::string message) { return Delivery{false, std::move(message)}; }

Delivery to_command(const std::string& port, const Destination& d, std::string_view bytes) {
  const std::string program = shown(destination_summary(d));
  const rt::PipedRun run = rt::run_with_input(d.argv, rt::cp437_to_utf8(bytes), COMMAND_TIME_LIMIT_MS);
  if (!run.started) return failed(port + ": " + program + " cannot be started: " + reason(run.start_error) + ".");
  if (run.timed_out)
    return failed(port + ": " + program + " did not finish within " + std::to_string(COMMAND_TIME_LIMIT_MS / 1000) +
                  " seconds and was stopped.");
  if (run.status == 0) return {};
  std::string message = port + ": " + program + " ended with exit status " + std::to_string(run.status) + ".";
  const std::string said = output_lines(run.output);
  if (!said.empty()) message += "\n" + said;
  return failed(message);
}

Delivery to_device(const std::string& port, const Destination& d, std::string_view bytes) {
  const std::string device = shown(d.path);
  // Not blocking: a serial port waits for no carrier, and a printer that
  // takes nothing cannot hold the program.
  const int fd = ::open(d.path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(port + ": the device " + device + " cannot be opened: " + reason(errno) + ".");
  Delivery result;
  while (!bytes.empty() && result.ok) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      result = failed(port + ": writing to " + device + " failed: " + reason(errno) + ".");
      break;
    }
    struct pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, DEVICE_STALL_LIMIT_MS) == 0)
      result = failed(port + ": " + device + " took nothing for " + std::to_string(DEVICE_STALL_LIMIT_MS / 1000) +
                      " seconds. Is the printer on and ready?");
  }
  if (::close(fd) != 0 && result.ok) result = failed(port + ": writing to " + device + " failed: " + reason(errno) + ".");
  return result;
}

}  // namespace

Delivery send_to_port(std::string_view port_name, const Destination& d, std::string_view bytes) {
  const std::string port(port_name);
  switch (d.kind) {
    case Destination::Kind::Command:
      return to_command(port, d, bytes);
    case Destination::Kind::Device:
      return to_device(port, d, bytes);
    case Destination::Kind::None:
      break;
  }
  std::string message = port + " is not set up";
  if (!d.problem.empty()) message += ": in " + std::string(PORTS_FILE) + ", " + shown(d.problem);
  return failed(message + ". Give it a destination in the file " + PORTS_FILE + " (F1 tells how).");
}

Delivery write_disk_copy(const DiskTarget& target, std::string_view bytes) {
  std::string content;
  if (target.pdf) {
    Pdf pdf = make_pdf(read_report_text(bytes), target.name);
    if (!pdf.error.empty()) return failed("The PDF " + target.name + " cannot be made: " + pdf.error + ".");
    content = std::move(pdf.bytes);
  } else {
    content = rt::cp437_to_utf8(bytes);
  }
  const int error = write_whole_file(target.path, content, Access::Everyone, Existing::Replace);
  if (error) return failed("The file " + target.name + " cannot be created: " + reason(error) + ".");
  return {};
}

}  // namespace inv::reports
