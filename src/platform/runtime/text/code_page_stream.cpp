#include "platform/runtime/text/code_page_stream.h"

namespace inv::rt::text {

namespace {

bool ascii_byte(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The last offset with ASCII on both sides other than CR LF: a grapheme
// boundary whatever follows (graphemes.cpp). 0 when there is none.
std::size_t last_sure_boundary(std::string_view s) {
  for (std::size_t at = s.size(); at-- > 1;)
    if (ascii_byte(s[at - 1]) && ascii_byte(s[at]) && !(s[at - 1] == '\r' && s[at] == '\n')) return at;
  return 0;
}

}  // namespace

std::string CodePageStream::feed(std::string_view block) {
  pending_ += block;
  std::string out;
  const std::size_t cut = last_sure_boundary(pending_);
  if (cut == 0) return out;
  page_.encode_into(out, std::string_view(pending_).substr(0, cut));
  pending_.erase(0, cut);
  return out;
}

std::string CodePageStream::finish() {
  std::string out;
  page_.encode_into(out, pending_);
  pending_.clear();
  return out;
}

}  // namespace inv::rt::text
