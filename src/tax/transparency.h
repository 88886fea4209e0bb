// The transparency regime: the "T2" screen and the members list "T1".
#ifndef TALVERA_TAX_TRANSPARENCY_H_
#define TALVERA_TAX_TRANSPARENCY_H_

namespace talvera {

struct Declaration;
struct RunContext;

// Runs the transparency screen, then the members list.  Always true.
bool F_SOCTRANS(RunContext& ctx);

// F_TRANS2: the "T2" screen (text block "TF"); false when escaped or
// discarded.
bool F_TRANS2(RunContext& ctx);

// M_BASETRAN, the base shared out among the members: the tax base rounded
// to 2 decimals, 0 when negative unless the transparency type is "3" or "4".
double TransparencyBase(const Declaration& d, double base);

}  // namespace talvera

#endif  // TALVERA_TAX_TRANSPARENCY_H_
