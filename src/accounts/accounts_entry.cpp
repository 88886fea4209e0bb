#include "accounts/accounts_entry.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void ENTRACUE(RunContext&) {}

}  // namespace talvera
