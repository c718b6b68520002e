#pragma once
// The entry and exit steps every table and form shares: the help context, the
// files the procedure needs (through the kit's file manager) and the keystroke
// aliases. Any way out of the procedure restores them.
#include <string>
#include <vector>

#include "platform/kit/help_context.h"
#include "platform/runtime/keyboard/keyboard.h"
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

class ProcedureScope {
 public:
  ProcedureScope(const std::string& procedure, const std::string& model, const std::vector<rt::RecordFile*>& files);
  ~ProcedureScope();
  ProcedureScope(const ProcedureScope&) = delete;
  ProcedureScope& operator=(const ProcedureScope&) = delete;

 private:
  kit::HelpContext saved_help_;
  std::string procedure_;
  int handle_ = 0;
  rt::KeyMap aliases_;
};

}  // namespace inv::engine
