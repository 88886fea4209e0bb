#include "tax/group_data.h"

namespace talvera {

// The screen is not built yet: it returns at once as if accepted.
bool F_SOCGRUPO(RunContext&) { return true; }

}  // namespace talvera
