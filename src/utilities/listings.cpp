#include "utilities/listings.h"

namespace talvera {

// Not built yet: returns to the menu that called it.
void ENTRALIS(RunContext&) {}

}  // namespace talvera
