#include "model/adjustments.h"

#include <initializer_list>
#include <string_view>

namespace talvera {
namespace adj {

namespace {

double ValueOf(const CompanySnapshot& s, std::string_view code, int n) { return s.Value({code, 1, n}); }

// Σ of values of a section over the ranges, each rounded.
double SumOf(const CompanySnapshot& s, std::string_view code, std::initializer_list<Range> ranges) {
  double total = 0;
  for (const Range& r : ranges) {
    for (int n = r.from; n <= r.to; ++n) total = Money(total + Money(ValueOf(s, code, n)));
  }
  return total;
}

}  // namespace

double TotalOfIncreases(const CompanySnapshot& s) {
  double t = SumOf(s, "A1", {{3, 14}});
  t = Money(t + SumOf(s, "A2", {{2, 7}, {9, 16}}));
  if (s.Present("A3")) {
    t = Money(t + SumOf(s, "A3", {{2, 6}, {8, 16}}));
    if (s.Present("A6")) t = Money(t + Money(ValueOf(s, "A6", a6::kSecondIncrease)));
  }
  t = Money(t + SumOf(s, "A4", {{2, 7}, {9, 16}}));
  return Money(t + Money(ValueOf(s, "A6", a6::kFreeIncrease)));
}

double TotalOfDecreases(const CompanySnapshot& s) {
  double t = SumOf(s, "A1", {{23, 34}});
  t = Money(t + SumOf(s, "A2", {{22, 28}, {30, 36}}));
  if (s.Present("A3")) {
    t = Money(t + SumOf(s, "A3", {{22, 28}, {30, 36}}));
    if (s.Present("A6")) t = Money(t + Money(ValueOf(s, "A6", a6::kLimitedDecreaseApplied)));
  }
  t = Money(t + SumOf(s, "A4", {{22, 36}}));
  t = Money(t + Money(ValueOf(s, "A6", a6::kCooperativeReductionApplied)));
  return Money(t + Money(ValueOf(s, "A6", a6::kFreeDecrease)));
}


}  // namespace adj

namespace a6 {

Figure CapitalisationReserveApplied() {
  return Value(kCapitalisationApplied) + Value(kCapitalisationPendingApplied);
}

Figure LevellingAdditionsApplied() {
  return Value(kLevellingAdditionApplied) + Value(kLevellingAdditionPendingApplied);
}

Figure LevellingReductionsApplied() {
  return Value(kLevellingReductionApplied) + Value(kLevellingReductionPendingApplied);
}

Figure BaseBeforeReductions() {
  return Value(kBase) + Value(kCapitalisationApplied) + Value(kCapitalisationPendingApplied) +
         Value(kLossCompensated) - Value(kLevellingAdditionApplied) -
         Value(kLevellingAdditionPendingApplied) + Value(kLevellingReductionApplied) +
         Value(kLevellingReductionPendingApplied);
}

Figure BaseBeforeLevelling() {
  return Value(kBase) - Value(kLevellingAdditionApplied) - Value(kLevellingAdditionPendingApplied) +
         Value(kLevellingReductionApplied) + Value(kLevellingReductionPendingApplied);
}

}  // namespace a6
}  // namespace talvera
