// Photos and a PDF receipt attached to an item through the real screens in
// tmux, one shown, an insurance dossier written from the Reports menu and
// read back with poppler's tools (its pages, the text of the item's fields,
// its photos, a page rendered and looked at), then the item deleted with
// its attachments.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "samples/media_samples.h"
#include "e2e/program_steps.h"

namespace {

namespace fs = std::filesystem;
namespace samples = inv::media::test;

void write(const fs::path& path, const samples::Bytes& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// How many pixels of a PNG are not near white.
int inked_pixels(const fs::path& png) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  int inked = 0;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const auto* p = data + y * stride + x * 4;
        if (p[0] < 200 || p[1] < 200 || p[2] < 200) ++inked;
      }
  }
  cairo_surface_destroy(s);
  return inked;
}

class AttachmentsE2E : public inv::test::ProgramSteps {
 protected:
  void SetUp() override {
    if (!inv::test::have_tmux()) GTEST_SKIP() << "tmux is not installed";
    start("inv-attach-e2e", "env TERM=xterm-256color INV_PICTURES=symbols " INV_BINARY " .");
  }
};

TEST_F(AttachmentsE2E, PhotosAndAReceiptAttachedOnScreenGoIntoTheDossierAndLeaveWithTheirItem) {
  const fs::path photos = p().dir() / "photos";
  fs::create_directories(photos);
  write(photos / "front.jpg", samples::jpeg_of(samples::quarters(640, 480)));
  write(photos / "label.png", samples::png_of(samples::quarters(200, 300)));
  write(photos / "receipt.pdf", samples::pdf_of(1));

  welcomed();
  add_type("Lighting");
  start_item("Brass lamp", "Kitchen", "Lighting");
  p().keys({"M-4"});
  p().text("Acme Lamps");
  // Attach: the item is stored first, then its empty list asks for a path.
  step({"M-a"}, "Attach a file, or every file of a folder");
  p().text("pho");
  step({"Tab"}, "photos/");
  type("", {"Enter"}, "Caption");
  type("As bought", {"Enter"}, "Attachments  Item: Brass lamp");
  ASSERT_TRUE(p().wait_for("receipt.pdf")) << p().screen();
  EXPECT_EQ(db("SELECT group_concat(NAME || '/' || KIND, ',') FROM (SELECT NAME, KIND FROM ATTACH ORDER BY NAME)"),
            "front.jpg/JPEG,label.png/PNG,receipt.pdf/PDF");
  // Enter shows the photo under the bar.
  step({"Enter"}, "front.jpg  JPEG");
  ASSERT_TRUE(p().wait_for("Back (Esc)")) << p().screen();
  esc();
  ASSERT_TRUE(p().wait_for("Caption (F2)")) << p().screen();
  esc();
  step({"F2"}, "Inventory List By Location");
  esc(3);
  ASSERT_TRUE(p().wait_for("File: Sample")) << p().screen();

  // Reports, Insurance Dossier: every item, photos scaled down, into out.pdf.
  step({"r", "d"}, "Insurance Dossier: a PDF");
  p().keys({"Down", "Down", "Down"});
  type("out.pdf", {"F2"}, "The dossier of 1 item (2 photos,");
  const fs::path pdf = p().dir() / "out.pdf";
  p().keys({"Enter"});
  ASSERT_TRUE(p().wait_gone("The dossier of")) << p().screen();
  esc();

  std::string info, text, images;
  ASSERT_EQ(inv::test::run_command({"pdfinfo", pdf.string()}, &info), 0);
  const std::size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos) << info;
  // The cover, the summary, the item's page, the receipt's page.
  EXPECT_EQ(std::stoi(info.substr(pages + 6)), 4) << info;
  ASSERT_EQ(inv::test::run_command({"pdftotext", "-enc", "UTF-8", pdf.string(), "-"}, &text), 0);
  for (const char* shown : {"Insurance Dossier", "Inventory: Sample", "Item 1: Brass lamp", "Location", "Kitchen",
                            "Type", "Lighting", "Maker", "Acme Lamps", "Quantity", "Insured For", "front.jpg",
                            "label.png", "As bought", "receipt.pdf — page 1 of 1", "Sample — page 4"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  ASSERT_EQ(inv::test::run_command({"pdfimages", "-list", pdf.string()}, &images), 0);
  int jpegs = 0;
  for (std::size_t at = images.find(" jpeg "); at != std::string::npos; at = images.find(" jpeg ", at + 1)) ++jpegs;
  EXPECT_EQ(jpegs, 3) << "two photos and the receipt's page\n" << images;
  // The item's page rendered: the photos are there, in colour.
  ASSERT_EQ(inv::test::run_command({"pdftoppm", "-f", "3", "-l", "3", "-r", "50", "-png", pdf.string(),
                                    (p().dir() / "page").string()}),
            0);
  EXPECT_GT(inked_pixels(p().dir() / "page-3.png"), 5000) << "the item's page is not blank";

  // The item deleted: its attachments and their contents go with it.
  step({"f", "i", "l"}, "Brass lamp");
  step({"Delete"}, "Press ENTER to DELETE");
  step({"Enter"}, "Adding a new record");
  step({"F7"}, "File: Sample");
  EXPECT_EQ(db("SELECT count(*) FROM ATTACH"), "0");
  EXPECT_EQ(db("SELECT count(*) FROM CONTENT"), "0");
  esc(2);
}

}  // namespace
