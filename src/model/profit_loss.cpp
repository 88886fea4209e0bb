#include "model/profit_loss.h"

namespace talvera::pe {

double ResultOfTheYear(AmountsView account) { return SumOfRounded(account, kResultOfYear); }

void TakeResultOfTheYear(AmountsView account, AmountsRef equity, AmountsRef distribution) {
  const double result = ResultOfTheYear(account);
  equity[bal::kResultOfYear] = result;
  distribution[kResult] = result;
  distribution[kRemainder] =
      Money(SumOfRounded(distribution, kBase) - SumOfRounded(distribution, kApplications));
}

DistributionTotals ShownDistribution(AmountsView distribution) {
  DistributionTotals t;
  t.base = SumOfPositives(distribution, kBase);
  t.applied = SumOfPositives(distribution, kApplications);
  t.remainder = Positive(Money(t.base - t.applied));
  t.total = Money(t.applied + t.remainder);
  return t;
}

}  // namespace talvera::pe
