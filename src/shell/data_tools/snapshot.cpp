/*
 * Copies a working directory's kept files into another folder, stopping at the first that fails,
 * with helpers for private folders, messages, flushing and digests. TempSnapshot makes its folder
 * first and then copies into it, so one error text covers both steps. Databases take another route
 * than plain files, and a database on the server another one again.
 */
#include "shell/data_tools/snapshot.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/new_files.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/server_choice.h"
#include "platform/runtime/records/whole_database.h"
#include "data/database_copy.h"
#include "platform/archive/sha256.h"

namespace inv::shell {

namespace fs = std::filesystem;

namespace {

fs::path temporary_folder() {
  std::error_code ec;
  return fs::temp_directory_path(ec);
}

}  // namespace

TempFolder::TempFolder(const fs::path& parent, const std::string& prefix) {
  // mkdtemp writes the chosen name over the six X's, so path_ is taken from the pattern only after
  // it succeeds; on failure path_ stays empty and the destructor removes nothing.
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

std::string without_folder(std::string text, const fs::path& folder) {
  std::error_code ec;
  // A message may hold the name as given or its absolute form, so both are cut. The slash added at
  // the end keeps a longer name intact: cutting /tmp/a/ leaves /tmp/ab/x alone.
  for (fs::path name : {folder, fs::absolute(folder, ec)}) {
    const std::string cut = (name / "").string();
    for (std::size_t at; !cut.empty() && (at = text.find(cut)) != std::string::npos;) text.erase(at, cut.size());
  }
  return text;
}

bool sync_to_disk(const fs::path& path) {
  // Read access is enough for fsync and lets a folder be opened as well as a file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool file_digest(const fs::path& path, uint64_t& size, std::string& sha256) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  archive::Sha256 sha;
  std::string chunk(1 << 16, '\0');
  size = 0;
  // The last short read sets the fail state yet still delivers bytes, so the loop goes by gcount:
  // 70000 bytes come as 65536, then 4464, then 0.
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
    if (int e = rt::make_private_folders(target.parent_path()); e != 0) {
      snap.error = kept.name + ": " + rt::dos_error_text(e);
      return snap;
    }
    if (kept.database) {
      rt::Failure f = rt::on_server(kept.path.string()) ? data::copy_database_records(kept.path.string(), target.string())
                                                        : rt::copy_database(kept.path.string(), target.string());
      if (f.code != 0) {
        snap.error = kept.name + ": " + without_folder(f.detail.empty() ? rt::error_text(f.code) : f.detail, to);
        return snap;
      }
    } else {
      std::error_code ec;
      fs::copy_file(kept.path, target, fs::copy_options::overwrite_existing, ec);
      // copy_file carries the source's mode over, so the copy is narrowed to its owner here.
      if (!ec) fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, ec);
      if (ec) {
        snap.error = kept.name + ": " + ec.message();
        return snap;
      }
    }
    snap.files.push_back({kept.name, target, kept.database});
  }
  return snap;
}

TempSnapshot::TempSnapshot(const fs::path& from, const std::string& prefix) : folder_(temporary_folder(), prefix) {
  if (folder_.path().empty())
    snapshot_.error = folder_.error();
  else
    snapshot_ = take_snapshot(from, folder_.path());
}

}  // namespace inv::shell
