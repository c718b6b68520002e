// A policy without a type, a business without a name: such a record is in no
// table and no lookup (a policy's premium would still count in the total).
// Their forms refuse a blank type or name with a message, whether the field
// is left or the form is stored, and keep the record as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/records/company.h"
#include "data/records/ins.h"
#include "data/working_storage.h"
#include "insurance/businesses.h"
#include "insurance/policies.h"
#include "platform/runtime/keyboard/keys.h"
#include "scenarios/inventory_fixture.h"

namespace inv::test {
namespace {

struct Named {
  const char* name;
  engine::FormResult (*form)(const engine::FormRequest&);
  const char* file;  // its label
  std::string message;
  std::function<std::string()> stored;  // the name in the record's buffer
};

void PrintTo(const Named& n, std::ostream* os) { *os << n.name; }

class RequiredNames : public InventorySet, public ::testing::WithParamInterface<Named> {
 protected:
  // The record named "Home", in its buffer as its table opens it.
  int32_t add_home() {
    if (std::string(GetParam().file) == "INS") {
      const int32_t id = add_policy("Home");
      EXPECT_TRUE(policy(id));
      return id;
    }
    const int32_t id = add_business("Home");
    EXPECT_TRUE(business(id));
    return id;
  }
  void reread(int32_t id) { EXPECT_TRUE(std::string(GetParam().file) == "INS" ? policy(id) : business(id)); }
};

TEST_P(RequiredNames, ABlankOneIsRefusedWithAMessage) {
  const Named& n = GetParam();
  const int32_t id = add_home();
  for (int key : {keys::ENTER, keys::CTRL_ENTER}) {
    s().key(keys::DEL).key(key);
    s().check([&n] { EXPECT_TRUE(Headless::screen_has(n.message)) << Headless::dump(); });
    s().key(keys::ENTER).key(keys::CTRL_ESC);
    EXPECT_FALSE(open_form(n.form, data::action::CHANGE).written());
    reread(id);
    EXPECT_EQ(n.stored(), "Home");
  }
  // A new one, its buffer cleared as its table clears it, is stored once it has a name.
  (std::string(n.file) == "INS" ? data::file::INS : data::file::COMPANY).clear();
  s().key(keys::CTRL_ENTER).key(keys::ENTER).text("Auto").key(keys::CTRL_ENTER);
  EXPECT_TRUE(open_form(n.form, data::action::ADD).written());
  EXPECT_EQ(count(n.file), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RequiredNames,
    ::testing::Values(Named{"PolicyType", insurance::INSF, "INS", "A policy needs a type.",
                            [] { return data::INS.TYPE.clip(); }},
                      Named{"BusinessName", insurance::COMF, "COMPANY", "A business needs a name.",
                            [] { return data::COM.COMPANY.clip(); }}),
    [](const ::testing::TestParamInfo<Named>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace inv::test
