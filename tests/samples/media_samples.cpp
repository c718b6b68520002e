/*
 * Builds test pictures and documents in memory. Patterns are drawn into RGBA images, which
 * libturbojpeg, cairo or the heif-enc program then encode; orientation data is spliced into the
 * finished JPEG or PNG bytes afterwards. Most PDFs are put together as text objects and pass
 * through one function that works out their cross-reference offsets, while the one with a photo is
 * drawn by cairo. The functions share constants but no changing state, so they can be called in
 * any order.
 */
#include "samples/media_samples.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/media/cairo_surface.h"
#include "platform/runtime/os/child_programs.h"
#include "support/harness.h"

namespace inv::media::test {

namespace {

// cairo hands over its output in pieces, in order, and closure is the Bytes they are added to. A
// status other than success would make cairo stop writing.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// PNG's chunk checksum (ISO 3309 CRC-32) over type and data.
uint32_t crc32_of(const uint8_t* data, std::size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // XORed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// The position is not checked, so x and y must lie inside the image. Alpha is set to 255, which
// makes the pixel opaque.
void put_pixel(Image& image, int x, int y, Rgb c) {
  uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * 4;
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
}

}  // namespace

Image quarters(int width, int height) {
  Image image = Image::sized(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // With an odd size the middle column and row go to the right and bottom quarters: a width of
      // 5 gives two columns on the left and three on the right.
      const bool right = x >= width / 2, bottom = y >= height / 2;
      put_pixel(image, x, y, bottom ? (right ? WHITE : BLUE) : (right ? GREEN : RED));
    }
  return image;
}

// Red rises from left to right and green from top to bottom, both from 0 to 255, while blue wraps
// round at 256. The max(1, ...) keeps an image one pixel wide or high from dividing by zero.
Image gradient(int width, int height) {
  Image image = Image::sized(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      put_pixel(image, x, y,
                {static_cast<uint8_t>(x * 255 / std::max(1, width - 1)), static_cast<uint8_t>(y * 255 / std::max(1, height - 1)),
                 static_cast<uint8_t>((x * 7 + y * 3) & 255)});
  return image;
}

Rgb quarter_colour(const Image& image, int quarter) {
  // The centres lie at one and three quarters of each side. Quarter 2 of a 400 x 300 image is read
  // at x = 100, y = 225, far from the edges where JPEG blurs the colours.
  const int x = (quarter % 2 == 0 ? 1 : 3) * image.width / 4, y = (quarter < 2 ? 1 : 3) * image.height / 4;
  const uint8_t* p = image.pixel(x, y);
  return {p[0], p[1], p[2]};
}

bool near(Rgb a, Rgb b, int tolerance) {
  // Each channel is judged by itself, so errors do not add up: (220, 30, 30) and (200, 50, 10)
  // differ by 20 three times and are still near at the default tolerance.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

Bytes jpeg_of(const Image& image, JpegStyle style) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int flags = style.progressive ? TJFLAG_PROGRESSIVE : 0;
  // With out null and size 0 the library allocates the buffer itself. It must be given back with
  // tjFree, after the bytes have been copied.
  tjCompress2(tj, image.rgba.data(), image.width, static_cast<int>(image.stride()), image.height, TJPF_RGBA, &out,
              &size, style.full_colour ? TJSAMP_444 : TJSAMP_420, style.quality, flags);
  Bytes bytes(out, out + size);
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

Bytes with_orientation(const Bytes& jpeg, int value, bool big_endian) {
  // TIFF header, one IFD of one entry: tag 0x0112, SHORT, count 1, value.
  auto u16 = [&](Bytes& b, unsigned v) {
    // The value fields follow the byte order chosen for the TIFF data; the 32-bit writer below
    // also swaps its two halves.
    if (big_endian) b.push_back(static_cast<uint8_t>(v >> 8)), b.push_back(static_cast<uint8_t>(v));
    else b.push_back(static_cast<uint8_t>(v)), b.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&](Bytes& b, uint32_t v) {
    if (big_endian) u16(b, v >> 16), u16(b, v & 0xFFFF);
    else u16(b, v & 0xFFFF), u16(b, v >> 16);
  };
  Bytes exif = {'E', 'x', 'i', 'f', 0, 0};
  if (big_endian) exif.insert(exif.end(), {'M', 'M'});
  else exif.insert(exif.end(), {'I', 'I'});
  u16(exif, 42);
  // The offset of the first IFD counts from the byte order mark, not from the "Exif" prefix, so 8
  // is the place right after this header.
  u32(exif, 8);
  u16(exif, 1);       // one entry
  u16(exif, 0x0112);  // orientation
  u16(exif, 3);       // SHORT
  u32(exif, 1);
  // A SHORT sits in the first two bytes of the four-byte value field in either byte order, so the
  // padding comes after it.
  u16(exif, static_cast<unsigned>(value));
  u16(exif, 0);       // padding of the value field
  u32(exif, 0);       // no next IFD
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  out.push_back(0xFF);
  out.push_back(0xE1);
  // The segment length is big-endian whatever the EXIF order is, and it counts its own two bytes
  // but not the marker: 32 bytes of EXIF give 34.
  out.push_back(static_cast<uint8_t>((exif.size() + 2) >> 8));
  out.push_back(static_cast<uint8_t>(exif.size() + 2));
  out.insert(out.end(), exif.begin(), exif.end());
  out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
  return out;
}

Bytes png_of(const Image& image) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  unsigned char* base = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.pixel(x, y);
      const uint32_t a = p[3];
      // cairo's ARGB32 holds colours already multiplied by alpha: 200 at alpha 128 is stored as
      // 100.
      auto pre = [a](uint32_t c) { return c * a / 255; };
      reinterpret_cast<uint32_t*>(base + y * stride)[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
    }
  // The pixels were written behind cairo's back, so it has to be told before it reads them.
  cairo_surface_mark_dirty(s);
  Bytes bytes;
  cairo_surface_write_to_png_stream(s, append, &bytes);
  cairo_surface_destroy(s);
  return bytes;
}

// Walks the chunks from behind the 8-byte signature. Each has 12 bytes around its data: length,
// type and checksum.
void fix_png_checksums(Bytes& png) {
  std::size_t at = 8;
  while (at + 12 <= png.size()) {
    const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                               (std::size_t{png[at + 2]} << 8) | png[at + 3];
    // The loop condition keeps this subtraction from going below zero. A length that reaches past
    // the end stops the walk, and the bytes from there on stay as they were.
    if (length > png.size() - at - 12) break;
    put_be32(png, at + 8 + length, crc32_of(&png[at + 4], length + 4));
    at += 12 + length;
  }
}

Bytes png_with_orientation(const Image& image, int value) {
  Bytes png = png_of(image);
  // TIFF header alone (no "Exif" prefix), big-endian, as eXIf holds it.
  Bytes tiff = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1,
                0, static_cast<uint8_t>(value), 0, 0, 0, 0, 0, 0};
  Bytes chunk(8);
  put_be32(chunk, 0, static_cast<uint32_t>(tiff.size()));
  std::memcpy(&chunk[4], "eXIf", 4);
  chunk.insert(chunk.end(), tiff.begin(), tiff.end());
  chunk.resize(chunk.size() + 4);
  // The checksum covers type and data but neither the length nor itself: of 38 bytes in the chunk,
  // 30 are summed.
  put_be32(chunk, chunk.size() - 4, crc32_of(&chunk[4], chunk.size() - 8));
  // The signature takes 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25. IHDR has to stay the first
  // chunk, so the new one goes in behind it.
  const std::size_t after_header = 8 + 25;
  png.insert(png.begin() + static_cast<std::ptrdiff_t>(after_header), chunk.begin(), chunk.end());
  return png;
}

Bytes heic_of(const Image& image, bool avif) {
  const auto folder = inv::test::fresh_temp_folder("inv-heic");
  const auto in = folder / "in.png", out = folder / (avif ? "out.avif" : "out.heic");
  const Bytes png = png_of(image);
  std::ofstream(in, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  const auto run = rt::run_with_input({"heif-enc", "-q", "90", in.string(), "-o", out.string()}, rt::ChildFeed{[] { return std::string_view(); }, {}, 60'000});
  // The output is read only after a successful run, and the folder is removed in either case.
  const std::string bytes = run.status == 0 ? inv::test::file_bytes(out) : std::string();
  std::filesystem::remove_all(folder);
  return Bytes(bytes.begin(), bytes.end());
}

Bytes hand_pdf(const std::vector<std::string>& objects, const std::string& trailer) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is noted before the object is appended, because the table must point at the first
    // byte of "n 0 obj".
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t at : offsets) {
    char line[24];
    // A cross-reference entry has to be exactly 20 bytes, which the blank before the line end
    // makes up.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R " + trailer +
         " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return Bytes(pdf.begin(), pdf.end());
}

namespace {

std::string stream_object(const std::string& dict, const std::string& data) {
  // /Length counts the data alone, without the line break before endstream.
  return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

const std::string CATALOG = "<< /Type /Catalog /Pages 2 0 R >>";
const std::string PAGES = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";

}  // namespace

Bytes pdf_of(int pages, double width, double height) {
  static constexpr Rgb BANDS[] = {RED, GREEN, BLUE, WHITE};
  // Catalog, pages, then a page object and its contents for each page; the
  // text in a standard font, which needs no font in the file.
  std::vector<std::string> objects = {CATALOG, ""};
  std::string kids;
  char band[160];
  for (int n = 1; n <= pages; ++n) {
    // Each page takes two objects, itself and its contents: page 1 is objects 3 and 4, page 2
    // objects 5 and 6. The page list in object 2 is filled in last, when the numbers are known.
    const int self = static_cast<int>(objects.size()) + 1;
    kids += std::to_string(self) + " 0 R ";
    const Rgb c = BANDS[(n - 1) % 4];
    // PDF measures from the bottom left corner, so a rectangle starting at half the height covers
    // the top half.
    std::snprintf(band, sizeof band, "%.3f %.3f %.3f rg 0 %.2f %.2f %.2f re f ", c.r / 255.0, c.g / 255.0, c.b / 255.0,
                  height / 2, width, height / 2);
    const std::string text = "0 g BT /F1 24 Tf 20 " + std::to_string(static_cast<int>(height / 4)) + " Td (Page " +
                             std::to_string(n) + ") Tj ET";
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) + " " +
                      std::to_string(height) + "] /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 "
                      "/BaseFont /Helvetica >> >> >> /Contents " + std::to_string(self + 1) + " 0 R >>");
    objects.push_back(stream_object("", band + text));
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  return hand_pdf(objects, "");
}

Bytes pdf_with_photo(const Image& photo) {
  Bytes pdf;
  auto picture = jpeg_surface(photo);
  cairo_surface_t* s = cairo_pdf_surface_create_for_stream(append, &pdf, 300, 300);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
  cairo_rectangle(cr, 10, 10, 280, 40);
  cairo_fill(cr);
  cairo_set_source_surface(cr, picture.value().get(), 20, 60);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Finishing the surface writes out what is still held back, so it must come before pdf is
  // returned.
  cairo_surface_finish(s);
  cairo_surface_destroy(s);
  return pdf;
}

Bytes slow_pdf(int levels) {
  // Each form draws the next one ten times; the last strokes a line.
  std::vector<std::string> objects = {
      CATALOG, PAGES,
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /F 5 0 R >> >> "
      "/Contents 4 0 R >>",
      stream_object("", "/F Do"),
  };
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "/F Do ";
  const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 200 200]";
  for (int level = 0; level < levels; ++level) {
    // The form about to be added gets number size + 1, so the one it draws is size + 2. With
    // levels = 3 the forms are objects 5, 6 and 7, and the line in 7 is stroked 10 x 10 = 100
    // times. The page names object 5, so at least one level is needed.
    const int next = static_cast<int>(objects.size()) + 2;
    objects.push_back(level + 1 < levels
                          ? stream_object(form + " /Resources << /XObject << /F " + std::to_string(next) + " 0 R >> >>", ten)
                          : stream_object(form, "0 0 m 200 200 l S"));
  }
  return hand_pdf(objects, "");
}

Bytes encrypted_pdf() {
  // The standard security handler with a user password that is not empty:
  // the 32-byte check value matches no empty password.
  const std::string check = "<" + std::string(64, 'A') + ">";
  std::vector<std::string> objects = {
      CATALOG, PAGES,
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>",
      stream_object("", "garbled"),
      "<< /Filter /Standard /V 1 /R 2 /O " + check + " /U " + check + " /P -4 >>",
  };
  return hand_pdf(objects, "/Encrypt 5 0 R /ID [<00112233445566778899AABBCCDDEEFF> <00112233445566778899AABBCCDDEEFF>]");
}

DecodeRequest fit_to(int width, int height) {
  DecodeRequest request;
  request.fit = {width, height};
  return request;
}

// Overwrites bytes that are already there; the vector does not grow, so at + 1 must be inside it.
void put_be16(Bytes& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<uint8_t>(value >> 8);
  bytes[at + 1] = static_cast<uint8_t>(value);
}

void put_be32(Bytes& bytes, std::size_t at, uint32_t value) {
  put_be16(bytes, at, value >> 16);
  put_be16(bytes, at + 2, value & 0xFFFF);
}

std::size_t find(const Bytes& bytes, std::string_view what, std::size_t from) {
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return all.find(what, from);
}

}  // namespace inv::media::test

