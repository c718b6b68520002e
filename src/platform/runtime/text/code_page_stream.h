#pragma once
// A code page fed a stream of UTF-8 in blocks of any size (a work file read
// piece by piece): each block's text is encoded up to the last place that is
// surely a grapheme boundary, the rest waits for the next block, so no
// character or grapheme cut between blocks is taken for an unmappable one.
#include <string>
#include <string_view>

#include "platform/runtime/text/code_page.h"

namespace inv::rt::text {

class CodePageStream {
 public:
  explicit CodePageStream(CodePage& page) : page_(page) {}
  // The bytes ready after this block.
  std::string feed(std::string_view block);
  // The bytes of what is left at the end of the stream.
  std::string finish();

 private:
  CodePage& page_;
  std::string pending_;
};

}  // namespace inv::rt::text
