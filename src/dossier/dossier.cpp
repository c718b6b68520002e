/*
 * Runs the whole job of writing a dossier: open the record files, check the choice, then stream
 * cover, claim page, summary and item pages through DossierPdf into a ReplacingFile. The output
 * takes its final place only at commit(), the last step that can fail, so each earlier return
 * leaves without it. The steps share record buffers: the claim loaded by claim_exists() is what
 * the cover and claim page print.
 */
#include "dossier/dossier.h"

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "data/records/attach.h"
#include "data/records/claims.h"
#include "data/records/dates.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "data/records/notes.h"
#include "dossier/attached_files.h"
#include "dossier/claim_page.h"
#include "dossier/cover.h"
#include "dossier/dossier_pdf.h"
#include "dossier/item_page.h"
#include "dossier/selection.h"
#include "platform/kit/open_for_now.h"
#include "platform/kit/work_progress.h"
#include "reports/routing/paper.h"
#include "reports/routing/replacing_file.h"

namespace inv::dossier {

namespace {

// The files a dossier reads, each opened for it unless it is open; a file
// the set does not have yet holds nothing.
class OpenFiles {
 public:
  // The openers live as long as this object, so it must outlast all reading. problem() goes
  // through the same list of files, and a file added here belongs there as well.
  OpenFiles() {
    for (rt::RecordFile* f : {&data::file::INVEN, &data::file::INS, &data::file::DATES, &data::file::NOTES,
                              &data::file::ATTACH, &data::file::CLAIMS, &data::file::ITEMLIST})
      open_.push_back(std::make_unique<kit::OpenForNow>(*f, false));
  }
  // Why the dossier cannot be read: empty when it can.
  std::string problem() const {
    for (rt::RecordFile* f : {&data::file::INVEN, &data::file::INS, &data::file::DATES, &data::file::NOTES,
                              &data::file::ATTACH, &data::file::CLAIMS, &data::file::ITEMLIST})
      if (!f->is_open() && f->error() != rt::error_code::FILE_NOT_FOUND) return f->label() + ": " + f->error_text();
    // Only the inventory is required. A missing file passes the loop above, so this is reached
    // with INVEN closed just when it was not found.
    if (!data::file::INVEN.is_open()) return "the inventory holds no items yet";
    return {};
  }

 private:
  std::vector<std::unique_ptr<kit::OpenForNow>> open_;
};

// More than a check: on success the claim stays in CLA, where cover() and claim_page() read it.
bool claim_exists(int32_t claim) {
  rt::RecordFile& claims = data::file::CLAIMS;
  if (!claims.is_open()) return false;
  claims.clear();
  data::CLA.CLAID = claim;
  claims.get(data::ClaimsRecord::KCLAID);
  return claims.error() == 0;
}

// Names the first file with a real error. NOT_AVAILABLE and NOT_FOUND are passed over because an
// ended walk or a missing record leaves them behind in normal use.
std::string read_failure() {
  for (rt::RecordFile* f : {&data::file::INVEN, &data::file::CLAIMS, &data::file::ITEMLIST})
    if (f->error() != 0 && f->error() != rt::error_code::NOT_AVAILABLE && f->error() != rt::error_code::NOT_FOUND)
      return f->label() + ": " + f->error_text();
  return "the records could not be read";
}

}  // namespace

Written write_dossier(const std::filesystem::path& path, const Choice& choice, const Options& options) {
  Written w;
  OpenFiles open;
  if (std::string why = open.problem(); !why.empty()) {
    w.error = why;
    return w;
  }
  const bool claim = choice.kind == Choice::Kind::Claim;
  if (claim && !claim_exists(choice.claim)) {
    w.error = "there is no claim " + std::to_string(choice.claim);
    return w;
  }
  reports::ReplacingFile out(path);
  if (out.error()) {
    w.error = std::strerror(out.error());
    return w;
  }
  // Declared after out, which its writer refers to, so on an early return the PDF is destroyed
  // first. It is optional so that it can also be ended by hand before the commit.
  std::optional<DossierPdf> pdf;
  pdf.emplace([&out](std::string_view bytes) { return out.write(bytes); }, reports::paper(), options.inventory);
  int items = 0;
  if (!cover(*pdf, choice, options, items)) {
    w.error = read_failure();
    return w;
  }
  // A claim without items still has its own page to show, so only the other kinds are refused.
  if (items == 0 && !claim) {
    w.error = "no item is chosen";
    return w;
  }
  AttachedFiles files(*pdf, options.full_size_photos);
  if ((claim && !claim_page(*pdf, files)) || !summary(*pdf, choice)) {
    w.error = read_failure();
    return w;
  }
  kit::WorkProgress progress("Written", "Items");
  int done = 0;
  const bool read = each_item(choice, [&] {
    item_page(*pdf, files, claim);
    return progress.step(++done, items);
  });
  // Tested before read, because a stop ends the walk through the callback's false and could
  // otherwise be reported as a read failure.
  if (progress.stopped()) {
    w.stopped = true;
    return w;
  }
  if (!read) {
    w.error = read_failure();
    return w;
  }
  // Taken now because the PDF object is gone by the time the result is returned.
  w.pages = pdf->page();
  // finish() comes before commit(), so an error in ending the PDF keeps the file from being put in
  // place.
  if (std::string why = pdf->finish(); !why.empty()) {
    w.error = why;
    return w;
  }
  pdf.reset();
  if (int e = out.commit(true)) {
    w.error = std::strerror(e);
    return w;
  }
  w.items = done;
  w.photos = files.photos();
  return w;
}

}  // namespace inv::dossier
