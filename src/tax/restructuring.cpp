#include "tax/restructuring.h"

namespace talvera {

// The screen is not built yet: it returns at once as if accepted.
bool F_SOCFUSIO(RunContext&) { return true; }

}  // namespace talvera
