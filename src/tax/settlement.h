// The settlement: the screens from the gross quota to the amount to pay or
// to refund.
#ifndef TALVERA_TAX_SETTLEMENT_H_
#define TALVERA_TAX_SETTLEMENT_H_

namespace talvera {

struct RunContext;

// Runs the settlement screens.  Always true.
bool F_SOCLIQUI(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_SETTLEMENT_H_
