#include "tax/settlement.h"

namespace talvera {

// The screen is not built yet: it returns at once as if accepted.
bool F_SOCLIQUI(RunContext&) { return true; }

}  // namespace talvera
