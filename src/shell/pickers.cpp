#include "insurance/businesses.h"
#include "insurance/policies.h"
#include "inventory/items.h"
#include "links/pickers.h"
#include "shell/shell.h"

namespace inv::shell {

void hand_in_pickers() { links::hand_in({inventory::INTYLU, insurance::INSLU, insurance::COMTU}); }

}  // namespace inv::shell
