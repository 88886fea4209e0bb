#include "entry/equity_changes.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void ENTRACAM(RunContext&) {}

}  // namespace talvera
