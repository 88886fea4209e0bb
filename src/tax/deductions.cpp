#include "tax/deductions.h"

namespace talvera {

// The screen is not built yet: it returns at once as if accepted.
bool F_SOCDEDUC(RunContext&) { return true; }

}  // namespace talvera
