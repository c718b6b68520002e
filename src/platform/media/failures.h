#pragma once
// The messages of every failure, in plain words, one place for all readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/media/kind.h"
#include "platform/media/result.h"

namespace inv::media {

Failure damaged(Kind kind);
Failure file_too_large(Kind kind, std::size_t bytes, std::size_t most);
Failure too_many_pixels(Kind kind, int64_t width, int64_t height);
Failure needs_too_much_memory(Kind kind);
Failure unsupported(Kind kind, std::string_view what);
Failure password_protected();
Failure no_such_page(int page, int pages);
Failure timed_out(Kind kind);
Failure stopped(Kind kind);
Failure reader_failed(Kind kind);
Failure system_failure(Kind kind, int errno_value);
Failure not_viewable();

}  // namespace inv::media
