#include "model/form_boxes.h"

#include <string>
#include <utility>

#include "model/adjustments.h"
#include "model/balance.h"
#include "model/profit_loss.h"
#include "model/snapshot.h"
#include "model/special_regime_rules.h"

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

namespace {

Figure D3(int n) { return Figure::Element({"D3", 1}, n); }

// The figure when the entity's imputations are shared, otherwise 0.
Figure WhenShared(Figure f) {
  return SnapshotFigure([f = std::move(f)](const CompanySnapshot& s) {
    return SharedImputations(s) ? f.Evaluate(s) : 0.0;
  });
}

}  // namespace

Figure FourthFamily(int line) { return D3(line); }
Figure FourthFamilyApplied(int line) { return D3(line + 30); }
Figure FourthFamilyLeft(int line) { return D3(line) - D3(line + 30); }
Figure FourthFamilyTotal() { return Figure::Sum({"D3", 1}, {1, 12}); }
Figure FourthFamilyAppliedTotal() { return Figure::Sum({"D3", 1}, {31, 42}); }
Figure FourthFamilyLeftTotal() {
  return Figure::Sum({"D3", 1}, {2, 12}) - Figure::Sum({"D3", 1}, {32, 42});
}
Figure FourthFamilyFurther() { return D3(13); }

Figure CapitalisationClaimed(bool earlier) {
  return a6::Value(earlier ? a6::kCapitalisationPendingClaimed : a6::kCapitalisationClaimed);
}
Figure CapitalisationApplied(bool earlier) {
  return a6::Value(earlier ? a6::kCapitalisationPendingApplied : a6::kCapitalisationApplied);
}
Figure CapitalisationLeft(bool earlier) {
  return Figure::Positive(CapitalisationClaimed(earlier) - CapitalisationApplied(earlier));
}
Figure CapitalisationClaimedTotal() { return CapitalisationClaimed(false) + CapitalisationClaimed(true); }
Figure CapitalisationAppliedTotal() { return CapitalisationApplied(false) + CapitalisationApplied(true); }
Figure CapitalisationLeftTotal() {
  return Figure::SumOf({CapitalisationLeft(false), CapitalisationLeft(true)});
}
Figure ReservesAllocated() { return Figure::Element(pe::kDistribution2016, 4); }

Figure MembersBase() {
  return SnapshotFigure([](const CompanySnapshot& s) {
    return t1::MembersBase(s.Value(ElementOf(a6::kRow, a6::kBase)), s.declaration.M_TIPOTRAN);
  });
}

bool SharedImputations(const CompanySnapshot& s) {
  return MembersBase().Evaluate(s) > 0 && s.declaration.M_TIPOTRAN != "4";
}

Figure EntityResult() { return Figure::Element(adj::kA1, adj::kOpening); }
Figure EntityCapitalisationLeft() {
  return a6::Value(a6::kCapitalisationClaimed) - a6::Value(a6::kCapitalisationApplied);
}
Figure EntityBaseBeforeLevelling() {
  return a6::Value(a6::kBase) - a6::Value(a6::kLevellingAdditionApplied) +
         a6::Value(a6::kLevellingReductionApplied);
}
Figure EntityWithholdings() { return Settlement("L5", 2) + Settlement("L5", 21); }
Figure EntityDeclaredResult() { return Figure::Element({"T2", 1}, 17); }
Figure EntityDeclaredBase() { return Figure::Element({"T2", 1}, 18); }

Figure ImputedAmount(int line) { return WhenShared(Figure::Element({"T2", 1}, line + 8)); }
Figure ImputedPercentage(int line) { return WhenShared(Figure::Element({"T2", 1}, line)); }
Figure ImputedReductions() { return WhenShared(Figure::Sum({"L2", 1}, {3, 9})); }
Figure ImputedIncentives() { return WhenShared(Settlement("L4", 7)); }

}  // namespace talvera::box
