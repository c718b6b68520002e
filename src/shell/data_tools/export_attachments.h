#pragma once
// An export's attached files: each written as the file it was (its bytes
// checked against its SHA-256) under attachments/ of the export, in a folder
// of its owner ("attachments/INVEN-12/3-front.jpg"), with an index of them
// all, attachments/ATTACH.csv or .json: the file's path in the export, then
// every field of its link (owner file, owner id, name, caption, SHA-256,
// kind, size, ...).
#include <cstddef>
#include <filesystem>
#include <string>

namespace inv::shell {

struct ExportedAttachments {
  std::size_t files = 0;
  std::string error;  // why the export failed; empty when all went well
};

// database: the set's database file; target: the export's folder.
ExportedAttachments export_attachments(const std::filesystem::path& database, const std::filesystem::path& target,
                                       bool json);

}  // namespace inv::shell
