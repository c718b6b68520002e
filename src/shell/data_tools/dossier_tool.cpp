// inv dossier [--set N] [--location NAME | --policy TYPE | --claim N] [--full-size] FILE.pdf:
// the insurance dossier of an inventory's items as a PDF.
#include <algorithm>
#include <charconv>
#include <filesystem>

#include "data/configuration.h"
#include "data/databases.h"
#include "data/fil_stp.h"
#include "data/records/fil.h"
#include "data/records/invcfg.h"
#include "data/stored_records.h"
#include "dossier/dossier.h"
#include "platform/runtime/records/reading_only.h"
#include "platform/runtime/text/utf8.h"
#include "platform/runtime/values/strings.h"
#include "reports/routing/disk_target.h"
#include "shell/command_line.h"
#include "shell/data_tools/data_tools.h"
#include "shell/data_tools/folder_lock.h"
#include "shell/data_tools/tool_args.h"

namespace inv::shell {

namespace fs = std::filesystem;

// The options named here are matched again by hand in run_dossier(), so a change to one has to be
// made in both places.
const std::string_view DOSSIER_HELP =
    "Usage: inv [--dir DIRECTORY] dossier [--set N] [--location NAME | --policy TYPE | --claim N]\n"
    "                                     [--full-size] FILE.pdf\n"
    "\n"
    "Writes the insurance dossier of an inventory as one PDF: a cover (the\n"
    "owner's name, the inventory, the date, the items' value and insured value\n"
    "for each policy), a summary table of the items, then a page for each item\n"
    "with every field, its notes, its dated tasks, its photos and its other\n"
    "files (name, size, SHA-256), its PDF receipts' pages after it. For a claim:\n"
    "the claim with its lines and totals first, then each line's item. Every\n"
    "page has the inventory's name and its number. Paper: Letter where\n"
    "PAPERSIZE or /etc/papersize says so, else A4.\n"
    "\n"
    "  --set N          the inventory numbered N (default: the one inv opens)\n"
    "  --location NAME  only the items in that location\n"
    "  --policy TYPE    only the items insured by a policy of that type\n"
    "  --claim N        claim number N (the CLAID of `inv export`'s CLAIMS)\n"
    "  --full-size      photos as they were taken; otherwise scaled down to\n"
    "                   1600 pixels on their longer side\n"
    "\n"
    "Without a choice every item is in it. Items tagged in inv's lists are\n"
    "tagged only while inv runs: Reports, Insurance Dossier there makes a\n"
    "dossier of them. FILE is written under a temporary name and renamed when\n"
    "whole; an existing file is replaced. The program's own files are refused.\n"
    "\n"
    "Exit status: 0 written, 1 the data cannot be read or the file written,\n"
    "2 a wrong command line.\n";

namespace {

constexpr std::string_view NAME = "dossier";

// The set inv opens: the configuration's, else 1.
int32_t configured_set(const data::StoredFile& invcfg) {
  // A missing configuration record counts as 0, and 0 or less becomes 1: a stored 7 gives 7, a
  // stored 0 gives 1. A number given with --set does not pass through here, so --set 0 stays 0.
  const data::StoredRecord* cfg = data::configuration_record(invcfg);
  const int16_t set = cfg ? static_cast<const data::InvcfgRecord*>(cfg->data())->FILID : 0;
  return set > 0 ? set : 1;
}

std::string owner_name(const data::StoredFile& invcfg) {
  const data::StoredRecord* cfg = data::configuration_record(invcfg);
  return cfg ? static_cast<const data::InvcfgRecord*>(cfg->data())->NAME.clip() : std::string();
}

// The first record with that number wins. Without one the name is made up, "Inventory 7" for 7,
// since whether a set exists is decided by its database file and not by this list.
std::string set_name(const data::StoredFile& fil, int32_t set) {
  for (const data::StoredRecord& r : fil.records)
    if (static_cast<const data::FilRecord*>(r.data())->FILID == set)
      return static_cast<const data::FilRecord*>(r.data())->NAME.clip();
  return "Inventory " + std::to_string(set);
}

// The whole text must be a decimal number: "12x" stops at the x and fails the pointer test, and an
// empty text or a leading space or plus fails too. A number outside the range has already been
// stored in `out` when this returns false, so callers must not go on with it.
bool number(const std::string& t, int32_t low, int32_t high, int32_t& out) {
  auto r = std::from_chars(t.data(), t.data() + t.size(), out);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && out >= low && out <= high;
}

}  // namespace

// Settles the whole command line and the target's name before it takes the lock or reads any data,
// so a mistyped command costs nothing. Then it reads the shared files, picks the inventory and
// hands over to write_dossier().
int run_dossier(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  bool full_size = false, tagged = false;
  // These two flags take no value, so they are removed before the parser sees the rest. --tagged
  // is recognised only to explain why it cannot work from the command line.
  for (const std::string& a : args) {
    if (a == "--full-size")
      full_size = true;
    else if (a == "--tagged")
      tagged = true;
    else
      rest.push_back(a);
  }
  ToolArgs a = parse_tool_args(rest, {"--set", "--location", "--policy", "--claim"});
  if (!a.error.empty()) return usage_error(NAME, a.error);
  if (tagged)
    return usage_error(NAME, "--tagged: items are tagged in inv's lists while it runs, and the tags end with it; "
                             "make a dossier of tagged items with Reports, Insurance Dossier in inv");
  // Each option that is present adds one, so --location with --claim gives 2 and is refused, while
  // 0 is allowed.
  const int chosen = static_cast<int>(a.options.count("--location") + a.options.count("--policy") + a.options.count("--claim"));
  if (chosen > 1) return usage_error(NAME, "choose one of --location, --policy and --claim");
  if (a.plain.size() != 1) return usage_error(NAME, "give the FILE.pdf to write");
  for (const char* named : {"--location", "--policy"})
    if (a.options.count(named) && !rt::text::is_valid(a.options[named]))
      return usage_error(NAME, std::string(named) + " needs its name in UTF-8");
  // Without any of the three options this stays as constructed, which stands for every item.
  dossier::Choice choice;
  if (a.options.count("--location")) {
    choice.kind = dossier::Choice::Kind::Location;
    choice.name = a.options["--location"];
  } else if (a.options.count("--policy")) {
    choice.kind = dossier::Choice::Kind::Policy;
    choice.name = a.options["--policy"];
  } else if (a.options.count("--claim")) {
    choice.kind = dossier::Choice::Kind::Claim;
    // Checks only the form of the number; whether such a claim exists is not looked at here.
    if (!number(a.options["--claim"], 1, INT32_MAX, choice.claim))
      return usage_error(NAME, "--claim needs a claim's number, not " + a.options["--claim"]);
  }
  // -1 marks that --set was not given. 0 cannot serve as the mark, because it is a number the
  // option accepts.
  int32_t set = -1;
  if (a.options.count("--set") && !number(a.options["--set"], 0, 99999, set))
    return usage_error(NAME, "--set needs an inventory number from 0 to 99999, not " + a.options["--set"]);
  // The program has already changed into the working directory, so a relative name must be
  // resolved from the folder the command was started in.
  const fs::path target = user_path(a.plain[0]);
  // Case does not matter: house.PDF is accepted, house.txt and a bare house are not.
  if (!rt::equal_nocase(target.extension().string(), ".pdf")) return usage_error(NAME, "the dossier's FILE ends in .pdf");
  if (std::error_code ec; fs::is_directory(target, ec)) return data_error(NAME, target.string() + " is a folder, not a file");
  if (std::string own = reports::own_file_refusal(target, target.string(), ""); !own.empty()) return data_error(NAME, own);

  FolderLock lock;
  if (std::string why = lock_for_reading(lock); !why.empty()) return data_error(NAME, why);
  rt::ReadingOnly reading;
  // The map's keys are case-sensitive, so "invcfg" and "FIL" must be spelled exactly so below;
  // at() throws where a key is missing.
  std::map<std::string, data::StoredFile> shared = data::read_shared(".");
  if (set < 0) set = configured_set(shared.at("invcfg"));
  std::error_code ec;
  // Tested after the default is filled in, so a configured inventory whose file is gone is refused
  // just like a wrong --set.
  if (!fs::exists(data::set_database_file(".", set), ec))
    return data_error(NAME, "there is no inventory numbered " + std::to_string(set) + " in " + fs::current_path().string());
  // Must come before write_dossier(), which is given the inventory's name but not its number: this
  // call is the only place where the chosen set is passed on.
  data::form_set_names(set);
  // Filled by position: owner's name, inventory's name, full size. The first two are both strings,
  // so swapping them would still compile.
  const dossier::Options options{owner_name(shared.at("invcfg")), set_name(shared.at("FIL"), set), full_size};
  const dossier::Written w = dossier::write_dossier(target, choice, options);
  if (!w.error.empty()) return data_error(NAME, w.error + ": nothing was written");
  command_out() << "inv dossier: inventory " << set << ", " << w.items << (w.items == 1 ? " item, " : " items, ")
                << w.photos << " photos, " << w.pages << " pages in " << target.string() << "\n";
  return 0;
}

}  // namespace inv::shell
