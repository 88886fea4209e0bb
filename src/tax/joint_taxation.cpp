#include "tax/joint_taxation.h"

namespace talvera {

// The screen is not built yet: it returns at once as if accepted.
bool F_SOCCONJU(RunContext&) { return true; }

}  // namespace talvera
