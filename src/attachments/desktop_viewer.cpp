#include "attachments/desktop_viewer.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "attachments/content.h"
#include "platform/media/kind.h"
#include "platform/media/runnable.h"
#include "platform/runtime/os/detached.h"
#include "platform/runtime/os/new_files.h"
#include "platform/runtime/os/dos.h"

namespace inv::attachments {

namespace {

namespace fs = std::filesystem;

constexpr const char* OPENER = "xdg-open";

// The folder of this run's copies, made on first use and removed with
// everything in it when the program ends.
class CopiesFolder {
 public:
  ~CopiesFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& get() {
    if (path_.empty()) {
      const char* runtime = std::getenv("XDG_RUNTIME_DIR");
      const char* temp = std::getenv("TMPDIR");
      const fs::path base = runtime && *runtime ? runtime : temp && *temp ? temp : "/tmp";
      std::string pattern = (base / "inv-open-XXXXXX").string();
      if (::mkdtemp(pattern.data())) path_ = pattern;  // mkdtemp makes it 0700
    }
    return path_;
  }

 private:
  fs::path path_;
};

CopiesFolder& copies() {
  static CopiesFolder folder;
  return folder;
}

// The name a copy gets: the file's own, made safe as one name of a path.
std::string copy_name(const data::AttachRecord& link) {
  std::string name = link.NAME.clip();
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  if (name.empty() || name == "." || name == "..") name = "attachment";
  return name;
}

bool desktop_reachable() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

}  // namespace

std::string open_with_desktop(const data::AttachRecord& link) {
  std::vector<uint8_t> bytes;
  if (std::string why = content_bytes(link, bytes); !why.empty()) return why;
  const std::span<const uint8_t> head(bytes.data(), std::min(bytes.size(), media::HEAD_BYTES));
  if (media::Runnable why = media::could_run({link.NAME.clip(), head, 0}); why != media::Runnable::No)
    return media::could_run_text(why);
  if (!desktop_reachable() || !rt::on_path(OPENER))
    return "No desktop viewer can be reached from here: save the file with Save as (Alt+S) instead.";
  const fs::path& folder = copies().get();
  if (folder.empty()) return "A private folder for the copy cannot be made: " + std::string(std::strerror(errno));
  // Each attachment in a folder of its own: two of one name never meet.
  const fs::path copy = folder / std::to_string(link.ATTID) / copy_name(link);
  if (int e = rt::write_private_file(
          copy, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    return "The copy for the viewer cannot be written: " + rt::dos_error_text(e);
  }
  if (int e = rt::start_detached({OPENER, copy.string()}))
    return std::string("The desktop's viewer cannot be started: ") + std::strerror(e);
  return {};
}

}  // namespace inv::attachments
