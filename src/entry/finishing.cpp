#include "entry/finishing.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void ACABAR(RunContext&) {}

}  // namespace talvera
