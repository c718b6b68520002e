#include <memory>
#include <string>

#include "data/records/invcfg.h"
#include "engine/form/record_form.h"
#include "platform/kit/colours.h"
#include "platform/runtime/values/strings.h"
#include "setup/colour_sets.h"
#include "setup/configuration.h"

namespace inv::setup {

void COLORLU() {
  engine::FormConfig c;
  c.procedure = "ColorLu";
  c.place = [](const engine::FormRequest&) { return rt::Rect{9, 20, 6, 42}; };
  c.texts = {{2, 11, "Enter Color Selection", std::nullopt}};
  c.fields = {{4, 5, rt::Picture::option({"DOS", "STANDARD", "USER1", "USER2", "USER3"}),
               rt::VarRef(data::INC.COLRNAME), nullptr, nullptr, ""}};
  // The set the field shows is on the screen: a choice moved, or put back by Esc.
  auto shown = std::make_shared<std::string>(data::INC.COLRNAME.clip());
  auto show = [shown](const std::string& set) {
    if (rt::equal_nocase(set, *shown)) return;
    *shown = rt::clip(set);
    kit::LPMCOLOR(2, *shown);
  };
  c.on_edit = [show](engine::RecordForm&, const std::string& set) { show(set); };
  c.refresh = [show](engine::RecordForm& f) { show(f.fields().field_text(1)); };
  run_configuration_form(std::move(c));
  // The set stored, or the one the form found when it was left.
  kit::LPMCOLOR(2, data::INC.COLRNAME.clip());
}

}  // namespace inv::setup
