// Every report, byte for byte, against its expected file written from the
// report layouts by hand: with and without detail where the report asks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/records/records.h"
#include "platform/runtime/keyboard/keys.h"
#include "platform/runtime/records/tag_queue.h"
#include "platform/runtime/values/dates.h"
#include "platform/runtime/values/formats.h"
#include "reports/golden_notation.h"
#include "reports/report_fixture.h"
#include "reports/reports.h"

namespace inv::test {
namespace {

struct Golden {
  const char* name;  // the case, and its file NAME.gold
  void (*report)();
  std::vector<int> answers;       // keys before the routing
  std::function<void()> prepare;  // tags and records in memory
};

std::string show(const std::string& bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n\n";
    } else if (b < 32 || b >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// Where two byte strings part, with the lines around it.
std::string first_difference(const std::string& expected, const std::string& actual) {
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  const std::size_t from = expected.rfind('\n', i > 0 ? i - 1 : 0);
  const std::size_t start = from == std::string::npos ? 0 : from + 1;
  return "first difference at byte " + std::to_string(i) +
         "\nexpected: " + show(expected.substr(start, i - start + 160)) +
         "\nactual:   " + show(actual.substr(start, i - start + 160));
}

// The kettle, the ring and the refrigerator tagged in the table by policy.
void tag_for_policies() { ReportFixture::tag(data::file::INVEN, data::InvenRecord::KINSUR, {2, 7, 1}); }
// The table saw, the toaster, the dining table and the refrigerator tagged in a table by type.
void tag_for_types() { ReportFixture::tag(data::file::INVEN, data::InvenRecord::BY_TYPE, {5, 4, 3, 1}); }

// The dated-task table of the refrigerator, both tasks tagged.
void tag_the_refrigerators_dates() {
  ReportFixture::load_item(1);
  ReportFixture::tag(data::file::DATES, data::DatesRecord::KITEMDATE, {2, 1});
}

// Four more policies: 91.00 for 182 days each.
void add_travel_policies() {
  for (const char* letter : {"A", "B", "C", "D"}) {
    ReportFixture::add_policy([letter] {
      data::INS.TYPE = std::string("Travel ") + letter;
      data::INS.POLICY = std::string("TR-") + letter;
      data::INS.COMPANY = "Beacon Insurance";
      data::INS.START = rt::day_number(2026, 1, 1);
      data::INS.EXPIRATION = rt::day_number(2026, 7, 2);
      data::INS.PREMIUM = 91.00;
    });
  }
}

// Crowns after the amount, a decimal comma, dates day first in four digits.
void regional_settings() {
  rt::Formats f;
  f.currency = "kr";
  f.currency_after = f.currency_space = true;
  f.decimal = ',';
  f.group = '.';
  f.date_order = rt::DateOrder::DayMonthYear;
  f.date_separator = '.';
  f.four_digit_year = true;
  rt::set_formats(f);
}

// The same with the euro sign, a character of one column beyond ASCII.
void euro_settings() {
  regional_settings();
  rt::Formats f = rt::formats();
  f.currency = "€";
  rt::set_formats(f);
}

// Items whose texts are of several scripts, a decomposed accent among them,
// in place of the fixture's, under an owner whose name is not ASCII either.
void items_in_many_scripts() {
  using data::INV;
  ReportFixture::empty(data::file::INVEN);
  ReportFixture::empty(data::file::NOTES);
  ReportFixture::set_configuration("Zoë Łukasiewicz", 1);
  struct Item {
    const char *descrip, *room, *type;
    int32_t qty;
    double cost, value, insvalue;
    const char *maker, *sellor, *serial, *model, *bank, *invoice, *datedesc;
    int32_t date;
  };
  const Item items[] = {
      {"Kaffeemühle, Messing", "Küche", "Küchengerät", 1, 120.00, 90.00, 100.00, "Zassenhaus", "Straßenmarkt Köln",
       "ZH-0001", "Brasilia", "Sparkasse", "R-2024/7", "Straße", rt::day_number(2024, 5, 1)},
      {"a東京の急須と湯呑み", "Küche", "陶器", 2, 45.50, 40.00, 80.00, "Cafe\u0301 Noël Keramik", "מטבח שלום", "", "", "",
       "", "Geschenk", rt::day_number(2023, 12, 24)},
      {"Ковёр ручной работы", "Σαλόνι", "Ковры", 1, 2500.00, 2200.00, 2300.00, "Ковровая фабрика",
       "Ωραίο Σπίτι Α.Ε.", "KV-77", "Классика", "Alpha Bank", "Ф-12", "Куплено", rt::day_number(2022, 3, 15)},
  };
  for (const Item& i : items)
    ReportFixture::add_item([&i] {
      INV.set_DESCRIP(i.descrip);
      INV.ROOM = i.room;
      INV.TYPE = i.type;
      INV.INSUR = "Hausrat";
      INV.QTY = i.qty;
      INV.COST = i.cost;
      INV.VALUE = i.value;
      INV.INSVALUE = i.insvalue;
      INV.MAKER = i.maker;
      INV.SELLOR = i.sellor;
      INV.SERIAL = i.serial;
      INV.MODEL = i.model;
      INV.BANK = i.bank;
      INV.INVOICE = i.invoice;
      INV.DATEDESC = i.datedesc;
      INV.DATE = i.date;
    });
  ReportFixture::set_notes("INVEN", 2, "Ein Geschenk aus 東京; Glasur blau.");
  ReportFixture::set_notes("INVEN", 3, "Wolle auf Baumwolle, handgeknüpft, mit den Mustern aus Täbris:東京 aus Baku.");
}

class GoldenReport : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenReport, WritesTheExpectedBytes) {
  const Golden& g = GetParam();
  ReportFixture f;
  if (g.prepare) g.prepare();
  const ReportOutput out = f.run(g.report, g.answers);
  ASSERT_TRUE(out.routed) << Headless::dump();
  EXPECT_TRUE(out.returned);
  EXPECT_FALSE(out.work_file_left) << "the report deletes its work file after the routing";
  const std::string expected = read_golden(golden_path(std::string(g.name) + ".gold"));
  EXPECT_TRUE(out.bytes == expected) << first_difference(expected, out.bytes);
}

const std::vector<Golden> CASES = {
    {"roor", reports::ROOR, {}, nullptr},
    {"typr", reports::TYPR, {}, nullptr},
    {"inrmr_detail", reports::INRMR, {keys::ENTER}, nullptr},
    {"inrmr_summary", reports::INRMR, {keys::ESC}, nullptr},
    {"intyr_detail", reports::INTYR, {keys::ENTER}, nullptr},
    {"intyr_summary", reports::INTYR, {keys::ESC}, nullptr},
    {"ininsr_detail", reports::ININSR, {keys::ENTER}, nullptr},
    {"ininsr_summary", reports::ININSR, {keys::ESC}, nullptr},
    {"invinstr_detail", reports::INVINSTR, {keys::ENTER}, tag_for_policies},
    {"invinstr_summary", reports::INVINSTR, {keys::ESC}, tag_for_policies},
    {"invtr_detail", reports::INVTR, {keys::ENTER}, tag_for_types},
    {"invtr_summary", reports::INVTR, {keys::ESC}, tag_for_types},
    {"insr_detail", reports::INSR, {keys::ENTER}, nullptr},
    {"insr_summary", reports::INSR, {keys::ESC}, nullptr},
    {"insr_pages", reports::INSR, {keys::ENTER}, add_travel_policies},
    {"insr_regional", reports::INSR, {keys::ENTER}, regional_settings},
    {"insr_euro", reports::INSR, {keys::ENTER}, euro_settings},
    {"insr_empty", reports::INSR, {keys::ENTER}, [] { ReportFixture::empty(data::file::INS); }},
    {"invtr_empty", reports::INVTR, {keys::ENTER}, [] { rt::tag_queue().clear(); }},
    {"comrt",
     reports::COMRT,
     {},
     [] {
       ReportFixture::tag(data::file::COMPANY, data::CompanyRecord::KCOMPANY, {2, 1});
     }},
    {"datrt_detail", reports::DATRT, {keys::ENTER}, tag_the_refrigerators_dates},
    {"datrt_summary", reports::DATRT, {keys::ESC}, tag_the_refrigerators_dates},
    {"iter", reports::ITER, {}, [] { ReportFixture::load_claim(1); }},
    {"inrmr_unicode", reports::INRMR, {keys::ENTER}, items_in_many_scripts},
};

INSTANTIATE_TEST_SUITE_P(Reports, GoldenReport, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace inv::test
