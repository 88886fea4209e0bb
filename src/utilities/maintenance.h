// File maintenance (main menu option 3): indexes, deleting a declaration,
// settings and the transfer from the previous year.
#ifndef TALVERA_UTILITIES_MAINTENANCE_H_
#define TALVERA_UTILITIES_MAINTENANCE_H_

namespace talvera {

struct RunContext;

// Runs the maintenance task chosen in MOPCION ("1" to "4").
void ENTRAMAN(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_UTILITIES_MAINTENANCE_H_
