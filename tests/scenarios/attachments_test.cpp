// Files attached to records through their list: adding by path (a folder
// adds its files, Tab completes), the list's columns, one content for the
// same bytes, removing, the size limit, owners deleted with their files,
// showing a photo and a PDF, a damaged file, opening with the desktop's
// viewer and saving a copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "attachments/adding.h"
#include "attachments/picture_screen.h"
#include "attachments/attachment_list.h"
#include "attachments/removing.h"
#include "attachments/save_as.h"
#include "data/records/attach.h"
#include "data/records/claims.h"
#include "data/records/ins.h"
#include "data/records/inven.h"
#include "data/records/itemlist.h"
#include "insurance/claims.h"
#include "insurance/policies.h"
#include "inventory/items.h"
#include "platform/archive/sha256.h"
#include "data/working_storage.h"
#include "platform/kit/colours.h"
#include "platform/kit/idle.h"
#include "platform/kit/work_progress.h"
#include "platform/media/orientation.h"
#include "platform/media/terminal_graphics.h"
#include "platform/runtime/screen/display.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/contents.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/strings.h"
#include "samples/media_samples.h"
#include "scenarios/inventory_fixture.h"
#include "scenarios/passing_time.h"

namespace inv::test {
namespace {

namespace fs = std::filesystem;
using data::ATT;
using media::test::Bytes;

// The list: rows from screen row 6; its command words on row 20.
constexpr int FIRST_ROW = 6, WORDS_ROW = 20;
// The path form: the path on screen row 11, the caption on 12, the names
// Tab found on 13, fields from column 22.
constexpr int PATH_ROW = 11, CAPTION_ROW = 12, CHOICES_ROW = 13, FIELD_COL = 22;

void write(const fs::path& path, const Bytes& bytes) {
  // A bare file name has an empty parent path, which create_directories does not accept, so the
  // current folder stands in for it.
  fs::create_directories(path.parent_path().empty() ? fs::path(".") : path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

Bytes text_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Gives the digest in the form the records keep it, so that a link can be matched to the bytes it
// was made from.
std::string sha_of(const Bytes& b) {
  return archive::sha256_hex(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

// A file that cannot be opened gives an empty string, just as an empty file does, so a comparison
// with expected bytes fails in both cases.
std::string file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A copy of one record's fields. ATT is a shared buffer that the next read overwrites, so results
// must be taken out of it to be kept.
struct Link {
  std::string owner;
  int32_t id;
  std::string name, kind, caption, sha;
  int32_t size;
};

// Every link in the order it was added.
std::vector<Link> links() {
  std::vector<Link> out;
  rt::RecordFile& f = data::file::ATTACH;
  if (!f.is_open()) f.open_or_create();
  // Starting after 0 and going on from the current record's pointer visits the records in file
  // order. The end shows as an error, which ends the loop and is not a failure.
  for (f.get_after(0); f.error() == 0; f.get_after(f.pointer()))
    out.push_back({ATT.OWNER.clip(), ATT.OWNERID, ATT.NAME.clip(), ATT.KIND.clip(), ATT.CAPTION.clip(),
                   ATT.SHA256.clip(), ATT.SIZE});
  return out;
}

// Counts the stored contents, not the links to them. The two numbers differ when several links
// share the same bytes, and that is what the tests compare.
int contents_kept() {
  int n = 0;
  rt::Contents(data::file::ATTACH).each([&n](const std::string&, const rt::ContentSize&) {
    ++n;
    // Returning true asks for the next content.
    return true;
  });
  return n;
}

// A set with one room and one type and a folder of files to attach. The photo, scan and receipt
// stay in memory as well, so that tests can compare stored digests and saved copies with the
// original bytes.
class Attachments : public InventorySet {
 protected:
  Attachments() {
    add_rooms({"Kitchen"});
    add_types({"Misc"});
    photo = media::test::jpeg_of(media::test::quarters(400, 300));
    scan = media::test::png_of(media::test::quarters(120, 80));
    receipt = media::test::pdf_of(2);
    write("photos/front.jpg", photo);
    write("photos/scan.png", scan);
    write("photos/receipt.pdf", receipt);
    // This hidden file and the file in the inner folder are there to be left out when the whole
    // folder is added.
    write("photos/.hidden", text_bytes("not added"));
    fs::create_directories("photos/inner");
    write("photos/inner/deeper.txt", text_bytes("not added either"));
    data::file::ATTACH.open_or_create();
  }

  // Adds files to an owner as the list's Ins does, through the write rule.
  attachments::AddReport attach(const attachments::Owner& owner, std::vector<fs::path> files,
                                const std::string& caption = "", int64_t limit = attachments::MAX_FILE_BYTES) {
    // The report is filled in while the run is going on and returned as it stands. Refused files
    // do not fail the test here; the caller looks at added and refused for itself.
    attachments::AddReport r;
    EXPECT_TRUE(h.run([&] { r = attachments::add_files({owner, std::move(files), caption, limit}); }));
    return r;
  }

  // The keys and checks must be queued before this call, ending with those that leave the list,
  // because the call returns when the list is closed.
  void run_list(const attachments::Owner& owner) {
    EXPECT_TRUE(h.run([&] { attachments::ATTTU(owner); })) << Headless::dump();
  }

  Bytes photo, scan, receipt;
};

TEST_F(Attachments, AFolderTypedInTheListAddsEveryFileInItWithItsKindSizeDateAndCaption) {
  const int32_t lamp = add_item({.description = "Lamp"});
  load_item(lamp);
  // An empty list starts with Ins: the path, then the caption.
  s().check([] {
    EXPECT_TRUE(Headless::screen_has("Attach a file, or every file of a folder")) << Headless::dump();
    EXPECT_EQ(shown(PATH_ROW, 4, 14), "File or folder");
  });
  // Enter in the path field moves on to the caption, and Enter in the caption starts the adding.
  // The one caption goes to all files of the folder.
  s().text("photos").key(keys::ENTER).text("Before the fire").key(keys::ENTER);
  s().check([&] {
    EXPECT_EQ(shown(3, 3, 40), "Attachments  Item: Lamp");
    EXPECT_EQ(shown(5, 3, 76), "Name                              Kind      Size  Added     Caption");
    const std::string today = rt::format_short_date(rt::clock().today());
    // In the order of their names; the hidden file and the inner folder's are left out.
    EXPECT_EQ(Headless::text(FIRST_ROW, 3, 33), rt::pad("front.jpg", 33));
    EXPECT_EQ(shown(FIRST_ROW, 37, 4), "JPEG");
    EXPECT_EQ(shown(FIRST_ROW + 1, 3, 33), "receipt.pdf");
    EXPECT_EQ(shown(FIRST_ROW + 1, 37, 4), "PDF");
    EXPECT_EQ(shown(FIRST_ROW + 2, 3, 33), "scan.png");
    EXPECT_EQ(shown(FIRST_ROW + 2, 37, 4), "PNG");
    // A blank fourth row shows that neither the hidden file nor the one in the inner folder was
    // added.
    EXPECT_EQ(shown(FIRST_ROW + 3, 3, 33), "");
    EXPECT_EQ(shown(FIRST_ROW + 2, 53, 8), today);
    EXPECT_EQ(shown(FIRST_ROW + 2, 63, 16), "Before the fire");
    EXPECT_EQ(shown(WORDS_ROW, 2, 58), "Show (Enter)  Open (Alt+O)  Save as (Alt+S)  Caption (F2)");
    EXPECT_EQ(Headless::fg(WORDS_ROW, 2), 14) << "the word's key letter stands out";
  });
  s().key(keys::ESC);
  // The script above is played during this call; what follows looks at the records left behind
  // once the list is closed.
  run_list({"INVEN", lamp});
  EXPECT_TRUE(s().done());

  // The links come in the order of adding, which is again the order of the names: front.jpg,
  // receipt.pdf, scan.png.
  const std::vector<Link> l = links();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].name, "front.jpg");
  EXPECT_EQ(l[0].owner, "INVEN");
  EXPECT_EQ(l[0].id, lamp);
  EXPECT_EQ(l[0].size, static_cast<int32_t>(photo.size()));
  EXPECT_EQ(l[0].sha, sha_of(photo));
  EXPECT_EQ(l[1].kind, "PDF");
  EXPECT_EQ(l[1].sha, sha_of(receipt));
  EXPECT_EQ(l[2].kind, "PNG");
  EXPECT_EQ(l[2].caption, "Before the fire");
  EXPECT_EQ(contents_kept(), 3);
}

// The name goes through the keyboard, the path, the list and the record, and must come out of each
// unchanged.
TEST_F(Attachments, AFileNameOfAnyScriptIsTypedListedAndKeptAsItIs) {
  write("scans/K\u00fcche-Beleg \u6771\u4eac.pdf", receipt);
  const int32_t lamp = add_item({.description = "Lamp"});
  load_item(lamp);
  s().text("scans/K\u00fcche-Beleg \u6771\u4eac.pdf").key(keys::ENTER).text("F\u00fcr die K\u00fcche").key(keys::ENTER);
  // Padding has to count columns: the name is 20 columns wide but 23 bytes long in UTF-8, so 13
  // blanks follow it.
  s().check([] {
    // The two wide characters take two columns each.
    EXPECT_EQ(Headless::text(FIRST_ROW, 3, 33), rt::pad("K\u00fcche-Beleg \u6771\u4eac.pdf", 33));
    EXPECT_EQ(shown(FIRST_ROW, 37, 4), "PDF");
    EXPECT_EQ(shown(FIRST_ROW, 63, 16), "F\u00fcr die K\u00fcche");
  });
  s().key(keys::ESC);
  run_list({"INVEN", lamp});
  const std::vector<Link> l = links();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].name, "K\u00fcche-Beleg \u6771\u4eac.pdf");
  EXPECT_EQ(l[0].caption, "F\u00fcr die K\u00fcche");
  EXPECT_EQ(l[0].sha, sha_of(receipt));
}

TEST_F(Attachments, TabCompletesTheTypedPathAndListsTheNamesThatFit) {
  const int32_t lamp = add_item({.description = "Lamp"});
  load_item(lamp);
  // One name begins with "pho", so Tab completes it, adds the slash of a folder, and has no
  // choices to list.
  s().text("pho").key(keys::TAB).check([] {
    EXPECT_EQ(shown(PATH_ROW, FIELD_COL, 40), "photos/");
    EXPECT_EQ(shown(CHOICES_ROW, 4, 60), "");
  });
  // Typing goes on after the completion: the text is not selected.
  s().text("f").key(keys::TAB).check([] { EXPECT_EQ(shown(PATH_ROW, FIELD_COL, 40), "photos/front.jpg"); });
  // Nine Backspaces take away "front.jpg" and leave "photos/".
  s().key(keys::BACKSPACE).key(keys::BACKSPACE).key(keys::BACKSPACE).key(keys::BACKSPACE).key(keys::BACKSPACE)
      .key(keys::BACKSPACE).key(keys::BACKSPACE).key(keys::BACKSPACE).key(keys::BACKSPACE);
  // The names in the folder share no beginning, so the text stays as typed and the choices are
  // shown instead. Folders carry a slash, and the hidden file is not offered.
  s().key(keys::TAB).check([] {
    EXPECT_EQ(shown(PATH_ROW, FIELD_COL, 40), "photos/");
    EXPECT_EQ(shown(CHOICES_ROW, 4, 60), "front.jpg  inner/  receipt.pdf  scan.png");
  });
  s().text("zz").key(keys::TAB).check([] { EXPECT_EQ(shown(PATH_ROW, FIELD_COL, 40), "photos/zz"); });
  // F7 leaves the path form without attaching anything, and Esc then leaves the empty list.
  s().key(keys::CTRL_ESC).key(keys::ESC);
  // The count is taken before the run because the queued keys are not played until run_list.
  const int beeps_before = h.display().beeps();
  run_list({"INVEN", lamp});
  EXPECT_GT(h.display().beeps(), beeps_before) << "nothing begins with zz";
  EXPECT_TRUE(links().empty());
}

TEST_F(Attachments, APathThatNamesNothingIsSaidSoAndTheFormStaysForAnother) {
  const int32_t lamp = add_item({.description = "Lamp"});
  load_item(lamp);
  // Ctrl+Enter sends the form straight from the path field, without a stop at the caption.
  s().text("nowhere/at/all").key(keys::CTRL_ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("nowhere/at/all does not exist.")) << Headless::dump();
  });
  // Enter closes the message. The form is still there with the path as typed, so that it can be
  // corrected.
  s().key(keys::ENTER).check([] { EXPECT_EQ(shown(PATH_ROW, FIELD_COL, 40), "nowhere/at/all"); });
  s().key(keys::CTRL_ESC).key(keys::ESC);
  run_list({"INVEN", lamp});
  EXPECT_TRUE(links().empty());
}

TEST_F(Attachments, TheSameBytesAreKeptOnceAndGoWithTheirLastLink) {
  const int32_t lamp = add_item({.description = "Lamp"}), chair = add_item({.description = "Chair"});
  // Other folder, other name, same bytes: the content is recognised by what is in it.
  write("copy/front-again.jpg", photo);
  EXPECT_EQ(attach({"INVEN", lamp}, {"photos/front.jpg"}).added, 1);
  EXPECT_EQ(attach({"INVEN", chair}, {"copy/front-again.jpg"}).added, 1);
  // Two links now share one content.
  EXPECT_EQ(links().size(), 2u);
  EXPECT_EQ(contents_kept(), 1);

  // The same content twice on one record is refused, whatever its name.
  const attachments::AddReport again = attach({"INVEN", lamp}, {"copy/front-again.jpg", "photos/scan.png"});
  EXPECT_EQ(again.added, 1);
  ASSERT_EQ(again.refused.size(), 1u);
  EXPECT_EQ(again.refused[0], "front-again.jpg: it is attached here already, as front.jpg");

  // The loop leaves the wanted record in ATT, and remove_link() acts on that current record. The
  // -1 at the end tells "no such link" from the 0 of a removal that worked.
  auto remove_first_of = [](int32_t owner) {
    rt::RecordFile& f = data::file::ATTACH;
    for (f.get_after(0); f.error() == 0; f.get_after(f.pointer()))
      if (ATT.OWNERID == owner && ATT.KIND == "JPEG") return attachments::remove_link();
    return -1;
  };
  EXPECT_EQ(remove_first_of(lamp), 0);
  // Two contents are left, the photo and the scan that was added to the lamp above.
  EXPECT_EQ(contents_kept(), 2) << "the chair's link keeps the photo";
  EXPECT_EQ(remove_first_of(chair), 0);
  EXPECT_EQ(contents_kept(), 1) << "the photo went with its last link; the scan stays";
}

TEST_F(Attachments, AFileOverTheLimitIsRefusedWithItsSizeAndNothingIsAdded) {
  const int32_t lamp = add_item({.description = "Lamp"});
  // The limit is passed in as 1024 bytes, so an ordinary photo is over it and no huge file has to
  // be made.
  const attachments::AddReport r = attach({"INVEN", lamp}, {"photos/front.jpg"}, "", 1024);
  EXPECT_EQ(r.added, 0);
  ASSERT_EQ(r.refused.size(), 1u);
  EXPECT_EQ(r.refused[0], "front.jpg: it is " + attachments::size_text(static_cast<int64_t>(photo.size())) +
                              "; files of up to 1.0 kB can be attached");
  EXPECT_EQ(attachments::report_text(r), "0 files were added. Not added:\n" + r.refused[0]);
  EXPECT_TRUE(links().empty());
  // The refusal must also leave no content behind that no link points to.
  EXPECT_EQ(contents_kept(), 0);
}

TEST_F(Attachments, WhatIsNoFileIsRefusedAndTheProgramsOwnFilesAreNotAttached) {
  const int32_t lamp = add_item({.description = "Lamp"});
  // Opening a named pipe for reading waits until somebody writes to it. The refusal therefore has
  // to come from the kind of file, before it is opened, or the test would hang here.
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  // Two refusals around one good file: the database file is turned down by where it is, the pipe
  // by what it is, and the scan goes in.
  const attachments::AddReport r = attach({"INVEN", lamp}, {"pipe", "DATA/SET00001.db", "photos/scan.png"});
  EXPECT_EQ(r.added, 1);
  EXPECT_EQ(r.refused, (std::vector<std::string>{"pipe: it is a named pipe (FIFO), not a file",
                                                 "SET00001.db: it is one of the program's own files"}));
}

// The Esc is queued before the run and found when the progress looks at the keyboard between parts
// of the large file.
TEST_F(Attachments, TheProgressCountsTheFilesAndEscStopsAndAddsNothing) {
  const int32_t lamp = add_item({.description = "Lamp"});
  // Enough parts that the progress looks at the keys on the way.
  Bytes big(8 << 20);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 13);
  write("big.bin", big);
  PassingTime passing(h.clock(), "Files");
  // The display that records the progress takes the place of the usual one for this run only.
  rt::set_display(&passing);
  s().key(keys::ESC);
  attachments::AddReport r;
  EXPECT_TRUE(h.run([&] { r = attachments::add_files({{"INVEN", lamp}, {"photos/scan.png", "big.bin"}, ""}); }));
  // Put back before the checks: passing is a local object, and an ASSERT that returns early would
  // leave the program drawing on a display that no longer exists.
  rt::set_display(&h.display());
  EXPECT_EQ(r.error, kit::STOPPED);
  EXPECT_EQ(attachments::report_text(r), "Stopped: no file was added.");
  ASSERT_FALSE(passing.seen.empty());
  // The last progress seen must count against both files, not just the one being read.
  EXPECT_NE(passing.seen.back().find(" Files of 2 Added"), std::string::npos) << passing.seen.back();
  // The scan comes first in the batch and is small, yet it is not kept either: a stopped batch is
  // undone as a whole.
  EXPECT_TRUE(links().empty());
  EXPECT_EQ(contents_kept(), 0);
}

TEST_F(Attachments, EachListShowsItsOwnersFilesOnly) {
  const int32_t lamp = add_item({.description = "Lamp"});
  const int32_t policy = add_policy("Home");
  // The test means something only if both identifiers are equal. A list that looked at the number
  // alone would then show the lamp's photo under the policy.
  ASSERT_EQ(lamp, policy) << "the same identifier in two files";
  attach({"INVEN", lamp}, {"photos/front.jpg"});
  attach({"INS", policy}, {"photos/receipt.pdf"});
  // The local variable policy hides the member function of the same name, so the call names its
  // class.
  ASSERT_TRUE(InventorySet::policy(policy));
  s().check([] {
    EXPECT_EQ(shown(3, 3, 40), "Attachments  Policy: Home");
    EXPECT_EQ(shown(FIRST_ROW, 3, 33), "receipt.pdf");
    EXPECT_EQ(shown(FIRST_ROW + 1, 3, 33), "");
  });
  s().key(keys::ESC);
  run_list({"INS", policy});
}

TEST_F(Attachments, F2EditsTheCaptionAndDelRemovesTheLink) {
  const int32_t lamp = add_item({.description = "Lamp"});
  attach({"INVEN", lamp}, {"photos/front.jpg", "photos/scan.png"}, "old");
  load_item(lamp);
  // Ctrl+Enter on a row opens the form with that file's caption, which also shows its digest.
  s().key(keys::CTRL_ENTER).check([&] {
    EXPECT_TRUE(Headless::screen_has("SHA-256 : " + sha_of(photo))) << Headless::dump();
  });
  // One Backspace clears the whole old caption, so the new text replaces it and is not added to
  // its end.
  s().key(keys::BACKSPACE).text("Front, as bought").key(keys::CTRL_ENTER);
  // Del only asks at first. The link goes with the Enter that follows.
  s().key(keys::DOWN).key(keys::DEL).check([] { EXPECT_EQ(kit::message_line(), rt::centre("Press ENTER to DELETE", 30)); });
  s().key(keys::ENTER).check([] {
    EXPECT_EQ(shown(FIRST_ROW, 3, 33), "front.jpg");
    EXPECT_EQ(shown(FIRST_ROW, 63, 16), "Front, as bought");
    EXPECT_EQ(shown(FIRST_ROW + 1, 3, 33), "");
  });
  s().key(keys::ESC);
  run_list({"INVEN", lamp});
  ASSERT_EQ(links().size(), 1u);
  EXPECT_EQ(links()[0].caption, "Front, as bought");
  EXPECT_EQ(contents_kept(), 1) << "the scan's content went with its link";
}

// The lamp and the chair share the photo, while the receipt belongs to the lamp alone. Deleting
// the lamp must drop both of its links but only the content that nobody else uses.
TEST_F(Attachments, AnItemDeletedTakesItsLinksAndTheirContentsWithIt) {
  const int32_t lamp = add_item({.description = "Lamp"}), chair = add_item({.description = "Chair"});
  attach({"INVEN", lamp}, {"photos/front.jpg", "photos/receipt.pdf"});
  attach({"INVEN", chair}, {"photos/front.jpg"});
  load_item(lamp);
  // This Enter is queued for the delete form and confirms it.
  s().key(keys::ENTER);
  EXPECT_TRUE(open_form(inventory::INVFF, data::action::DELETE).written());
  const std::vector<Link> l = links();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].id, chair);
  EXPECT_EQ(contents_kept(), 1) << "the receipt went; the chair keeps the photo";
}

// Three owners are involved: the claim, a line of the claim, and the item that line refers to.
// Deleting the claim takes the first two with their files. The item lives on, so its scan must be
// the one link left.
TEST_F(Attachments, AClaimDeletedTakesItsOwnAndItsLinesAttachments) {
  const int32_t policy = add_policy("Home");
  const int32_t lamp = add_item({.description = "Lamp"});
  // The claim, its line and the item each get a different file, so the number of contents shows
  // exactly whose files are gone.
  const int32_t claim = add_claim_record({.policy = policy, .description = "Fire", .date = rt::day_number(2026, 5, 1)});
  const int32_t line = add_line(claim, lamp, 10);
  attach({"CLAIMS", claim}, {"photos/receipt.pdf"});
  attach({"ITEMLIST", line}, {"photos/front.jpg"});
  attach({"INVEN", lamp}, {"photos/scan.png"});
  load_claim(claim);
  s().key(keys::ENTER);
  EXPECT_TRUE(h.run([] { insurance::CLAF({data::action::DELETE, 0}); })) << Headless::dump();
  const std::vector<Link> l = links();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].owner, "INVEN");
  EXPECT_EQ(contents_kept(), 1);
}

// Alt+A is pressed inside the item's and the policy's own form, and the title of the list that
// opens tells whose files it shows.
TEST_F(Attachments, EveryOwnersFormOpensItsListWithAltAAndItsWord) {
  // The steps to open each form differ, so a case keeps them as a function that is called inside
  // the run.
  struct Case {
    const char* form;
    std::function<void()> run;
    std::string title;
  };
  const int32_t policy = add_policy("Home");
  const int32_t lamp = add_item({.description = "Lamp"});
  const Case cases[] = {
      {"item", [&] { load_item(lamp); inventory::INVFF({data::action::CHANGE, 0}); }, "Item: Lamp"},
      {"policy", [&] { InventorySet::policy(policy); insurance::INSF({data::action::CHANGE, 0}); }, "Policy: Home"},
  };
  for (const Case& c : cases) {
    // The list is empty: Ins starts; F7 leaves it, Esc the list, F7 the form.
    std::string title;
    // The check stores the title during the run, so title must outlive h.run. It is compared
    // afterwards, where the form can be named in the message.
    s().key(keys::alt('A')).check([&title] { title = shown(3, 3, 40); }).key(keys::CTRL_ESC).key(keys::ESC)
        .key(keys::CTRL_ESC);
    EXPECT_TRUE(h.run(c.run)) << c.form << Headless::dump();
    EXPECT_EQ(title, "Attachments  " + c.title) << c.form;
  }
}

}  // namespace
}  // namespace inv::test

namespace inv::test {
namespace {

// The viewer: the picture between screen rows 3 and 19.
constexpr int VIEW_TOP = 3, VIEW_ROWS = 17;

// Whether the cell shows the colour, dark or bright (its character's
// foreground or its background: 4 red, 2 green, 1 blue, 7 white).
bool shows(int row, int col, int colour) {
  // Adding 8 turns a dark colour into its bright one, 4 into 12 for red. Foreground and background
  // both count, since a cell character may paint the picture with either.
  for (int c : {colour, colour | 8})
    if (Headless::fg(row, col) == c || Headless::bg(row, col) == c) return true;
  return false;
}

// An environment variable set for one scope.
class Setting {
 public:
  // The old value is copied into a string at once, because setenv can make the pointer that getenv
  // returned invalid. A variable that was not set leaves old_ empty.
  Setting(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~Setting() {
    // A variable that did not exist before is removed again and not left as an empty string, which
    // a program could read differently.
    if (old_) ::setenv(name_, old_->c_str(), 1); else ::unsetenv(name_);
  }
  // A copy would put the old value back a second time, perhaps after somebody else had changed it.
  Setting(const Setting&) = delete;
  Setting& operator=(const Setting&) = delete;

 private:
  // Only the pointer is kept, so the name must live as long as the object; the callers pass
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

class Viewing : public Attachments {
 protected:
  // "symbols" has pictures drawn with characters in the screen's cells, where the tests can read
  // their colours, whatever terminal they are started from.
  Viewing() : pictures_("INV_PICTURES", "symbols") {
    lamp = add_item({.description = "Lamp"});
    // Both viewer kinds are at hand: the photo is the first row of the list and the two-page PDF
    // the second.
    attach({"INVEN", lamp}, {"photos/front.jpg", "photos/receipt.pdf"});
    load_item(lamp);
  }
  int32_t lamp = 0;
  Setting pictures_;
};

TEST_F(Viewing, EnterShowsThePhotoUprightInTheScreensOwnCells) {
  s().key(keys::ENTER).check([&] {
    // Cells are about twice as high as wide, so 17 rows give 17 x 2 x 4 / 3 = 45 columns, from 18
    // to 62. The points probed, columns 28 and 52 and rows 7 and 15, lie well inside the four
    // quarters, whose borders meet near column 40 and row 11.
    EXPECT_TRUE(shown(2, 2, 79).starts_with("front.jpg  JPEG, ")) << Headless::dump();
    // 400 x 300 fills the 17 rows, 45 columns wide, centred from column 18.
    const int top = VIEW_TOP + 4, bottom = VIEW_TOP + VIEW_ROWS - 5, left = 28, right = 52;
    EXPECT_TRUE(shows(top, left, 4)) << "red at the top left";
    EXPECT_TRUE(shows(top, right, 2)) << "green at the top right";
    EXPECT_TRUE(shows(bottom, left, 1)) << "blue at the bottom left";
    EXPECT_TRUE(shows(bottom, right, 7)) << "white at the bottom right";
    EXPECT_EQ(Headless::text(top, 10, 1), " ") << "nothing beside the picture";
    EXPECT_EQ(shown(20, 2, 64), "PgUp PgDn page   Open (Alt+O)   Save as (Alt+S)   Back (Esc)");
  });
  // The first Esc returns to the list and the second one leaves it.
  s().key(keys::ESC).check([] { EXPECT_EQ(shown(FIRST_ROW, 3, 33), "front.jpg"); });
  s().key(keys::ESC);
  run_list({"INVEN", lamp});
  EXPECT_TRUE(s().done());
}

TEST_F(Viewing, APdfIsShownAPageAtATime) {
  s().key(keys::DOWN).key(keys::ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("receipt.pdf  PDF, ")) << Headless::dump();
    EXPECT_TRUE(Headless::screen_has("page 1 of 2"));
    // The band covers the top half of the page, so a cell near the top in the middle column is
    // enough to tell the pages apart by colour.
    EXPECT_TRUE(shows(VIEW_TOP + 2, 40, 4)) << "page 1 has a red band at its top" << Headless::dump();
  });
  s().key(keys::PGDN).check([] {
    EXPECT_TRUE(Headless::screen_has("page 2 of 2"));
    EXPECT_TRUE(shows(VIEW_TOP + 2, 40, 2)) << "page 2 a green one" << Headless::dump();
  });
  // Read while the script is still being written, so the check also demands that nothing beeped
  // earlier in the run.
  const int beeps = h.display().beeps();
  s().key(keys::PGDN).check([beeps, this] { EXPECT_EQ(h.display().beeps(), beeps + 1) << "no page 3"; });
  s().key(keys::ESC).key(keys::ESC);
  run_list({"INVEN", lamp});
}

TEST_F(Viewing, ADamagedPhotoOrAFileOfNoShownKindGivesAMessage) {
  // The first third of the JPEG keeps its header, so the file still counts as a photo, but its
  // picture data breaks off.
  write("bad/cut.jpg", Bytes(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(photo.size() / 3)));
  write("bad/notes.txt", text_bytes("just text"));
  attach({"INVEN", lamp}, {"bad/cut.jpg", "bad/notes.txt"});
  // By name: cut.jpg, front.jpg, notes.txt, receipt.pdf.
  s().key(keys::ENTER).check([] { EXPECT_TRUE(Headless::screen_has("The photo is damaged or incomplete.")) << Headless::dump(); });
  // The list comes back with cut.jpg still marked, so two Downs go past front.jpg to notes.txt.
  s().key(keys::ESC).key(keys::DOWN).key(keys::DOWN).key(keys::ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("This file cannot be shown here.")) << Headless::dump();
  });
  s().key(keys::ESC).key(keys::ESC);
  run_list({"INVEN", lamp});
}

TEST_F(Viewing, AStoredCopyWhoseBytesChangedIsSaidToBeDamagedAndNotShown) {
  // A part changed behind the program's back (a disk fault).
  rt::Contents(data::file::ATTACH).put(sha_of(photo), 0, text_bytes("not the photo at all"));
  // The content is still filed under the photo's digest, but its bytes no longer give that digest,
  // so the viewer must show the message in place of a picture.
  s().key(keys::ENTER).check([] {
    EXPECT_TRUE(Headless::screen_has("The stored copy of front.jpg is damaged")) << Headless::dump();
  });
  s().key(keys::ESC).key(keys::ESC);
  run_list({"INVEN", lamp});
}

TEST_F(Viewing, ATerminalWithSixelOrKittyGetsThePictureDrawnOverBlankCellsAndTakenAwayAfter) {
  for (const char* graphics : {"sixel", "kitty"}) {
    // Overrides the fixture's "symbols" for one round. The destructor brings it back before the
    // next round starts.
    Setting setting("INV_PICTURES", graphics);
    std::string overlaid;
    // The overlay is copied while the picture is up, because it is gone again by the time the run
    // ends.
    s().key(keys::ENTER).check([&] { overlaid = h.display().overlaid(); });
    s().key(keys::ESC).key(keys::ESC);
    run_list({"INVEN", lamp});
    SCOPED_TRACE(graphics);
    if (std::string(graphics) == "sixel") {
      // ESC P opens the control string that carries a sixel picture. Its pixels go when the cells
      // are drawn again, so no command to delete it is expected.
      EXPECT_NE(overlaid.find("\x1bP"), std::string::npos) << "a sixel picture";
      EXPECT_EQ(h.display().dropped(), "");
    } else {
      EXPECT_NE(overlaid.find("\x1b_G"), std::string::npos) << "a kitty picture";
      // A kitty terminal keeps pictures apart from its text, and they stay until an explicit
      // delete command is sent.
      EXPECT_EQ(h.display().dropped(), "\x1b_Ga=d,d=A\x1b\\") << "deleted again";
    }
    EXPECT_EQ(h.display().overlaid(), "") << "taken away when the viewer closed";
  }
}

TEST(PictureQuery, TheTerminalIsAskedOnceAndItsAnswerChoosesTheGraphics) {
  ::unsetenv("INV_PICTURES");
  // Static, so the display still exists after the test has returned.
  static rt::MemoryDisplay sixel_terminal;
  // A terminal lists its abilities in this reply, and the 4 among them stands for sixel.
  sixel_terminal.set_answer("\x1b[?62;4;22c");
  rt::Display& before = rt::display();
  rt::set_display(&sixel_terminal);
  EXPECT_EQ(attachments::display_graphics(), media::Graphics::Sixel);
  EXPECT_EQ(sixel_terminal.last_query(), media::graphics_query());
  // The usual display is put back for the tests that follow.
  rt::set_display(&before);
}

// A stand-in for the desktop's opener on the PATH: it writes what it got.
class Opening : public Viewing {
 protected:
  // The record's path is absolute, since the opener need not run in this folder. The bin folder
  // goes in front of the PATH so that this script is found before a real xdg-open, and DISPLAY is
  // set so that there seems to be a desktop.
  Opening()
      : record_(fs::current_path() / "opened.txt"),
        path_("PATH", (fs::current_path() / "bin").string() + ":" + std::getenv("PATH")),
        display_("DISPLAY", ":99") {
    fs::create_directories("bin");
    // The script writes the number of arguments and then each on its own line. It writes under
    // another name and renames at the end, so a record that exists is complete.
    std::ofstream("bin/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record_.string() << ".part'\n"
                                  << "mv '" << record_.string() << ".part' '" << record_.string() << "'\n";
    fs::permissions("bin/xdg-open", fs::perms::owner_all);
  }
  // What the stand-in got, once it has run (it runs on its own).
  std::vector<std::string> opened() {
    // Waits at most 500 x 10 ms, five seconds. If the opener never ran, the result is empty and
    // the caller's check of its size fails.
    for (int i = 0; i < 500 && !fs::exists(record_); ++i) ::usleep(10'000);
    std::vector<std::string> lines;
    std::ifstream in(record_);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  fs::path record_;
  Setting path_, display_;
};

TEST_F(Opening, AltOHandsAPrivateCopyToTheDesktopsViewer) {
  s().key(keys::alt('O')).check([] { EXPECT_TRUE(Headless::screen_has("front.jpg was handed to the desktop's viewer.")); });
  s().key(keys::ENTER).key(keys::ESC);
  run_list({"INVEN", lamp});
  const std::vector<std::string> got = opened();
  // Asserted before the lines are used, since the indexes below would otherwise reach past an
  // empty result.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "1") << "one argument";
  const fs::path copy = got[1];
  EXPECT_EQ(copy.filename(), "front.jpg");
  // Compared inside EXPECT_TRUE so that a failure does not print the bytes of two photos.
  EXPECT_TRUE(file_text(copy) == std::string(photo.begin(), photo.end())) << "the photo's bytes";
  // The copy can be read and written by its owner and nobody else, and the folder two levels up is
  // closed to other users as well.
  EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(copy.parent_path().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(Opening, AFileThatCouldRunIsNeverOpenedOnlySaved) {
  write("bad/run-me.sh", text_bytes("#!/bin/sh\necho hello\n"));
  // The name looks like a photo, but the last ending decides, and a desktop launcher could start a
  // program.
  write("bad/photo.jpg.desktop", text_bytes("[Desktop Entry]\nExec=sh\n"));
  attach({"INVEN", lamp}, {"bad/run-me.sh", "bad/photo.jpg.desktop"});
  // By name: front.jpg, photo.jpg.desktop, receipt.pdf, run-me.sh.
  s().key(keys::DOWN).key(keys::alt('O')).check([] {
    EXPECT_TRUE(Headless::screen_has("This file is a desktop launcher, so it is not opened.")) << Headless::dump();
  });
  // Enter closes the message, and two Downs go from photo.jpg.desktop past receipt.pdf to
  // run-me.sh.
  s().key(keys::ENTER).key(keys::DOWN).key(keys::DOWN).key(keys::alt('O')).check([] {
    EXPECT_TRUE(Headless::screen_has("This file is a script, so it is not opened.")) << Headless::dump();
  });
  s().key(keys::ENTER).key(keys::ESC);
  run_list({"INVEN", lamp});
  ::usleep(100'000);
  // The opener runs on its own, so it was given a moment first; looking at once could miss a start
  // that had just happened.
  EXPECT_FALSE(fs::exists(record_)) << "the opener was never started";
}

TEST_F(Opening, WithoutADesktopTheFileIsToBeSaved) {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  s().key(keys::alt('O')).check([] {
    EXPECT_TRUE(Headless::screen_has("No desktop viewer can be reached from here")) << Headless::dump();
  });
  s().key(keys::ENTER).key(keys::ESC);
  run_list({"INVEN", lamp});
  EXPECT_FALSE(fs::exists(record_));
}

TEST_F(Viewing, SaveAsWritesTheFileWholeReplacesOnlyAfterAskingAndRefusesTheProgramsFiles) {
  const std::string bytes(photo.begin(), photo.end());
  // A file with other contents is already there, so the test can tell keeping it from replacing
  // it.
  std::ofstream("front.jpg") << "mine";
  // The file's own name in the working folder: it exists, and Esc keeps it.
  s().key(keys::alt('S')).check([] { EXPECT_EQ(shown(PATH_ROW, FIELD_COL, 40), "front.jpg"); });
  s().key(keys::CTRL_ENTER).check([] { EXPECT_TRUE(Headless::screen_has("front.jpg exists. Replace it?")); });
  // The file is read during the run, right after Esc. The form is still open then, which is why
  // the next Ctrl+Enter can ask again.
  s().key(keys::ESC).check([] { EXPECT_FALSE(file_text("front.jpg") != "mine") << "not replaced without a yes"; });
  s().key(keys::CTRL_ENTER).key(keys::ENTER).check([] { EXPECT_TRUE(Headless::screen_has("Saved as front.jpg.")) << Headless::dump(); });
  s().key(keys::ENTER).key(keys::ESC);
  run_list({"INVEN", lamp});
  EXPECT_TRUE(file_text("front.jpg") == bytes) << "replaced after the yes";

  data::file::ATTACH.open();
  data::file::ATTACH.get_after(0);
  // A copy of the shared record, so that later reads of the file cannot change which link is
  // saved.
  const data::AttachRecord link = ATT;
  fs::create_directories("saved");
  // An empty result means success; otherwise the text is the message for the user.
  EXPECT_EQ(attachments::save_copy(link, "saved/", false), "");
  EXPECT_TRUE(file_text("saved/front.jpg") == bytes) << "a folder gets the file's own name";
  EXPECT_EQ(fs::status("saved/front.jpg").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  // The same folder without its slash leads to the same file, which now exists and is not replaced
  // while the last argument is false.
  EXPECT_EQ(attachments::save_copy(link, "saved", false), "saved/front.jpg exists already.");
  // Permission to replace does not extend to the program's own database, which is refused even
  // with true.
  EXPECT_EQ(attachments::save_copy(link, "DATA/SET00001.db", true),
            "DATA/SET00001.db is one of the program's own files: give another name.");
}

}  // namespace
}  // namespace inv::test

namespace inv::test {
namespace {

// Damaged and hostile files attached and shown, a few of every kind: each
// shows a picture or says what is wrong, and the viewer goes back to the list.
TEST_F(Viewing, TruncatedAndFlippedFilesOfEveryKindAreShownOrSaidSo) {
  // The fixed seed damages the files the same way in each run, so a failure can be repeated.
  std::mt19937 random(2026);
  std::vector<fs::path> files;
  const std::pair<const char*, Bytes> seeds[] = {
      {"jpg", photo}, {"png", scan}, {"pdf", receipt}, {"heic", media::test::heic_of(media::test::quarters(64, 48))}};
  int n = 0;
  for (const auto& [ext, bytes] : seeds) {
    if (bytes.empty()) continue;  // heif-enc is missing
    for (int k = 0; k < 6; ++k) {
      Bytes b = bytes;
      // Even rounds cut the file to between 1 and size - 1 bytes, so it is never empty and never
      // whole. Odd rounds flip eight bits, each at a different bit position, so no flip can undo
      // another and the bytes are sure to differ from the original.
      if (k % 2 == 0) {
        b.resize(std::uniform_int_distribution<std::size_t>(1, b.size() - 1)(random));
      } else {
        for (int flips = 0; flips < 8; ++flips)
          b[std::uniform_int_distribution<std::size_t>(0, b.size() - 1)(random)] ^=
              static_cast<uint8_t>(1u << (flips % 8));
      }
      // The running number keeps the names apart across the kinds.
      const fs::path p = "hostile/" + std::to_string(n++) + "." + ext;
      write(p, b);
      files.push_back(p);
    }
  }
  attach({"INVEN", lamp}, files);
  const int attached = static_cast<int>(links().size());
  // Equal contents on one item would be refused, so this also shows that no two damaged files came
  // out alike. Three kinds give 18 + 2 = 20 links, four give 26.
  EXPECT_EQ(attached, static_cast<int>(files.size()) + 2) << "beside the photo and the receipt";
  // Each in turn from the top: shown, then back to the list.
  for (int i = 0; i < attached; ++i) {
    // The checks are queued for the whole list before it opens and then played in one run, which
    // also shows that the viewer recovers from one bad file before it gets the next.
    s().key(keys::ENTER).check([] {
      EXPECT_TRUE(Headless::screen_has("Back (Esc)")) << "the viewer is open\n" << Headless::dump();
      // Its picture area holds the picture or the words of what is wrong.
      bool something = false;
      // One row with something on it is enough, since it may be part of a picture or a message. A
      // blank area would mean that the viewer had failed silently.
      for (int row = VIEW_TOP; row < VIEW_TOP + VIEW_ROWS; ++row) something = something || !shown(row, 1, 80).empty();
      EXPECT_TRUE(something) << Headless::dump();
    });
    s().key(keys::ESC).key(keys::DOWN);
  }
  s().key(keys::ESC);
  run_list({"INVEN", lamp});
  EXPECT_TRUE(s().done());
}

}  // namespace
}  // namespace inv::test

namespace inv::test {
namespace {

TEST_F(Viewing, APhotoStoredSidewaysIsShownUprightByItsExifOrientation) {
  // The camera stored the picture turned left and noted that it is to be
  // turned right (orientation 6) to be seen upright.
  const media::Image sideways = media::orient(media::test::quarters(400, 300), media::Orientation::TurnLeft);
  // The orientation is added after encoding, so the stored pixels stay sideways and only the note
  // tells how to turn them.
  write("phone/sideways.jpg", media::test::with_orientation(media::test::jpeg_of(sideways), 6));
  attach({"INVEN", lamp}, {"phone/sideways.jpg"});
  // By name: front.jpg, receipt.pdf, sideways.jpg.
  s().keys({keys::DOWN, keys::DOWN, keys::ENTER}).check([] {
    EXPECT_TRUE(Headless::screen_has("sideways.jpg  JPEG")) << Headless::dump();
    // Upright it is 400 x 300 again, drawn as the first photo is.
    EXPECT_TRUE(shows(VIEW_TOP + 4, 28, 4)) << "red at the top left" << Headless::dump();
    EXPECT_TRUE(shows(VIEW_TOP + 4, 52, 2)) << "green at the top right";
    EXPECT_TRUE(shows(VIEW_TOP + VIEW_ROWS - 5, 28, 1)) << "blue at the bottom left";
  });
  s().key(keys::ESC).key(keys::ESC);
  run_list({"INVEN", lamp});
}

}  // namespace
}  // namespace inv::test
