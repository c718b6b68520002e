/*
 * Edits INC.NAME in a one-field form; run_configuration_form supplies the file, reads the record
 * before the form is primed and restores INC when nothing was written.
 */
#include "data/records/invcfg.h"
#include "engine/form/record_form.h"
#include "setup/configuration.h"
#include "setup/owner_name.h"

namespace inv::setup {

void OWNERF() {
  engine::FormConfig c;
  c.procedure = "OwnerF";
  c.place = [](const engine::FormRequest&) { return rt::Rect{9, 15, 7, 50}; };
  c.texts = {{2, 20, "Owner Name", std::nullopt}, {3, 4, "Printed at the head of every report:", std::nullopt}};
  c.fields = {{5, 6, rt::Picture::text(38), rt::VarRef(data::INC.NAME), nullptr, nullptr, ""}};
  run_configuration_form(std::move(c));
}

}  // namespace inv::setup
