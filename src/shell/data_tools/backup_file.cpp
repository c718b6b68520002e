/*
 * Puts a folder's kept files into one tar archive and takes such an archive apart again, with a
 * manifest as the contract between the two directions. Writing works from a snapshot: each copy is
 * counted and hashed into the manifest, which enters the tar ahead of the folders and files.
 * Reading depends on that order, because every later entry is measured against the manifest while
 * it streams to disk, and the databases are opened only once all files have arrived. Both
 * directions stop at the first problem and return it in the result's error, so a caller must look
 * there before using the manifest.
 */
#include "shell/data_tools/backup_file.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "data/databases.h"
#include "platform/runtime/os/dos.h"
#include "platform/runtime/os/new_files.h"
#include "platform/runtime/records/record_file.h"
#include "platform/runtime/records/whole_database.h"
#include "shell/data_tools/kept_files.h"
#include "platform/archive/sha256.h"
#include "shell/data_tools/snapshot.h"
#include "platform/archive/tar_archive.h"
#include "shell/data_tools/tool_args.h"
#include "shell/version.h"

namespace inv::shell {

namespace fs = std::filesystem;

namespace {

// The manifest is gathered in memory as one string, so its size is bounded before reading: 1048576
// bytes still pass, one more is refused.
constexpr uint64_t MANIFEST_LIMIT = 1 << 20;

// Compares the whole map, so a table that only one side has counts as a mismatch just like a
// differing number.
std::string rows_problem(const ManifestFile& listed, const fs::path& file) {
  rt::Failure f;
  std::map<std::string, int64_t> rows = rt::table_rows(file.string(), f);
  if (f.code) return f.detail;
  if (rows != listed.rows) return "its records do not match the manifest's counts";
  return {};
}

}  // namespace

BackupResult write_backup(const fs::path& root, const fs::path& target, archive::Compression compression) {
  BackupResult result;
  std::error_code ec;
  if (!data::holds_inventory(root)) {
    result.error = "there is nothing to back up: " + fs::weakly_canonical(fs::absolute(root), ec).string() +
                   " holds no inventory";
    return result;
  }
  // Counts, digests and archived bytes all come from these copies, never from the live files, so
  // they agree with each other. The snapshot must outlive tar.finish().
  TempSnapshot staging(root, "inv-backup-");
  if (!staging.error().empty()) {
    result.error = staging.error();
    return result;
  }
  const Snapshot& snap = staging.snapshot();
  std::vector<ManifestFile> files;
  for (const KeptFile& copy : snap.files) {
    ManifestFile& file = files.emplace_back();
    file.name = copy.name;
    if (copy.database) {
      rt::Failure f;
      file.rows = rt::table_rows(copy.path.string(), f);
      if (f.code != 0) {
        result.error = copy.name + ": " + without_folder(f.detail.empty() ? rt::error_text(f.code) : f.detail, snap.root);
        return result;
      }
    }
    if (!file_digest(copy.path, file.size, file.sha256)) {
      result.error = copy.name + ": the copy cannot be read";
      return result;
    }
  }
  Manifest& m = result.manifest;
  m.program = "inv " + std::string(VERSION);
  m.taken = utc_iso_time();
  m.files = std::move(files);

  std::time_t now = std::time(nullptr);
  // Appends to the name instead of adding a folder level: a.tar with process 42 becomes
  // a.tar.partial-42. Being in the target's folder, it can be renamed without crossing file
  // systems.
  fs::path partial = target;
  partial += ".partial-" + std::to_string(::getpid());
  archive::TarWriter tar(partial, compression);
  tar.file(std::string(MANIFEST_NAME), manifest_text(m), now);
  std::set<std::string> folders;
  for (const ManifestFile& f : m.files) {
    // Each leading folder is entered once: DATA/shared.db and DATA/SET00001.db give a single DATA.
    // A name without a slash needs none.
    std::size_t slash = f.name.find('/');
    if (slash != std::string::npos && folders.insert(f.name.substr(0, slash)).second)
      tar.folder(f.name.substr(0, slash), now);
  }
  for (const ManifestFile& f : m.files) tar.file_from(f.name, snap.root / f.name, now);
  if (!tar.finish()) {
    result.error = tar.error();
    fs::remove(partial, ec);
    return result;
  }
  fs::rename(partial, target, ec);
  if (ec) {
    // The message is built first, because remove() puts its own outcome into the same ec.
    result.error = target.string() + ": " + ec.message();
    fs::remove(partial, ec);
    return result;
  }
  sync_to_disk(target.parent_path().empty() ? fs::path(".") : target.parent_path());
  return result;
}

// On failure the files already unpacked stay in `into`; the caller has to discard them.
BackupResult unpack_backup(const fs::path& archive, const fs::path& into) {
  BackupResult result;
  auto fail = [&](std::string why) {
    result.error = without_folder(std::move(why), into);
    return result;
  };
  inv::archive::TarReader tar(archive);
  inv::archive::TarEntry entry;
  if (!tar.next(entry)) return fail(tar.error().empty() ? "the archive is empty" : tar.error());
  if (entry.name != MANIFEST_NAME || entry.type != '0' || entry.size > MANIFEST_LIMIT)
    return fail("the archive is not a backup of inv: it does not begin with its manifest");
  std::string text;
  if (!tar.read_data([&](std::string_view piece) {
        text.append(piece);
        return true;
      }))
    return fail(tar.error());
  std::string why;
  Manifest& m = result.manifest;
  if (!parse_manifest(text, m, &why)) return fail(why);

  std::set<std::string> seen;
  // next() returns false at the end and on an error alike, hence the look at tar.error() after the
  // loop.
  while (tar.next(entry)) {
    if (entry.type == '5') {
      std::string folder = entry.name.substr(0, entry.name.size() - (entry.name.ends_with("/") ? 1 : 0));
      if (std::find(kept_folders().begin(), kept_folders().end(), folder) == kept_folders().end())
        return fail("the archive holds a folder inv does not keep: " + entry.name);
      continue;
    }
    const ManifestFile* listed = m.find(entry.name);
    if (!listed) return fail("the archive holds a file its manifest does not name: " + entry.name);
    if (!seen.insert(entry.name).second) return fail("the archive holds " + entry.name + " twice");
    if (entry.size != listed->size) return fail(entry.name + " in the archive is damaged (its size is wrong)");
    fs::path out_path = into / entry.name;
    if (int e = rt::make_private_folders(out_path.parent_path()); e != 0)
      return fail(entry.name + " cannot be written here: " + rt::dos_error_text(e));
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    std::error_code ec;
    fs::permissions(out_path, fs::perms::owner_read | fs::perms::owner_write, ec);
    archive::Sha256 sha;
    // Hashing and writing share one pass. A file that did not open skips the reading, and a failed
    // write ends it early.
    bool ok = out && tar.read_data([&](std::string_view piece) {
      sha.add(piece);
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      return static_cast<bool>(out);
    });
    out.close();
    // The archive's own error comes first, since it also leaves ok false and would otherwise be
    // reported as a full disk.
    if (!tar.error().empty()) return fail(tar.error());
    if (!ok || !out || !sync_to_disk(out_path)) return fail(entry.name + " cannot be written here (is the disk full?)");
    if (sha.hex() != listed->sha256) return fail(entry.name + " in the archive is damaged (its checksum does not match)");
  }
  if (!tar.error().empty()) return fail(tar.error());
  for (const ManifestFile& f : m.files)
    if (!seen.count(f.name)) return fail("the archive lacks " + f.name + ", which its manifest names");
  for (const ManifestFile& f : m.files) {
    bool database = false;
    kept_name(f.name, &database);
    if (!database) continue;
    std::vector<std::string> problems = rt::database_problems((into / f.name).string());
    if (!problems.empty()) return fail(f.name + " in the archive is damaged: " + problems.front());
    if (std::string p = rows_problem(f, into / f.name); !p.empty()) return fail(f.name + " in the archive: " + p);
  }
  return result;
}

}  // namespace inv::shell
