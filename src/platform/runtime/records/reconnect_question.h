#pragma once
// What the record service asks when the connection to a database server is
// lost and cannot be made again at once: the screens put a box in its place
// that offers to try again (a form keeps its edit while it is open). Without
// one (the tools without a terminal), a lost connection fails the operation.
#include <functional>
#include <string>

namespace inv::rt {

// why: what happened, in words for a person. true: try again; false: give up.
using ReconnectQuestion = std::function<bool(const std::string& why)>;
void set_reconnect_question(ReconnectQuestion ask);
// false when there is no question to ask.
bool ask_to_reconnect(const std::string& why);

}  // namespace inv::rt
