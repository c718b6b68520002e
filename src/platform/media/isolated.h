#pragma once
// A reader of complex, hostile-prone formats run in a child process of its
// own: a crash, a hang or a runaway allocation there ends the child, never
// the program. The child gets the limits' time and working memory, no
// terminal and none of the program's files; its picture comes back through a
// pipe and is checked against the limits before it is allocated here.
#include <functional>

#include "platform/media/decode_request.h"
#include "platform/media/decoded.h"
#include "platform/media/kind.h"
#include "platform/media/result.h"

namespace inv::media {

using ChildWork = std::function<Result<Decoded>()>;

// Runs work in a child (fork, no new program) and gives back its result;
// kind names the file in the messages. A child that ends without an answer
// (killed by a signal, out of memory) gives a Failed failure; one past the
// time limit is killed and gives TimedOut; request.stop gives Stopped.
Result<Decoded> run_isolated(Kind kind, const ChildWork& work, const DecodeRequest& request);

}  // namespace inv::media
