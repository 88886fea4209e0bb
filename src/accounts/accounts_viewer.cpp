#include "accounts/accounts_viewer.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void VISUACUE(RunContext&) {}

}  // namespace talvera
