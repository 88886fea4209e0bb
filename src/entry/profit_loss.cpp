#include "entry/profit_loss.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void ENTRAPER(RunContext&) {}

}  // namespace talvera
