// Listings of declarations (main menu option 2).
#ifndef TALVERA_UTILITIES_LISTINGS_H_
#define TALVERA_UTILITIES_LISTINGS_H_

namespace talvera {

struct RunContext;

// Prints the listing chosen in MOPCION ("1" to "4").
void ENTRALIS(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_UTILITIES_LISTINGS_H_
