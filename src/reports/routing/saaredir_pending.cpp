/*
 * Answers the call with a message and changes no setting.
 */
#include "platform/kit/boxes.h"
#include "reports/routing/routing.h"

namespace inv::reports {

void SAAREDIR() { kit::MESSAGE("The output routing is not available yet."); }

}  // namespace inv::reports
