// The transparency regime: the "T2" screen and the members list "T1".
#ifndef TALVERA_TAX_TRANSPARENCY_H_
#define TALVERA_TAX_TRANSPARENCY_H_

namespace talvera {

struct RunContext;

// Runs the transparency screen, then the members list.  Always true.
bool F_SOCTRANS(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_TRANSPARENCY_H_
