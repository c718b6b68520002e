/*
 * Saves the help context and key aliases on entry and restores them in the destructor, so an early
 * return or exception undoes the entry too.
 */
#include "engine/procedure_scope.h"
#include "platform/kit/file_manager.h"
#include "platform/kit/help_context.h"
#include "platform/kit/key_aliases.h"
#include "platform/runtime/records/record_file.h"

namespace inv::engine {

ProcedureScope::ProcedureScope(const std::string& procedure, const std::string& model,
                               const std::vector<rt::RecordFile*>& files)
    : saved_help_(kit::help_context()), procedure_(procedure) {
  kit::help_context() = {procedure, model};
  handle_ = kit::CFM_INIT(procedure);
  // Null pointers in the list are skipped, so callers need not filter them.
  for (rt::RecordFile* f : files)
    if (f) kit::CFM_CHECK(*f, f->label(), handle_, procedure);
  aliases_ = kit::SAVE_ALIAS();
}

ProcedureScope::~ProcedureScope() {
  kit::CFM_EXIT(procedure_, handle_);
  kit::REST_ALIAS(aliases_);
  kit::help_context() = saved_help_;
}

}  // namespace inv::engine
