/*
 * Pulls objects one by one out of a byte source with a small hand-written parser. next() steps
 * through the states Start, InArray and Done and calls expect, read_string and read_scalar, which
 * take their bytes through peek and get from one refilled block. Failures go through fail, which
 * keeps the first problem and sets Failed, so later calls return Fatal without reading. A caller
 * loops while next() returns Object, then looks at problem() if it ended with Fatal.
 */
#include "import/json_reader.h"

#include <cctype>
#include <cstdint>

#include "import/report_text.h"
#include "import/utf8.h"

namespace inv::importing {

namespace {

constexpr std::size_t BLOCK = 256 * 1024;

// Expects a code point up to U+10FFFF that is no surrogate; read_string rules the others out.
// U+20AC takes the third branch: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
void append_utf8(std::string& out, uint32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

JsonReader::JsonReader(std::unique_ptr<ByteSource> source, CsvLimits limits)
    : source_(std::move(source)), limits_(limits), buffer_(BLOCK) {}

JsonReader JsonReader::from_file(const std::string& path, CsvLimits limits) {
  return JsonReader(file_source(path), limits);
}

JsonReader JsonReader::from_text(std::string text, CsvLimits limits) {
  return JsonReader(text_source(std::move(text)), limits);
}

// Gives the next byte as 0 to 255 without taking it, or -1 at the end; the cast keeps byte 0xFF
// from reading as -1. A read of zero bytes ends the input for good.
int JsonReader::peek() {
  if (at_ == end_) {
    if (input_done_) return -1;
    end_ = source_->read(buffer_.data(), buffer_.size());
    at_ = 0;
    input_done_ = end_ == 0;
    if (end_ == 0) return -1;
  }
  return static_cast<unsigned char>(buffer_[at_]);
}

// The one place that takes a byte, so the line number and the object's byte count stay in step
// with the input.
int JsonReader::get() {
  const int c = peek();
  if (c < 0) return c;
  ++at_;
  ++object_bytes_;
  if (c == '\n') ++line_;
  return c;
}

void JsonReader::skip_blanks() {
  for (int c = peek(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peek()) get();
}

bool JsonReader::fail(std::string reason) {
  // An inner reader's reason is more exact than one its caller adds afterwards, so the first
  // stays.
  if (state_ != State::Failed) problem_ = {line_, std::move(reason)};
  state_ = State::Failed;
  return false;
}

bool JsonReader::expect(char c, const char* what) {
  skip_blanks();
  if (peek() == c) {
    get();
    return true;
  }
  // The source's own error, when it has one, explains the missing bytes better than an early end.
  if (peek() < 0) return fail(source_->error().empty() ? std::string("the file ends before ") + what : source_->error());
  return fail(std::string("expected ") + what);
}

bool JsonReader::read_hex4(uint32_t& out) {
  out = 0;
  for (int i = 0; i < 4; ++i) {
    const int c = get();
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return fail("a \\u escape needs four hexadecimal digits");
    out = out * 16 + static_cast<uint32_t>(d);
  }
  return true;
}

// After the opening quote.
bool JsonReader::read_string(std::string& out) {
  out.clear();
  for (;;) {
    // Tested before each byte, the closing quote included, so a string of exactly max_field_bytes
    // passes and a longer one is refused before it grows further.
    if (out.size() > limits_.max_field_bytes)
      return fail("a value is longer than " + grouped(limits_.max_field_bytes) + " bytes");
    const int c = get();
    if (c < 0) return fail("a string that is never closed");
    if (c == '"') break;
    if (c == 0) return fail("a NUL byte: is this a text file?");
    if (c < 0x20) return fail("a control character inside a string (written as \\n, \\t or \\u....)");
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    const int e = get();
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t u = 0;
        if (!read_hex4(u)) return false;
        if (u >= 0xDC00 && u <= 0xDFFF) return fail("a \\u escape of half a character");
        // A high half needs its low half right behind it; the tests run left to right and stop at
        // the first miss. D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF) {
          uint32_t low = 0;
          if (get() != '\\' || get() != 'u' || !read_hex4(low) || low < 0xDC00 || low > 0xDFFF)
            return fail("a \\u escape of half a character");
          u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        }
        if (u == 0) return fail("a NUL character (\\u0000) in a string");
        append_utf8(out, u);
        break;
      }
      default: return fail("an unknown escape in a string");
    }
  }
  // Raw bytes were copied as they came, so the encoding is checked once here, on the whole string.
  if (invalid_utf8_at(out) != VALID_UTF8) return fail("invalid UTF-8: save the file as UTF-8");
  return true;
}

bool JsonReader::read_scalar(std::optional<std::string>& out) {
  skip_blanks();
  const int c = peek();
  if (c == '"') {
    get();
    std::string s;
    if (!read_string(s)) return false;
    out = std::move(s);
    return true;
  }
  if (c == '[' || c == '{') return fail("a nested array or object: each record is one object of plain values");
  std::string word;
  // Stops before the comma, brace or blank that ends the word, which is left for next() to read.
  for (int d = peek(); d >= 0 && (std::isalnum(d) || d == '-' || d == '+' || d == '.'); d = peek()) {
    word += static_cast<char>(get());
    if (word.size() > 64) return fail("a value that is no JSON value");
  }
  if (word == "null") {
    out.reset();
    return true;
  }
  if (word == "true" || word == "false") {
    out = word;
    return true;
  }
  // A number as JSON writes one.
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t from = i;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i;
    return i > from;
  };
  if (i < word.size() && word[i] == '-') ++i;
  bool ok = digits();
  if (ok && i < word.size() && word[i] == '.') {
    ++i;
    ok = digits();
  }
  if (ok && i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    ok = digits();
  }
  // Leftover characters, as in 1.5x, leave i short of the end; a dot or an exponent without digits
  // clears ok.
  if (!ok || i != word.size()) return fail(word.empty() ? "expected a value" : "\"" + word + "\" is no JSON value");
  out = std::move(word);
  return true;
}

JsonRead JsonReader::next(JsonObject& object) {
  if (state_ == State::Failed) return JsonRead::Fatal;
  if (state_ == State::Done) return JsonRead::End;
  if (state_ == State::Start) {
    skip_blanks();
    // Skipping blanks has made the first read, so an error from it shows here and not as a syntax
    // problem.
    if (!source_->error().empty()) return fail(source_->error()), JsonRead::Fatal;
    // A byte order mark, as some programs write one.
    if (peek() == 0xEF) {
      get();
      if (get() != 0xBB || get() != 0xBF) return fail("expected an array of objects"), JsonRead::Fatal;
    }
    if (!expect('[', "an array of objects")) return JsonRead::Fatal;
    skip_blanks();
    if (peek() == ']') {
      get();
      state_ = State::Done;
    } else {
      // The first object has no comma before it, so it is read straight on below.
      state_ = State::InArray;
    }
  } else {
    // After an object: a comma and the next, or the end of the array.
    skip_blanks();
    const int c = get();
    if (c == ']') {
      state_ = State::Done;
    } else if (c != ',') {
      return fail(c < 0 ? "the file ends inside the array" : "expected a comma or the end of the array"),
             JsonRead::Fatal;
    }
  }
  // Reached by an empty array and by the closing bracket after an object alike.
  if (state_ == State::Done) {
    skip_blanks();
    if (peek() >= 0) return fail("more after the array: a file holds one array"), JsonRead::Fatal;
    return JsonRead::End;
  }
  skip_blanks();
  object.line = line_;
  object.members.clear();
  // Reset after the blanks between objects, so only the object's own bytes count towards
  // max_record_bytes.
  object_bytes_ = 0;
  if (!expect('{', "an object")) return JsonRead::Fatal;
  skip_blanks();
  if (peek() == '}') {
    get();
    return JsonRead::Object;
  }
  for (;;) {
    // Reached only when another member is due, so an object of exactly max_columns members passes.
    // A comma before the closing brace fails at the quote expected next.
    if (object.members.size() >= limits_.max_columns)
      return fail("an object of more than " + grouped(limits_.max_columns) + " members"), JsonRead::Fatal;
    std::string name;
    if (!expect('"', "a member's name in quotes") || !read_string(name)) return JsonRead::Fatal;
    std::optional<std::string> value;
    if (!expect(':', "a colon after the member's name") || !read_scalar(value)) return JsonRead::Fatal;
    if (object_bytes_ > limits_.max_record_bytes)
      return fail("an object longer than " + grouped(limits_.max_record_bytes) + " bytes"), JsonRead::Fatal;
    object.members.emplace_back(std::move(name), std::move(value));
    skip_blanks();
    const int c = get();
    if (c == '}') return JsonRead::Object;
    if (c != ',') return fail(c < 0 ? "the file ends inside an object" : "expected a comma or the end of the object"),
                         JsonRead::Fatal;
  }
}

}  // namespace inv::importing
