#include "setup/configuration.h"

#include <string>

#include "data/records/invcfg.h"
#include "data/working_storage.h"
#include "engine/file_errors.h"
#include "engine/form/record_form.h"
#include "platform/kit/boxes.h"

namespace inv::setup {

namespace {

constexpr int CONFIG_RECORD = 1;

void stop_on_error(const rt::RecordFile& file) {
  if (file.error() != 0) kit::WARNFS(std::to_string(file.error()) + " " + file.error_text());
}

}  // namespace

void read_configuration() {
  rt::RecordFile& file = data::file::invcfg;
  const data::InvcfgRecord held = data::INC;
  file.get(CONFIG_RECORD);
  if (!engine::ended(file)) return;
  file.clear();
  data::INC = held;
  file.add();
  stop_on_error(file);
}

void write_configuration() {
  data::file::invcfg.put();
  stop_on_error(data::file::invcfg);
}

engine::FormResult run_configuration_form(engine::FormConfig config) {
  config.file = &data::file::invcfg;
  data::InvcfgRecord as_read = data::INC;
  auto prime = std::move(config.prime);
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
