// The settlement: the screens from the gross quota to the amount to pay or
// to refund ("L1", "L2", "L4", "L5") and, under joint taxation, the split of
// the other administrations' share by territory ("L6").
//
// The figure that flows from screen to screen (M_LIQARRAS) is the tax base
// before "L1", then the closing figure of each screen; value 1 of every
// screen is the figure it receives.  Each accepted screen is saved, even
// unedited; saving "L5" marks the settlement as confirmed (ESTADO "L "),
// saving any other screen unconfirms it.
#ifndef TALVERA_TAX_SETTLEMENT_H_
#define TALVERA_TAX_SETTLEMENT_H_

#include <string_view>

namespace talvera {

struct RunContext;

// The running figures of one run of the settlement.
struct SettlementRun {
  double M_LIQARRAS = 0;
};

// Runs the settlement screens.  Always true.
bool F_SOCLIQUI(RunContext& ctx);

// One settlement screen ("1", "2", "4" or "5"); false when escaped or
// discarded.  Takes run.M_LIQARRAS and leaves the screen's closing figure
// in it.
bool F_LIQUI(RunContext& ctx, SettlementRun& run, std::string_view screen);

// The split of the other administrations' share by territory ("L6").
void F_LIQCONJU(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_TAX_SETTLEMENT_H_
