#pragma once
// The manifest at the head of a backup: what the archive holds, with each
// file's size and SHA-256 and each database table's number of records, and
// a checksum of the manifest itself on its last line.
//
//   inv backup 1
//   program inv 1.0
//   taken 2026-12-21T10:15:00Z
//   file DATA/SET00001.db 40960 9f86d0...
//   rows DATA/SET00001.db INVEN 12
//   end 3a7bd3...
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace inv::shell {

inline constexpr std::string_view MANIFEST_NAME = "MANIFEST";

struct ManifestFile {
  std::string name;
  uint64_t size = 0;
  std::string sha256;
  std::map<std::string, int64_t> rows;  // databases: records per table
};

struct Manifest {
  std::string program;  // "inv 1.0"
  std::string taken;    // UTC, ISO 8601
  std::vector<ManifestFile> files;
  const ManifestFile* find(std::string_view name) const;
  ManifestFile* find(std::string_view name);
};

std::string manifest_text(const Manifest& m);
// False with a reason when the text is not a whole, undamaged manifest.
bool parse_manifest(std::string_view text, Manifest& m, std::string* error);

}  // namespace inv::shell
