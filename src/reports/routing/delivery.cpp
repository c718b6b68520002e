/*
 * Sends a report file to a command, a device or a disk file and turns the outcome into a Delivery
 * with a message for the user. Devices and disk files are fed by each_block, which pushes blocks
 * to a function; a command pulls its blocks through rt::ChildFeed. The OutputBlocks object carries
 * the reading position and any read error, so each route starts from position 0 and checks
 * problem() as well as its own errors. A disk copy is committed only after the last block has gone
 * through.
 */
#include "reports/routing/delivery.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>

#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/child_programs.h"
#include "platform/runtime/text/code_page_stream.h"
#include "platform/runtime/text/utf8.h"
#include "reports/routing/pdf.h"
#include "reports/routing/replacing_file.h"
#include "reports/routing/report_encoding.h"
#include "reports/routing/report_text.h"
#include "reports/routing/route_progress.h"

namespace inv::reports {

namespace {

constexpr std::size_t MAX_OUTPUT_LINES = 8;
constexpr int WAIT_STEP_MS = 100;
constexpr int PROGRESS_NAME_WIDTH = 30;

std::string reason(int error) { return std::strerror(error); }

// A steady clock, so that setting the system time cannot trigger or delay the stall limit.
int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What a program wrote, fit for a message box: its last lines, without
// control characters.
std::string output_lines(const std::string& output) {
  std::string text;
  for (char c : rt::text::repaired(output))
    if (c == '\n' || (static_cast<uint8_t>(c) >= ' ' && c != '\x7f')) text += c;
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

enum class Pass { Done, Stopped, Failed };

// Every block of the file from its start to take, the progress shown; before
// each block but the first the user may stop it.
Pass each_block(OutputBlocks& file, RouteProgress& progress, const std::function<Pass(std::string_view)>& take) {
  file.seek(0);
  for (bool first = true;; first = false) {
    const std::string_view block = file.next();
    // An empty block means either the end of the file or a read error; only problem() tells them
    // apart.
    if (block.empty()) return file.problem().empty() ? Pass::Done : Pass::Failed;
    if (!first && progress.stop_wanted()) return Pass::Stopped;
    if (const Pass p = take(block); p != Pass::Done) return p;
    progress.show(file.done(), file.size());
  }
}

// The file could not be read while the child was being fed: the child goes.
struct ReadFailed {};

Delivery to_command(const std::string& port, const Destination& d, OutputBlocks& file, RouteProgress& progress) {
  const std::string program = destination_summary(d);
  file.seek(0);
  rt::ChildFeed feed;
  feed.next_block = [&]() -> std::string_view {
    const std::string_view block = file.next();
    // A read error also gives an empty block, which the child would take for the end of its input
    // and so print a cut-off report as complete. Throwing leaves run_with_input instead.
    if (!file.problem().empty()) throw ReadFailed{};
    progress.show(file.done(), file.size());
    return block;
  };
  feed.stop = [&] { return progress.stop_wanted(); };
  feed.stall_limit_ms = COMMAND_STALL_LIMIT_MS;
  rt::PipedRun run;
  try {
    run = rt::run_with_input(d.argv, feed);
  } catch (const ReadFailed&) {
    return failed(file.problem());
  }
  // The order matters: the exit status says something about the program only once it is known that
  // it started and was neither stopped nor stalled.
  if (!run.started) return failed(port + ": " + program + " cannot be started: " + reason(run.start_error) + ".");
  if (run.stopped) return failed(port + ": printing was stopped and " + program + " was ended.");
  if (run.stalled)
    return failed(port + ": " + program + " took nothing and said nothing for " +
                  std::to_string(COMMAND_STALL_LIMIT_MS / 1000) + " seconds and was ended.");
  if (run.status == 0) return {};
  std::string message = port + ": " + program + " ended with exit status " + std::to_string(run.status) + ".";
  const std::string said = output_lines(run.output);
  if (!said.empty()) message += "\n" + said;
  return failed(message);
}

Delivery to_device(const std::string& port, const Destination& d, OutputBlocks& file, RouteProgress& progress) {
  const std::string& device = d.path;
  // Not blocking: a serial port waits for no carrier, and a printer that
  // takes nothing cannot hold the program. Appended: a regular file standing
  // in for the device gets every copy in turn.
  const int fd = ::open(d.path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return failed(port + ": the device " + device + " cannot be opened: " + reason(errno) + ".");
  std::string failure;
  // A page other than the file's own (UTF-8) gets the text converted, the
  // printer codes (control bytes) as they are.
  std::optional<rt::text::CodePage> page;
  // The page stays unset when the device takes the file's own bytes, and the blocks then go out
  // unconverted.
  if (!takes_file_bytes(d.encoding)) page = rt::text::CodePage::open(d.encoding);
  std::optional<rt::text::CodePageStream> stream;
  if (page) stream.emplace(*page);
  std::string converted;
  auto write_all = [&](std::string_view bytes) {
    // The time of the last progress, renewed by each write that takes bytes, so the limit applies
    // to a silent stretch and not to the whole job.
    int64_t taken = now_ms();
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      if (n > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(n));
        taken = now_ms();
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      // EAGAIN means the device has no room now; it leads to the wait below, while other errors
      // end the copy.
      if (n < 0 && errno != EAGAIN) {
        failure = port + ": writing to " + device + " failed: " + reason(errno) + ".";
        return Pass::Failed;
      }
      struct pollfd p{fd, POLLOUT, 0};
      // A nonzero result goes back to write, which shows whether there is room or an error. Only a
      // full 100 ms without an event reaches the stop and stall checks, so a device that takes
      // nothing can still be stopped by the user.
      if (::poll(&p, 1, WAIT_STEP_MS) != 0) continue;
      if (progress.stop_wanted()) return Pass::Stopped;
      if (now_ms() - taken >= DEVICE_STALL_LIMIT_MS) {
        failure = port + ": " + device + " took nothing for " + std::to_string(DEVICE_STALL_LIMIT_MS / 1000) +
                  " seconds. Is the printer on and ready?";
        return Pass::Failed;
      }
    }
    return Pass::Done;
  };
  Pass pass = each_block(file, progress, [&](std::string_view bytes) {
    if (!stream) return write_all(bytes);
    converted = stream->feed(bytes);
    return write_all(converted);
  });
  // The converter may still hold the end of the text after the last block, so it is emptied before
  // the device is closed.
  if (pass == Pass::Done && stream) {
    converted = stream->finish();
    pass = write_all(converted);
  }
  // An error may show up only at close, so its code is kept, but a stop or an earlier failure is
  // reported first.
  const int closed = ::close(fd) == 0 ? 0 : errno;
  if (pass == Pass::Stopped) return failed(port + ": printing was stopped.");
  // With no message from write_all, the failure came from reading the file in each_block.
  if (pass == Pass::Failed) return failed(failure.empty() ? file.problem() : failure);
  if (closed) return failed(port + ": writing to " + device + " failed: " + reason(closed) + ".");
  return {};
}

}  // namespace

Delivery send_to_port(std::string_view port_name, const Destination& d, OutputBlocks& file, const std::string& what) {
  const std::string port(port_name);
  // A port that is not set up skips this check, so that the user hears about the missing
  // destination first.
  if (d.kind != Destination::Kind::None && !file.problem().empty()) return failed(file.problem());
  switch (d.kind) {
    case Destination::Kind::Command: {
      RouteProgress progress(what);
      return to_command(port, d, file, progress);
    }
    case Destination::Kind::Device: {
      RouteProgress progress(what);
      return to_device(port, d, file, progress);
    }
    case Destination::Kind::None:
      break;
  }
  std::string message = port + " is not set up";
  if (!d.problem.empty()) message += ": in " + std::string(PORTS_FILE) + ", " + d.problem;
  return failed(message + ". Give it a destination in the file " + PORTS_FILE + " (F1 tells how).");
}

Delivery write_disk_copy(const DiskTarget& target, OutputBlocks& file) {
  if (!file.problem().empty()) return failed(file.problem());
  const std::string cannot = "The file " + target.name + " cannot be created: ";
  ReplacingFile out(target.path);
  if (out.error()) return failed(cannot + reason(out.error()) + ".");
  RouteProgress progress((target.pdf ? "Making the PDF " : "Copying to ") + tail(target.name, PROGRESS_NAME_WIDTH));
  Pass pass;
  std::string pdf_error;
  if (target.pdf) {
    PdfWriter pdf(out.fd(), target.name);
    ReportTextReader text({[&pdf](const std::string& line) { pdf.line(line); }, [&pdf] { pdf.page(); }});
    pass = each_block(file, progress, [&](std::string_view block) {
      text.feed(block);
      // The line and page callbacks return nothing, so a PDF error is picked up here after each
      // block.
      return pdf.failed() ? Pass::Failed : Pass::Done;
    });
    if (pass == Pass::Done) {
      text.finish();
      pdf_error = pdf.finish();
    } else if (pass == Pass::Failed && file.problem().empty()) {
      // Called here for its error text, and only when reading the file was not what failed.
      pdf_error = pdf.finish();
    }
  } else {
    pass = each_block(file, progress, [&](std::string_view block) {
      return out.write(block) ? Pass::Done : Pass::Failed;
    });
  }
  // Returning before the commit is what leaves the target as it was.
  if (pass == Pass::Stopped) return failed("The copy was stopped; nothing was written to " + target.name + ".");
  if (!file.problem().empty()) return failed(file.problem());
  if (!pdf_error.empty()) return failed("The PDF " + target.name + " cannot be made: " + pdf_error + ".");
  // An earlier write error is reported as it stands; commit is tried only when there is none, and
  // its own error gets the same message.
  if (const int error = out.error() ? out.error() : out.commit(true)) return failed(cannot + reason(error) + ".");
  return {};
}

}  // namespace inv::reports
