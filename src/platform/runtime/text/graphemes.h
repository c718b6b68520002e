#pragma once
// Graphemes: what a reader takes for one character ("e" with a combining
// accent, a Hangul syllable of jamo, a flag, an emoji joined with ZWJ and
// skin tones, CR LF). The rules are Unicode's extended grapheme clusters
// (UAX #29) on ICU's character properties; a cursor moves and deletes by
// them. Offsets are byte offsets into UTF-8; an ill-formed part counts as
// one U+FFFD.
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

namespace inv::rt::text {

// The first grapheme boundary after `at`: where the cursor goes on Right,
// the end of what Del removes. s.size() from the last grapheme on.
std::size_t next_grapheme(std::string_view s, std::size_t at);
// The last grapheme boundary before `at`: where the cursor goes on Left,
// the start of what Backspace removes. 0 from the first grapheme.
std::size_t previous_grapheme(std::string_view s, std::size_t at);
// Whether a grapheme begins (or the text ends) at `at`.
bool is_grapheme_boundary(std::string_view s, std::size_t at);
// Every boundary in order: 0, ..., s.size() (just 0 for empty text).
std::vector<std::size_t> grapheme_boundaries(std::string_view s);
std::size_t grapheme_count(std::string_view s);

// The end of the grapheme that begins at `start`, which must be a boundary.
std::size_t grapheme_end(std::string_view s, std::size_t start);

// The graphemes of a text in order, as views into it:
//   for (std::string_view g : Graphemes(s)) ...
class Graphemes {
 public:
  explicit Graphemes(std::string_view s) : s_(s) {}

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;

    iterator() = default;
    iterator(std::string_view s, std::size_t at) : s_(s), at_(at), end_(at < s.size() ? grapheme_end(s, at) : at) {}
    std::string_view operator*() const { return s_.substr(at_, end_ - at_); }
    std::size_t offset() const { return at_; }
    iterator& operator++() {
      at_ = end_;
      if (at_ < s_.size()) end_ = grapheme_end(s_, at_);
      return *this;
    }
    iterator operator++(int) {
      iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const iterator& o) const { return at_ == o.at_; }

   private:
    std::string_view s_;
    std::size_t at_ = 0, end_ = 0;
  };

  iterator begin() const { return iterator(s_, 0); }
  iterator end() const { return iterator(s_, s_.size()); }

 private:
  std::string_view s_;
};

}  // namespace inv::rt::text
