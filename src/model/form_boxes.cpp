#include "model/form_boxes.h"

#include <string>
#include <utility>

#include "model/adjustments.h"
#include "model/balance.h"
#include "model/profit_loss.h"
#include "model/snapshot.h"

namespace talvera::box {

Figure Asset(int n) { return Figure::Element(bal::kAssets2016, n); }
Figure AssetSum(int from, int to) { return Figure::Sum(bal::kAssets2016, {from, to}); }
Figure AssetPair(int i, int j) { return Asset(i) + Asset(j); }

Figure Equity(int n) { return Figure::Element(bal::kEquity2016, n); }
Figure EquitySum(int from, int to) { return Figure::Sum(bal::kEquity2016, {from, to}); }
Figure EquityPair(int i, int j) { return Equity(i) + Equity(j); }

Figure Account(int n) { return Figure::Element(pe::kAccount2016, n); }
Figure AccountSum(int from, int to) { return Figure::Sum(pe::kAccount2016, {from, to}); }
Figure AccountPair(int i, int j) { return Account(i) + Account(j); }

Figure DistributionShown(int n) {
  return Figure::Positive(Figure::Element(pe::kDistribution2016, n));
}
Figure DistributionBase() { return Figure::SumOfPositives(pe::kDistribution2016, {1, 3}); }
Figure DistributionToReserves() { return Figure::SumOfPositives(pe::kDistribution2016, {4, 6}); }
Figure DistributionRemainder() {
  return Figure::Positive(DistributionBase() - Figure::SumOfPositives(pe::kDistribution2016, {4, 11}));
}

Figure AccountingResult() { return Figure::Element(pe::kDistribution2016, pe::kResult); }
Figure ResultAfterFirstCorrection() {
  return AccountingResult() + Increase("A1", 2) - Decrease("A1", 2);
}
Figure Increase(std::string_view code, int line) {
  return Figure::Element({code, 1}, adj::Increase(line));
}
Figure Decrease(std::string_view code, int line) {
  return Figure::Element({code, 1}, adj::Decrease(line));
}

Figure Settlement(std::string_view code, int n) { return Figure::Element({code, 1}, n); }

Figure WhenRegime(char regime, Figure f) {
  return SnapshotFigure([regime, f = std::move(f)](const CompanySnapshot& s) {
    return s.declaration.M_REGTRIBU == std::string(1, regime) ? f.Evaluate(s) : 0.0;
  });
}

Figure UnlessRegime(char regime, Figure f) {
  return SnapshotFigure([regime, f = std::move(f)](const CompanySnapshot& s) {
    return s.declaration.M_REGTRIBU != std::string(1, regime) ? f.Evaluate(s) : 0.0;
  });
}

Figure TaxRate() {
  return SnapshotFigure([](const CompanySnapshot& s) {
    if (s.declaration.M_REGTRIBU == "3" && s.declaration.M_TIPOTRAN == "4") return 0.0;
    return s.Value({"L1", 1, 7});
  });
}

Figure NonResidentShareOf(int l5_value) {
  return SnapshotFigure([l5_value](const CompanySnapshot& s) {
    const Declaration& d = s.declaration;
    const double k = d.M_REGTRIBU == "3" && d.M_TIPOTRAN == "3" ? Money(d.M_NORETRAN / 100) : 1.0;
    return Money(s.Value({"L5", 1, l5_value}) * k);
  });
}

}  // namespace talvera::box
