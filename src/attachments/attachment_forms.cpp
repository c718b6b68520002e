/*
 * Carries out the three record actions of the attachment list. An add asks for a path and, each
 * time one is entered, turns it into a list of files and adds them; the question closes only once
 * at least one link was added. Change and delete run a record form on the link in the shared ATT
 * buffer, where the caption is the one editable field and a delete also releases the content.
 */
#include "attachments/attachment_forms.h"

#include "attachments/adding.h"
#include "attachments/folder_files.h"
#include "attachments/limits.h"
#include "attachments/path_form.h"
#include "attachments/removing.h"
#include "attachments/typed_path.h"
#include "data/records/attach.h"
#include "data/working_storage.h"
#include "engine/form/record_form.h"
#include "platform/kit/boxes.h"
#include "platform/kit/work_progress.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"

namespace inv::attachments {

namespace {

using data::ATT;

// Where the next Ins starts: the folder files were last added from (none
// at first: a path is typed, "~/" for the home folder).
std::string& last_folder() {
  // Static, so it lasts for the whole run and the next add starts here whichever owner it is for.
  static std::string folder;
  return folder;
}

engine::FormResult add(const Owner& owner) {
  engine::FormResult result;
  std::string path = last_folder(), caption;
  PathQuestion q;
  q.procedure = "AttAdd";
  q.title = "Attach a file, or every file of a folder";
  q.label = "File or folder";
  q.with_caption = true;
  // Runs while ask_path is still active, so it can write result by reference. Returning false
  // keeps the question open with what was typed.
  q.done = [&](const std::string& typed, const std::string& typed_caption) {
    const NamedFiles named = files_named(typed_path(typed));
    if (!named.refusal.empty()) {
      kit::MESSAGE(named.refusal);
      return false;
    }
    AddRequest request{owner, named.files, typed_caption};
    const AddReport report = add_files(request);
    if (const std::string told = report_text(report); !told.empty()) kit::MESSAGE(told);
    // Nothing added: the form stays for another path, or F7.
    if (report.added == 0) return false;
    // An empty refusal means at least one file was named, so front() exists. A bare name such as
    // "a.pdf" has an empty parent path, and "." then stands for the current folder.
    const std::filesystem::path from = named.files.front().parent_path();
    last_folder() = shown_path(from.empty() ? std::filesystem::path(".") : from) + "/";
    result = {engine::FormResult::Outcome::Written, report.first};
    return true;
  };
  // If the question is left without an add, result keeps its default.
  ask_path(q, path, caption);
  return result;
}

std::string facts_line() {
  return "Kind    : " + rt::pad(ATT.KIND.clip(), 6) + "Size : " + rt::pad(size_text(ATT.SIZE), 12) +
         "Added : " + rt::format_short_date(ATT.ADDED);
}

}  // namespace

engine::FormResult ATTF(const Owner& owner, const engine::FormRequest& request) {
  if (request.action == data::action::ADD) return add(owner);
  engine::FormConfig c;
  c.procedure = "AttF";
  c.file = &data::file::ATTACH;
  c.place = [](const engine::FormRequest&) { return rt::Rect{8, 2, 10, 78}; };
  c.texts = {{2, 3, "Attachment", std::nullopt},
             {4, 3, "Name    : " + rt::pad(ATT.NAME.clip(), 64), std::nullopt},
             {5, 3, facts_line(), std::nullopt},
             {6, 3, "SHA-256 : " + ATT.SHA256.clip(), std::nullopt},
             {8, 3, "Caption :", std::nullopt}};
  c.fields = {{8, 13, rt::Picture::text(ATT.CAPTION.size), rt::VarRef(ATT.CAPTION), nullptr, nullptr, ""}};
  c.rules.apply = [](engine::RecordForm&, uint8_t action) {
    return action == data::action::DELETE ? release_content() : 0;
  };
  return engine::RecordForm(std::move(c)).run(request);
}

}  // namespace inv::attachments
