/*
 * Asks for the choice of items, the photo size and the file name, then has the dossier written.
 * The form's fields are bound to one static Asked, which the Tab key and write() also use. When
 * the form is done, write() turns the text into a Choice and a disk target, asks before replacing
 * a file, calls write_dossier() and reports how it went. The answers start afresh each time except
 * the path, which is remembered after a success.
 */
#include "dossier/dossier_form.h"

#include <charconv>
#include <filesystem>

#include "attachments/path_completion.h"
#include "data/records/claims.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "dossier/dossier.h"
#include "engine/form/record_form.h"
#include "platform/kit/boxes.h"
#include "platform/kit/open_for_now.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/disk_target.h"

namespace inv::dossier {

namespace {

constexpr int NAME_LENGTH = 30, PATH_LENGTH = 255;
constexpr int PATH_POS = 5;
// choice_of() compares against these exact words, and the longest, "Location", fills the 8
// characters the field is bound with.
const std::vector<std::string> KINDS = {"All", "Location", "Policy", "Tagged", "Claim"};

// What the form asks; the file is kept for the next dossier.
struct Asked {
  std::string kind = "All", name, photos = "Scaled down", path;
};
// Static so that the field bindings and the key handler refer to storage that outlives the form.
Asked& asked() {
  static Asked a;
  return a;
}
std::string& last_path() {
  static std::string path = "~/dossier.pdf";
  return path;
}

// The current inventory's name, as its file set record has it.
std::string inventory_name() {
  rt::RecordFile& sets = data::file::FIL;
  kit::OpenForNow open(sets, false);
  if (!open.ok()) return "Inventory " + std::to_string(data::INC.FILID);
  rt::RecordFile::Snapshot keep(sets);
  sets.clear();
  // A file set number of zero or less is looked up as set 1.
  data::FIL.FILID = data::INC.FILID > 0 ? data::INC.FILID : 1;
  sets.get(data::FilRecord::KFILID);
  return sets.error() ? "Inventory " + std::to_string(data::FIL.FILID) : data::FIL.NAME.clip();
}

// The claim whose description is the text (letter case aside), the first
// by date; 0 when none is.
int32_t claim_described(const std::string& text) {
  rt::RecordFile& claims = data::file::CLAIMS;
  kit::OpenForNow open(claims, false);
  if (!open.ok()) return 0;
  // Declared after open, so on each return the snapshot is ended before the opener is.
  rt::RecordFile::Snapshot keep(claims);
  for (claims.set_start(data::ClaimsRecord::KDATE), claims.next(); claims.error() == 0; claims.next())
    if (rt::equal_nocase(rt::clip(data::CLA.DESCRIPTION()), text)) return data::CLA.CLAID;
  return 0;
}

// The choice the fields make, or why it is none.
std::string choice_of(const Asked& a, Choice& c) {
  // "All" has no line below because a fresh Choice already has that kind; the caller must pass one
  // that has not been used.
  const std::string kind = rt::clip(a.kind), name = rt::clip(a.name);
  if (kind == "Location") c.kind = Choice::Kind::Location;
  if (kind == "Policy") c.kind = Choice::Kind::Policy;
  if (kind == "Tagged") c.kind = Choice::Kind::Tagged;
  if (kind == "Claim") c.kind = Choice::Kind::Claim;
  c.name = name;
  if ((c.kind == Choice::Kind::Location || c.kind == Choice::Kind::Policy) && name.empty())
    return "Type the " + std::string(c.kind == Choice::Kind::Location ? "location" : "policy type") + " of the items.";
  if (c.kind == Choice::Kind::Claim) {
    // The text counts as a number only if all of it is read: "12" is claim 12, while "12 chairs"
    // stops at the blank and is looked up as a description. So is a number too large for the
    // field. A description made only of digits is therefore taken as a claim number.
    auto r = std::from_chars(name.data(), name.data() + name.size(), c.claim);
    if (r.ec != std::errc() || r.ptr != name.data() + name.size()) c.claim = claim_described(name);
    // The empty name is tested as well, since the lookup could have matched a claim with a blank
    // description. A negative number parses but is refused here.
    if (name.empty() || c.claim < 1) return "Type the claim's description as the claim list shows it, or its number.";
  }
  return {};
}

// Returns true only once the dossier is in place; the checks run from cheap to costly, and the
// user is asked about replacing only when the answers are otherwise accepted.
bool write(Asked& a) {
  Choice choice;
  if (std::string why = choice_of(a, choice); !why.empty()) {
    kit::MESSAGE(why);
    return false;
  }
  const reports::DiskTarget t = reports::disk_target(rt::clip(a.path), "");
  if (!t.refusal.empty()) {
    kit::MESSAGE(t.refusal);
    return false;
  }
  if (!t.pdf) {
    kit::MESSAGE("The dossier is a PDF: give a file name ending in .pdf.");
    return false;
  }
  std::error_code ec;
  // With the error code, exists() does not throw but gives false on failure, so no question is
  // asked then. Declining returns without a further message.
  if (std::filesystem::exists(t.path, ec) && kit::ASK(t.name + " exists. Replace it?") != 1) return false;
  // The values go in by position: owner, inventory, full size. "Full size" must match the option's
  // text in DOSSF().
  Options options{data::INC.NAME.clip(), inventory_name(), rt::clip(a.photos) == "Full size"};
  const Written w = write_dossier(t.path, choice, options);
  // A stop leaves the error text empty, so without this test it would be announced as a success.
  if (w.stopped) {
    kit::MESSAGE("Stopped: no dossier was written.");
    return false;
  }
  if (!w.error.empty()) {
    kit::MESSAGE("No dossier was written: " + w.error + ".");
    return false;
  }
  // Keeps the path as typed, not as resolved, so a leading "~" is shown again next time.
  last_path() = rt::clip(a.path);
  kit::MESSAGE("The dossier of " + std::to_string(w.items) + (w.items == 1 ? " item" : " items") + " (" +
               std::to_string(w.photos) + " photos, " + std::to_string(w.pages) + " pages) is in " + t.name + ".");
  return true;
}

}  // namespace

void DOSSF() {
  Asked& a = asked();
  // Clears the answers of the last run; the path is then put back from last_path().
  a = Asked{};
  a.path = last_path();
  engine::FormConfig c;
  c.procedure = "DossF";
  c.model = engine::FormModel::Memory;
  c.place = [](const engine::FormRequest&) { return rt::Rect{6, 2, 13, 78}; };
  c.texts = {{2, 3, "Insurance Dossier: a PDF of the items with their photos and receipts", std::nullopt},
             {4, 3, "Items", std::nullopt},       {4, 14, ":", std::nullopt},
             {6, 3, "Of", std::nullopt},          {6, 14, ":", std::nullopt},
             {7, 15, "the location, the policy type or the claim's number", std::nullopt},
             {9, 3, "Photos", std::nullopt},      {9, 14, ":", std::nullopt},
             {11, 3, "Save as", std::nullopt},    {11, 14, ":", std::nullopt},
             {12, 15, "Tab completes a name; the file is written whole or not at all", std::nullopt}};
  // The bound lengths fit the longest option: 8 for "Location" and 11 for "Scaled down".
  c.fields = {{4, 15, rt::Picture::option(KINDS), rt::VarRef(a.kind, 8), nullptr, nullptr, ""},
              {6, 15, rt::Picture::text(NAME_LENGTH), rt::VarRef(a.name, NAME_LENGTH), nullptr, nullptr, ""},
              {9, 15, rt::Picture::option({"Scaled down", "Full size"}), rt::VarRef(a.photos, 11), nullptr, nullptr, ""},
              {11, 15, rt::Picture::text(60, PATH_LENGTH), rt::VarRef(a.path, PATH_LENGTH), nullptr, nullptr, ""}};
  c.keys = {{keys::TAB,
             [](engine::RecordForm& f) {
               if (f.position() != PATH_POS) {
                 f.go_to(f.position() + 1);
                 return;
               }
               const std::string typed = rt::clip(asked().path);
               const attachments::Completion done = attachments::complete_path(typed);
               asked().path = done.text;
               // Beeps only when completion neither changed the text nor found names to choose
               // from.
               if (done.text == typed && done.choices.empty()) rt::beep();
             },
             true}};
  // Capturing a by reference is sound because it refers to the static answers, not to a local.
  c.done = [&a](engine::RecordForm&) { return write(a); };
  engine::RecordForm(std::move(c)).run();
}

}  // namespace inv::dossier
