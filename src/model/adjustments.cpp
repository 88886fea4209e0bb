#include "model/adjustments.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "model/special_regimes.h"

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

namespace adj {

void OpenCorrections(int screen, AmountsRef a, double accounting_result,
                     const AdjustmentPass& pass) {
  if (screen == 1) {
    if (a[kOpening] != accounting_result) a[kOpening] = Money(accounting_result);
  } else {
    a[kOpening] = Money(pass.M_DIFER3);
  }
}

void RecalculateCorrections(int screen, AmountsRef a) {
  const Layout& layout = LayoutOf(screen);
  a[kTotalIncreases] = SumOfRounded(a, layout.increases);
  a[kTotalDecreases] = SumOfRounded(a, layout.decreases);
  const bool separate = screen == 1;
  a[kClosing] = RoundedSum({a[kOpening], separate ? a[kSeparateLine] : 0.0,
                            separate ? -a[Decrease(kSeparateLine)] : 0.0, a[kTotalIncreases],
                            -a[kTotalDecreases]});
}

double SeparateLineSubtotal(AmountsView a1) {
  return SumOfRounded({a1[kOpening], a1[kSeparateLine], -a1[Decrease(kSeparateLine)]});
}

void TakeCorrections(int screen, AmountsView a, bool cooperative, AdjustmentPass& pass) {
  pass.M_DIFER1 = Money(pass.M_DIFER1 + a[kTotalIncreases]);
  pass.M_DIFER2 = Money(pass.M_DIFER2 + a[kTotalDecreases]);
  pass.M_DIFER3 = a[kClosing];
  if (screen == 1 && cooperative) {
    pass.M_POSISOC = a[kSeparateLine];
    pass.M_NEGISOC = a[Decrease(kSeparateLine)];
  }
}

}  // namespace adj

namespace a6 {
namespace {

// The smaller of the two.
double AtMost(double x, double limit) { return std::min(x, limit); }

// Step 1: the increases and the free decrease of the screen.
double BaseOfTheScreen(AmountsView a) {
  return RoundedSum({a[kOpening], a[kFreeIncrease], a[kSecondIncrease], -a[kFreeDecrease]});
}

// Step 2: the decrease limited to the positive base.
void LimitedDecrease(AmountsRef a, double base) {
  const double claim = a[kLimitedDecreaseClaimed];
  const double applied = claim > 0 && base > 0 ? Money(AtMost(claim, base)) : 0.0;
  a[kLimitedDecreaseApplied] = applied;
  a[kCopyOfLimitedDecrease] = applied;
}

// Step 3: the cooperative reduction, at most half the base.
void CooperativeReduction(AmountsRef a, int code, double base) {
  const double half = Money(base / 2);
  if (code == kCodeCooperative) {
    a[kCooperativeReductionApplied] = Positive(a[kCooperativeReductionClaimed]);
    a[kCopyOfCooperativeReduction] = a[kCooperativeReductionApplied];
  } else if (code < kCodeCooperative) {
    const double reduction = base > 0 ? half : 0.0;
    a[kCooperativeReductionApplied] = reduction;
    a[kCopyOfCooperativeReduction] = reduction;
    a[kCooperativeReductionClaimed] = reduction;
  }
  if (base > 0 && a[kCooperativeReductionApplied] > half) a[kCooperativeReductionApplied] = half;
}

// Step 4: the capitalisation reserve, the current claim first, together at
// most 10% of the base.
void CapitalisationReserve(AmountsRef a, double base) {
  if (base <= 0) {
    a[kCapitalisationApplied] = 0;
    a[kCapitalisationPendingApplied] = 0;
    return;
  }
  const double tenth = Money(base * 0.10);
  a[kCapitalisationApplied] = AtMost(Positive(a[kCapitalisationClaimed]), tenth);
  a[kCapitalisationPendingApplied] = AtMost(Positive(a[kCapitalisationPendingClaimed]),
                                            Money(tenth - a[kCapitalisationApplied]));
}

// Step 5: the compensation of losses of earlier periods.  False when the
// claim was refused.
bool LossCompensation(AmountsRef a, int code, const BaseInputs& in, double base) {
  bool accepted = true;
  double& claim = a[kLossClaimed];
  if (code == kCodeLosses) {
    if (claim > a[kLossesPending]) {
      claim = a[kLossesPending];
      accepted = false;
    }
  } else {
    claim = a[kLossesPending];
  }
  claim = Positive(claim);
  double& compensated = a[kLossCompensated];
  if (base <= 0) {
    claim = 0;
    compensated = 0;
    return accepted;
  }
  claim = AtMost(claim, base);
  compensated = claim;
  if (a[kLossPercentage] == 0) a[kLossPercentage] = kNoPercentageLimit;
  if (base > in.million && a[kLossPercentage] != kNoPercentageLimit) {
    const double without = a[kLossWithoutLimit];
    double limit = Money(Money((base - without) * a[kLossPercentage] / 100) + without);
    if (limit < 0) limit = 0;
    if (claim > limit) {
      claim = limit;
      compensated = limit;
    }
  }
  const double left =
      Money(base - a[kCapitalisationApplied] - a[kCapitalisationPendingApplied]);
  compensated = AtMost(compensated, left);
  return accepted;
}

// Step 7: the levelling reserve.
void LevellingReserve(AmountsRef a, const BaseInputs& in, double base) {
  for (int claim : {kLevellingAddition, kLevellingAdditionPending,
                    kLevellingReduction, kLevellingReductionPending}) {
    a[claim] = Positive(a[claim]);
  }
  if (base > 0) {
    const double tenth = Money(base * 0.10);
    a[kLevellingAdditionApplied] = 0;
    a[kLevellingAdditionPendingApplied] = 0;
    const double current = AtMost(AtMost(a[kLevellingReduction], tenth), in.million);
    a[kLevellingReductionApplied] = current;
    a[kLevellingReductionPendingApplied] =
        AtMost(AtMost(a[kLevellingReductionPending], Money(tenth - current)),
               Money(in.million - current));
  } else {
    a[kLevellingReductionApplied] = 0;
    a[kLevellingReductionPendingApplied] = 0;
    const double current = AtMost(a[kLevellingAddition], -base);
    a[kLevellingAdditionApplied] = current;
    a[kLevellingAdditionPendingApplied] =
        AtMost(a[kLevellingAdditionPending], Money(-base - current));
  }
}

double LevellingNet(AmountsView a) {
  return RoundedSum({a[kLevellingAdditionApplied], -a[kLevellingReductionApplied],
                     a[kLevellingAdditionPendingApplied], -a[kLevellingReductionPendingApplied]});
}

double ReservesAndCompensation(AmountsView a) {
  return RoundedSum(
      {a[kCapitalisationApplied], a[kCapitalisationPendingApplied], a[kLossCompensated]});
}

// Step 3: the base after the decreases of the screen.
double BaseBeforeReserves(AmountsView a) {
  return Money(BaseOfTheScreen(a) - a[kLimitedDecreaseApplied] - a[kCooperativeReductionApplied]);
}

// Step 6: the base after the capitalisation reserve and the compensation.
double BaseAfterCompensation(AmountsView a) {
  return Money(BaseBeforeReserves(a) - ReservesAndCompensation(a));
}

}  // namespace

void OpenBase(AmountsRef a, double opening, double pending_losses, bool cooperative) {
  a[kOpening] = Money(opening);
  if (!cooperative) {
    if (a[kLossesPending] != pending_losses) a[kLossesPending] = pending_losses;
    if (a[kCooperativeReductionClaimed] != 0) {
      a[kCooperativeReductionClaimed] = 0;
      a[kCopyOfCooperativeReduction] = 0;
      a[kCooperativeReductionApplied] = 0;
    }
  } else if (a[kLossesPending] != 0) {
    a[kLossClaimed] = 0;
    a[kLossesPending] = 0;
    a[kLossCompensated] = 0;
  }
  if (a[kLossPercentage] == 0) a[kLossPercentage] = kNoPercentageLimit;
}

bool RecalculateBase(AmountsRef a, int code, const BaseInputs& in) {
  a[kIncreases] = RoundedSum({a[kFreeIncrease], a[kSecondIncrease]});
  a[kDecreases] = a[kFreeDecrease];
  const double screen_base = BaseOfTheScreen(a);
  LimitedDecrease(a, screen_base);
  a[kDecreases] = Money(a[kDecreases] + a[kLimitedDecreaseApplied]);
  if (in.cooperative) {
    CooperativeReduction(a, code, Money(screen_base - a[kLimitedDecreaseApplied]));
  }
  a[kDecreases] = Money(a[kDecreases] + a[kCooperativeReductionApplied]);
  const double before = BaseBeforeReserves(a);
  CapitalisationReserve(a, before);
  bool accepted = true;
  if (!in.cooperative) accepted = LossCompensation(a, code, in, before);
  const double after = BaseAfterCompensation(a);
  LevellingReserve(a, in, after);
  a[kBase] = Money(after + LevellingNet(a));
  return accepted;
}

bool RaisesCapitalisationPage(AmountsView a) {
  return RoundedSum({a[kCapitalisationClaimed], a[kCapitalisationPendingClaimed]}) != 0;
}

void TakeCooperativeFigures(const AdjustmentPass& pass, AmountsView a6, AmountsRef co) {
  co[co::kIncreasesOfThePass] = RoundedSum({pass.M_DIFER1, pass.M_POSISOC});
  co[co::kDecreasesOfThePass] = RoundedSum({pass.M_DIFER2, pass.M_NEGISOC,
                                            a6[kCapitalisationApplied],
                                            a6[kCapitalisationPendingApplied]});
  co[co::kCooperativeReduction] = a6[kCooperativeReductionApplied];
  co[co::kFreeCorrections] = RoundedSum({a6[kFreeIncrease], -a6[kFreeDecrease]});
  co[co::kLimitedCorrections] = RoundedSum({a6[kSecondIncrease], -a6[kLimitedDecreaseApplied]});
}

}  // namespace a6
}  // namespace talvera
