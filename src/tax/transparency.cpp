#include "tax/transparency.h"

namespace talvera {

// The screen is not built yet: it returns at once as if accepted.
bool F_SOCTRANS(RunContext&) { return true; }

}  // namespace talvera
