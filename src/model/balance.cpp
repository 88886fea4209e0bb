/*
 * Computes the balance sheet totals as numbers from loaded arrays and as figures over section
 * rows, each summing every line of its side.
 */
#include "model/balance.h"

namespace talvera::bal {

double TotalAssets(AmountsView assets) { return SumOfRounded(assets, kTotalAssets); }

double TotalEquityAndLiabilities(AmountsView equity) {
  return SumOfRounded(equity, kTotalEquityAndLiabilities);
}

double Difference(AmountsView assets, AmountsView equity) {
  // Each total is rounded before the subtraction, so the difference matches the two totals it is
  // taken from.
  return SumOfRounded({TotalAssets(assets), -TotalEquityAndLiabilities(equity)});
}

Figure TotalAssetsFigure(SectionRow assets) { return Figure::Sum(assets, kTotalAssets); }

Figure TotalEquityAndLiabilitiesFigure(SectionRow equity) {
  return Figure::Sum(equity, kTotalEquityAndLiabilities);
}

Figure DifferenceFigure(SectionRow assets, SectionRow equity) {
  return TotalAssetsFigure(assets) - TotalEquityAndLiabilitiesFigure(equity);
}

}  // namespace talvera::bal
