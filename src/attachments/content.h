#pragma once
// An attachment's content read back from the database beside it, part by
// part in order, its SHA-256 checked against the one its link names: damaged
// content is said so, never taken for the file.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "data/records/attach.h"

namespace inv::attachments {

// Every part of the link's content in turn to sink, which returns false to
// stop. Empty when the whole content came and its digest is the link's;
// else why not, in plain words. A caller that keeps what sink got keeps it
// only then.
std::string read_content(const data::AttachRecord& link, const std::function<bool(std::span<const uint8_t>)>& sink);

// The whole content in memory (to be shown): empty, or why not.
std::string content_bytes(const data::AttachRecord& link, std::vector<uint8_t>& bytes);

}  // namespace inv::attachments
