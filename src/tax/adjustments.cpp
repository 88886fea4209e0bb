#include "tax/adjustments.h"

namespace talvera {

// The screen is not built yet: it returns at once as if accepted.
bool F_SOCAJUST(RunContext&) { return true; }

}  // namespace talvera
