/*
 * Turns UTF-8 into the bytes of a legacy page and back by one of two routes: a table when the
 * converter is null, an ICU converter otherwise. open() decides the route and sets the converter's
 * callbacks, on which the later calls depend. Encoding normalizes the text, walks it grapheme by
 * grapheme and asks grapheme_bytes() for each that is not a single ASCII byte; an empty answer
 * becomes question marks. Decoding takes the bytes whole, through UTF-16 on the ICU route.
 */
#include "platform/runtime/text/code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <vector>

#include "platform/runtime/text/cells.h"
#include "platform/runtime/text/graphemes.h"
#include "platform/runtime/text/icu_failure.h"
#include "platform/runtime/text/normalization.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/text/cp437.h"

namespace inv::rt::text {

namespace {

Converter open_converter(const std::string& name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name.c_str(), &status);
  if (U_FAILURE(status)) {
    if (c) ucnv_close(c);
    c = nullptr;
  }
  return Converter(c);
}

bool same_page(UConverter* a, UConverter* b) {
  UErrorCode s1 = U_ZERO_ERROR, s2 = U_ZERO_ERROR;
  const char* x = ucnv_getName(a, &s1);
  const char* y = ucnv_getName(b, &s2);
  return U_SUCCESS(s1) && U_SUCCESS(s2) && ucnv_compareNames(x, y) == 0;
}

// One unit per byte is room enough: a character of 1 to 3 bytes gives one unit and one of 4 bytes
// gives two, and the extra unit is for the terminator. A failed conversion gives an empty vector.
std::vector<UChar> utf16(std::string_view utf8) {
  std::vector<UChar> out(utf8.size() + 1);
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(out.data(), icu_size(out.size()), &length, utf8.data(),
                       icu_size(utf8.size()), 0xFFFD, nullptr, &status);
  out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
  return out;
}

// Bytes a page does not define decode as U+FFFD (ICU's own choice for a
// single-byte page would be the control character U+001A).
void replace_undefined(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                       UConverterCallbackReason reason, UErrorCode* status) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  *status = U_ZERO_ERROR;
  const UChar replacement = 0xFFFD;
  ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

// Printable ASCII is itself on the page.
bool keeps_ascii(UConverter* c) {
  std::vector<UChar> ascii;
  for (UChar u = 0x20; u < 0x7F; ++u) ascii.push_back(u);
  char out[256];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(c, out, sizeof out, ascii.data(), icu_size(ascii.size()), &status);
  if (U_FAILURE(status) || n != icu_size(ascii.size())) return false;
  for (int32_t i = 0; i < n; ++i)
    if (out[i] != static_cast<char>(ascii[static_cast<std::size_t>(i)])) return false;
  return true;
}

}  // namespace

// unique_ptr calls this only for a non-null pointer, so a page on the table route closes nothing.
void ConverterCloser::operator()(UConverter* c) const { ucnv_close(c); }

CodePage::CodePage(Converter converter) : converter_(std::move(converter)) {}
CodePage::CodePage(CodePage&&) noexcept = default;
CodePage& CodePage::operator=(CodePage&&) noexcept = default;
CodePage::~CodePage() = default;

std::optional<CodePage> CodePage::open(std::string_view name) {
  if (name.empty()) return std::nullopt;  // ICU would take that for the process's own page
  Converter wanted = open_converter(std::string(name));
  if (!wanted) return std::nullopt;
  if (Converter cp437 = open_converter("cp437"); cp437 && same_page(wanted.get(), cp437.get()))
    return CodePage(nullptr);
  UErrorCode status = U_ZERO_ERROR;
  // With the stop callback an unmappable character makes ucnv_fromUChars fail, which
  // grapheme_bytes() turns into an empty result; ICU's default would write a substitution
  // character and hide it. It is set before keeps_ascii() runs, so that test also fails when a
  // character has no mapping.
  ucnv_setFromUCallBack(wanted.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setToUCallBack(wanted.get(), replace_undefined, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status) || !keeps_ascii(wanted.get())) return std::nullopt;
  return CodePage(std::move(wanted));
}

std::optional<std::string> CodePage::grapheme_bytes(std::string_view g) {
  if (!is_valid(g)) return std::nullopt;
  if (!converter_) {
    std::string out;
    for (std::size_t at = 0; at < g.size();) {
      const Decoded d = text::decode(g, at);
      at += d.length;
      const auto b = d.code_point < 0x80 ? std::optional<uint8_t>(static_cast<uint8_t>(d.code_point))
                                         : cp437_from_unicode(d.code_point);
      if (!b || (d.code_point >= 0x80 && *b < 0x80)) return std::nullopt;
      out.push_back(static_cast<char>(*b));
    }
    return out;
  }
  const std::vector<UChar> units = utf16(g);
  std::string out(static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(
                      icu_size(units.size()), ucnv_getMaxCharSize(converter_.get()))),
                  '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(converter_.get(), out.data(), icu_size(out.size()), units.data(),
                                    icu_size(units.size()), &status);
  if (U_FAILURE(status)) {
    ucnv_resetFromUnicode(converter_.get());
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(n));
  // A lone byte below 0x80 is refused: encode_into() has already passed single ASCII characters,
  // so here it would stand for something else. CR LF, one grapheme of two bytes, is not caught and
  // goes out as it is.
  if (out.size() == 1 && static_cast<unsigned char>(out[0]) < 0x80) return std::nullopt;
  return out;
}

void CodePage::encode_into(std::string& out, std::string_view utf8) {
  // Composing first lets more graphemes find a byte of their own: e followed by U+0301 becomes the
  // single U+00E9, which many pages have.
  const std::string text = nfc(utf8);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = grapheme_end(text, at);
    const std::string_view g = std::string_view(text).substr(at, end - at);
    at = end;
    if (g.size() == 1 && static_cast<unsigned char>(g[0]) < 0x80) {
      out.push_back(g[0]);
    } else if (const auto bytes = grapheme_bytes(g)) {
      out += *bytes;
    } else {
      const int c = grapheme_cells(g);
      // A wide ideograph of 2 cells leaves two marks; a grapheme of 0 cells still leaves one, so
      // its loss shows.
      out.append(static_cast<std::size_t>(c > 0 ? c : 1), '?');
    }
  }
}

std::string CodePage::encode(std::string_view utf8) {
  std::string out;
  encode_into(out, utf8);
  return out;
}

std::string CodePage::decode(std::string_view bytes) {
  if (!converter_) return cp437_to_utf8(bytes);
  std::vector<UChar> units(bytes.size() * 2 + 1);
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = ucnv_toUChars(converter_.get(), units.data(), icu_size(units.size()), bytes.data(),
                            icu_size(bytes.size()), &status);
  // On overflow ICU still returns the full length needed, so the second call gets exactly that
  // plus the terminator.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    units.resize(static_cast<std::size_t>(n) + 1);
    status = U_ZERO_ERROR;
    n = ucnv_toUChars(converter_.get(), units.data(), icu_size(units.size()), bytes.data(),
                      icu_size(bytes.size()), &status);
  }
  // A UTF-16 unit needs at most 3 bytes of UTF-8, and a surrogate pair takes 4 for its two units,
  // so the result fits.
  std::string utf8(static_cast<std::size_t>(n) * 3, '\0');
  int32_t length = 0;
  if (U_SUCCESS(status))
    u_strToUTF8(utf8.data(), icu_size(utf8.size()), &length, units.data(), n, &status);
  check_icu(status, "decoding a code page");
  utf8.resize(static_cast<std::size_t>(length));
  return nfc(utf8);
}

}  // namespace inv::rt::text
