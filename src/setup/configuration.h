#pragma once
// The configuration record as the set-up screens read and write it (the one
// record data::get_configuration() finds), and a form over it that puts the
// settings back when it is left.

#include "engine/form/form_config.h"
#include "engine/form/form_request.h"

namespace inv::setup {

// Reads the configuration record into INC (the file must be open). A record
// gone since start-up is added again with the settings the program holds, so
// none is lost; any other file error stops the program.
void read_configuration();
// Runs a record form over the configuration, changing its record: it is
// read before the instance's priming, and a form left without storing puts
// INC back as it was read.
engine::FormResult run_configuration_form(engine::FormConfig config);

}  // namespace inv::setup
