#include "tax/cooperatives.h"

namespace talvera {

// The screen is not built yet: it returns at once as if accepted.
bool F_SOCCOOPE(RunContext&) { return true; }

}  // namespace talvera
