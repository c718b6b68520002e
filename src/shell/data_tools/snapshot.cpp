#include "shell/data_tools/snapshot.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/whole_database.h"
#include "shell/data_tools/kept_files.h"
#include "shell/data_tools/sha256.h"

namespace inv::shell {

namespace fs = std::filesystem;

TempFolder::TempFolder(const fs::path& parent, const std::string& prefix) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error_ = "cannot make a folder in " + parent.string() + ": " + std::strerror(errno);
    return;
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

bool sync_to_disk(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool file_digest(const fs::path& path, uint64_t& size, std::string& sha256) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Sha256 sha;
  std::string chunk(1 << 16, '\0');
  size = 0;
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())), in.gcount() > 0) {
    sha.add(std::string_view(chunk.data(), static_cast<std::size_t>(in.gcount())));
    size += static_cast<uint64_t>(in.gcount());
  }
  if (in.bad()) return false;
  sha256 = sha.hex();
  return true;
}

Snapshot take_snapshot(const fs::path& from, const fs::path& to) {
  Snapshot snap;
  snap.root = to;
  for (const KeptFile& kept : kept_files(from)) {
    fs::path target = to / kept.name;
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    fs::permissions(target.parent_path(), fs::perms::owner_all, ec);
    ManifestFile file;
    file.name = kept.name;
    if (kept.database) {
      rt::Failure f = rt::copy_database(kept.path.string(), target.string());
      if (f.code == 0) file.rows = rt::table_rows(target.string(), f);
      if (f.code != 0) {
        snap.error = kept.name + ": " + (f.detail.empty() ? rt::error_text(f.code) : f.detail);
        return snap;
      }
    } else {
      fs::copy_file(kept.path, target, fs::copy_options::overwrite_existing, ec);
      if (!ec) fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, ec);
      if (ec) {
        snap.error = kept.name + ": " + ec.message();
        return snap;
      }
    }
    if (!file_digest(target, file.size, file.sha256)) {
      snap.error = kept.name + ": the copy cannot be read";
      return snap;
    }
    snap.files.push_back(std::move(file));
  }
  return snap;
}

}  // namespace inv::shell
