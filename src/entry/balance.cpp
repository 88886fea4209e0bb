#include "entry/balance.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void ENTRABAL(RunContext&) {}

}  // namespace talvera
