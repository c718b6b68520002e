/*
 * Holds one reconnect callback for the process, on the heap and never freed, so it outlives the
 * destructors of globals.
 */
#include "platform/runtime/records/reconnect_question.h"

namespace inv::rt {

namespace {

ReconnectQuestion& question() {
  static auto* q = new ReconnectQuestion;
  return *q;
}

}  // namespace

void set_reconnect_question(ReconnectQuestion ask) { question() = std::move(ask); }

bool ask_to_reconnect(const std::string& why) { return question() && question()(why); }

}  // namespace inv::rt
