// Values in records: a group read and written as one string, money exact to
// the cent.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "data/records/records.h"
#include "platform/kit/kit_files.h"

namespace inv::data {
namespace {

TEST(RecordValues, GroupsReadAndWriteTheirPartsAsOneString) {
  InvenRecord r;
  r.set_DESCRIP("Chair, oak, with arms");
  EXPECT_EQ(r.DESCRIP_A.str(), "Chair, o");
  EXPECT_EQ(r.DESCRIP_B.clip(), "ak, with arms");
  EXPECT_EQ(r.DESCRIP(), "Chair, oak, with arms" + std::string(21, ' '));
  r.set_DESCRIP(std::string(50, 'x'));  // cut at the group's 42
  EXPECT_EQ(r.DESCRIP(), std::string(42, 'x'));

  ClaimsRecord c;
  c.set_DESCRIPTION("Water");
  EXPECT_EQ(c.DESCRIPA.clip(), "Water");
  EXPECT_TRUE(c.DESCRIPB.blank());
  EXPECT_EQ(c.DESCRIPTION().size(), 43u);

  XmemRecord x;
  x.NAME_INV = "DATA\\INV00001";
  x.NAME_ITE = "DATA\\ITM00001";
  EXPECT_EQ(x.SETNAMES().substr(0, 13), "DATA\\INV00001");
  EXPECT_EQ(x.SETNAMES().substr(8 * 13), "DATA\\ITM00001");

  PrintRouting p;
  p.set_DEVICE("  x");
  EXPECT_EQ(p.DEVMARK3.str(), "x");
  EXPECT_EQ(p.DEVICE(), "  x     ");

  kit::HelpPageRecord h;
  h.set_HELPNAME(std::string("Main") + std::string(8, ' ') + "Global");
  EXPECT_EQ(h.PROCNAME.clip(), "Main");
  EXPECT_EQ(h.LABELNAME.clip(), "Global");

  kit::ColourSetRecord y;
  std::string bytes(48, '\0');
  bytes[0] = 1;    // entry 0 red
  bytes[47] = 63;  // entry 15 blue
  y.set_G_COLORS(bytes);
  EXPECT_EQ(y.G_COLOR[0].VRED, 1);
  EXPECT_EQ(y.G_COLOR[15].VBLUE, 63);
  EXPECT_EQ(y.G_COLORS(), bytes);
}

TEST(RecordValues, MoneyIsExactToTheCent) {
  InvenRecord r;
  r.COST = 999999999.99;
  EXPECT_EQ(r.COST.scaled, 99999999999);
  r.VALUE = 0.1 + 0.2;
  EXPECT_EQ(r.VALUE.scaled, 30);
  r.VALUE = 1.005;  // just below a half in binary: still a half
  EXPECT_EQ(r.VALUE.scaled, 101);
  r.VALUE = -2.675;
  EXPECT_EQ(r.VALUE.scaled, -268);
  r.VALUE = 1.0049;
  EXPECT_EQ(r.VALUE.scaled, 100);
  ClaimsRecord c;
  c.TAXES = 99.9;
  EXPECT_EQ(c.TAXES.scaled, 999);
  c.PROFIT = 1234.5;  // beyond 3 digits: limited to 99.9
  EXPECT_EQ(c.PROFIT.scaled, 999);
  r.INSVALUE = std::numeric_limits<double>::quiet_NaN();  // a failed calculation stores no value
  EXPECT_EQ(r.INSVALUE.scaled, 0);
}

}  // namespace
}  // namespace inv::data
