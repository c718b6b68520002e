/*
 * Puts an owner's attachments into the PDF. place() copies the owner's links into memory, draws
 * the photos in pairs, lists each link with its hash and queues the PDFs in documents_.
 * append_documents() then draws the queued PDFs page by page and empties the queue; it starts new
 * pages, so it belongs after everything else on the owner's own page. Both get their images from
 * picture(), which returns a surface or a reason, and the reason is printed where the image would
 * have been.
 */
#include "dossier/attached_files.h"

#include <algorithm>

#include "attachments/content.h"
#include "attachments/limits.h"
#include "platform/media/cairo_surface.h"
#include "platform/media/decode.h"
#include "platform/media/scale.h"
#include "platform/runtime/values/dates.h"
#include "dossier/dossier.h"

namespace inv::dossier {

namespace {

using data::ATT;
// PHOTO_HEIGHT caps the drawn height of a photo; CAPTION_HEIGHT is only the room asked for below
// it, since the captions themselves may run on to a new page.
constexpr double GAP = 14, PHOTO_HEIGHT = 250, CAPTION_HEIGHT = 24;
// PDF pages are drawn at this resolution.
constexpr double DOCUMENT_DPI = 150;

bool is_photo(const data::AttachRecord& link) {
  const std::string kind = link.KIND.clip();
  return kind == "JPEG" || kind == "PNG" || kind == "HEIC";
}

// The owner's links in name order.
std::vector<data::AttachRecord> links_of(const attachments::Owner& owner) {
  std::vector<data::AttachRecord> out;
  rt::RecordFile& f = data::file::ATTACH;
  if (!f.is_open()) return out;
  rt::RecordFile::Snapshot keep(f);
  // Only the owner is filled in over the lowest values, so the walk starts ahead of the owner's
  // first link. It ends at the first link of another owner or at an error, and each link is copied
  // because ATT is overwritten by the next read.
  f.clear(rt::ClearMode::Lowest);
  ATT.OWNER = owner.file;
  ATT.OWNERID = owner.id;
  f.set(data::AttachRecord::KOWNER);
  for (f.next(); f.error() == 0 && ATT.OWNER.clip() == owner.file && ATT.OWNERID == owner.id; f.next())
    out.push_back(ATT);
  return out;
}

// The picture of a photo or a page as a surface that embeds as JPEG; null
// with why when it cannot be had.
media::Surface picture(const data::AttachRecord& link, media::Box fit, int page, std::string& why, int* pages = nullptr) {
  std::vector<uint8_t> bytes;
  // An empty string means success here, and the same holds for why when this function returns.
  why = attachments::content_bytes(link, bytes);
  if (!why.empty()) return nullptr;
  media::DecodeRequest request;
  request.fit = fit;
  request.page = page;
  media::Result<media::Decoded> decoded = media::decode(bytes, request);
  bytes = {};
  if (!decoded) {
    why = decoded.message();
    return nullptr;
  }
  // Written only after a successful decode, so on failure the caller's count keeps its value;
  // document() relies on this for its heading.
  if (pages) *pages = decoded.value().pages;
  media::Result<media::Surface> surface = media::jpeg_surface(decoded.value().image);
  if (!surface) {
    why = surface.message();
    return nullptr;
  }
  return std::move(surface).value();
}

std::string facts(const data::AttachRecord& link) {
  return link.NAME.clip() + "  (" + link.KIND.clip() + ", " + attachments::size_text(link.SIZE) + ", added " +
         rt::format_short_date(link.ADDED) + ")";
}

}  // namespace

// Works in two passes: all pictures of the row are decoded and measured first, because the room
// needed depends on the tallest one, and only then is anything drawn. A row holds one or two
// links; a single one takes the left column.
void AttachedFiles::photo_row(const std::vector<data::AttachRecord>& row) {
  // With a width of 514, each cell is (514 - 14) / 2 = 250 wide and the second column starts at
  // 264.
  const double cell = (pdf_.width() - GAP) / 2;
  struct Placed {
    media::Surface surface;
    double w = 0, h = 0;
    std::string why;
  };
  std::vector<Placed> placed;
  double tallest = 0;
  for (const data::AttachRecord& link : row) {
    Placed p;
    p.surface = picture(link, full_size_ ? media::Box{} : media::Box{PHOTO_SIDE, PHOTO_SIDE}, 1, p.why);
    if (p.surface) {
      const double sw = cairo_image_surface_get_width(p.surface.get()), sh = cairo_image_surface_get_height(p.surface.get());
      // The tighter limit wins, which keeps the proportions. In a cell 250 wide, a 1600 x 1200
      // photo gets min(0.156, 0.208) and is drawn 250 x 187.5; a 100 x 100 one gets 2.5, so small
      // photos are enlarged.
      const double s = std::min(cell / sw, PHOTO_HEIGHT / sh);
      p.w = sw * s;
      p.h = sh * s;
      tallest = std::max(tallest, p.h);
      ++photos_;
    }
    placed.push_back(std::move(p));
  }
  // Room is asked for before top is read and before the first picture is drawn, so that the whole
  // row lands on one page.
  pdf_.need(tallest + CAPTION_HEIGHT);
  const double top = pdf_.pen();
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (placed[i].surface) pdf_.picture(placed[i].surface.get(), static_cast<double>(i) * (cell + GAP), placed[i].w, placed[i].h);
  // The captions below the pictures, side by side.
  pdf_.down(tallest + 2);
  std::vector<DossierPdf::Cell> names, captions;
  for (std::size_t i = 0; i < row.size(); ++i) {
    const double at = static_cast<double>(i) * (cell + GAP);
    // A photo that could not be decoded keeps its place in the row, with the reason after its
    // name; it is not counted in photos_.
    names.push_back({placed[i].surface ? row[i].NAME.clip() : row[i].NAME.clip() + ": " + placed[i].why, at, cell});
    captions.push_back({row[i].CAPTION.clip(), at, cell});
  }
  pdf_.row(names, DossierPdf::Style::Small);
  pdf_.row(captions, DossierPdf::Style::Small);
  // The pen grows down the page, so a value below top means a new page was begun, where the gap
  // after the row is not wanted.
  if (pdf_.pen() < top) return;  // the captions went over to a new page
  pdf_.down(GAP / 2);
}

void AttachedFiles::place(const attachments::Owner& owner) {
  const std::vector<data::AttachRecord> links = links_of(owner);
  if (links.empty()) return;
  std::vector<data::AttachRecord> photos;
  for (const data::AttachRecord& l : links)
    if (is_photo(l)) photos.push_back(l);
  // Heading and first row together ask for 250 + 24 + 30 = 304.
  if (!photos.empty()) {
    // The heading stays with the first row of photos.
    pdf_.need(PHOTO_HEIGHT + CAPTION_HEIGHT + 30);
    pdf_.space(6);
    pdf_.text("Photos", DossierPdf::Style::Bold);
    pdf_.space(4);
    // Five photos make the rows 0-1, 2-3 and 4; the min() keeps the last range inside the vector.
    for (std::size_t i = 0; i < photos.size(); i += 2)
      photo_row(std::vector<data::AttachRecord>(photos.begin() + static_cast<std::ptrdiff_t>(i),
                                                photos.begin() + static_cast<std::ptrdiff_t>(std::min(i + 2, photos.size()))));
  }
  pdf_.space(6);
  pdf_.text("Attached files", DossierPdf::Style::Bold);
  // The list runs over all links, photos included, so the hash of each file is printed.
  for (const data::AttachRecord& l : links) {
    pdf_.text(facts(l) + (l.CAPTION.blank() ? "" : ": " + l.CAPTION.clip()), DossierPdf::Style::Body, 10);
    pdf_.text("SHA-256 " + l.SHA256.clip(), DossierPdf::Style::Small, 20);
    // Only queued here, because drawing its pages now would break off the owner's page.
    if (l.KIND.clip() == "PDF") documents_.push_back(l);
  }
}

// The page count is unknown until the first decode, so the loop starts with one page and picture()
// raises the limit. A failed page prints its reason and ends this document; the next one in the
// queue is still drawn.
void AttachedFiles::document(const data::AttachRecord& link) {
  const reports::Paper paper = reports::paper();
  // Paper size in points turned into pixels: 612 x 792 points give 1275 x 1650 pixels at 150 DPI.
  const media::Box fit{static_cast<int>(paper.width / 72 * DOCUMENT_DPI), static_cast<int>(paper.height / 72 * DOCUMENT_DPI)};
  int pages = 1;
  for (int page = 1; page <= pages; ++page) {
    std::string why;
    // Decoded before the heading is written, since the heading needs the page count.
    media::Surface surface = picture(link, fit, page, why, &pages);
    pdf_.new_page();
    pdf_.text(link.NAME.clip() + "  \xE2\x80\x94  page " + std::to_string(page) + " of " + std::to_string(pages),
              DossierPdf::Style::Bold);
    if (!link.CAPTION.blank()) pdf_.text(link.CAPTION.clip(), DossierPdf::Style::Small);
    pdf_.space(4);
    if (!surface) {
      pdf_.text("This document cannot be shown: " + why);
      return;
    }
    const double sw = cairo_image_surface_get_width(surface.get()), sh = cairo_image_surface_get_height(surface.get());
    // room() is read after the heading and caption, so the page image is scaled to what they
    // leave.
    const double s = std::min(pdf_.width() / sw, pdf_.room() / sh);
    pdf_.picture(surface.get(), (pdf_.width() - sw * s) / 2, sw * s, sh * s);
    pdf_.down(sh * s);
  }
}

void AttachedFiles::append_documents() {
  for (const data::AttachRecord& link : documents_) document(link);
  // Without this the next owner's call would draw these documents again.
  documents_.clear();
}

}  // namespace inv::dossier
