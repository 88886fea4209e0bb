#include "utilities/maintenance.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void ENTRAMAN(RunContext&) {}

}  // namespace talvera
