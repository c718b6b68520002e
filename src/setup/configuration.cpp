/*
 * Reads the configuration record into INC for the set-up screens and runs a form over it, keeping
 * a copy of INC so that a lost record or an abandoned form costs no settings.
 */
#include "setup/configuration.h"

#include "data/configuration.h"
#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/record_form.h"

namespace inv::setup {

void read_configuration() {
  rt::RecordFile& file = data::file::invcfg;
  const data::InvcfgRecord held = data::INC;
  data::get_configuration();
  if (!engine::ended(file)) return;
  file.clear();
  data::INC = held;
  file.add();
  engine::stop_on_error(file);
}

engine::FormResult run_configuration_form(engine::FormConfig config) {
  config.file = &data::file::invcfg;
  data::InvcfgRecord as_read = data::INC;
  auto prime = std::move(config.prime);
  // The caller's priming runs after the read and so sees the stored settings. as_read is captured
  // by reference, which holds because the form runs before this function returns.
  config.prime = [prime = std::move(prime), &as_read](engine::RecordForm& form) {
    read_configuration();
    as_read = data::INC;
    return !prime || prime(form);
  };
  engine::FormResult result = engine::RecordForm(std::move(config)).run({data::action::CHANGE, 0});
  if (!result.written()) data::INC = as_read;
  return result;
}

}  // namespace inv::setup
