#pragma once
// An owner's attached files in the dossier: its photos (JPEG, PNG, HEIC)
// two to a row at the pen, upright, each with its name and caption, scaled
// down to PHOTO_SIDE pixels unless full size is asked for, and decoded one at
// a time; every other file listed with its size and SHA-256 (what proves it
// is the file that was added); the pages of its PDFs drawn each on a page of
// its own once the owner's page is done.
#include <vector>

#include "attachments/owner.h"
#include "data/records/attach.h"
#include "dossier/dossier_pdf.h"

namespace inv::dossier {

class AttachedFiles {
 public:
  AttachedFiles(DossierPdf& pdf, bool full_size) : pdf_(pdf), full_size_(full_size) {}

  // The owner's photos and the list of its files, at the pen.
  void place(const attachments::Owner& owner);
  // The pages of the PDFs place() met since the last call, each on a page.
  void append_documents();
  int photos() const { return photos_; }

 private:
  void photo_row(const std::vector<data::AttachRecord>& row);
  void document(const data::AttachRecord& link);

  DossierPdf& pdf_;
  bool full_size_;
  int photos_ = 0;
  std::vector<data::AttachRecord> documents_;
};

}  // namespace inv::dossier
