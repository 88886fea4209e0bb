#include "model/settlement_rules.h"

#include <algorithm>

#include "model/proration.h"

namespace talvera {
namespace {

// A zero without a sign, so that a quota of 0 never shows "-0.00".
double Plain(double x) { return x == 0 ? 0.0 : x; }

// The split scale on `taxed`: 15% on the part up to the bracket and 20% on
// the rest.  `part_at_15` is that part (the bracket itself, or for members
// of a transparent entity their share of it).
double SplitScale(double taxed, double part_at_15) {
  return SumOfRounded({part_at_15 * 15 / 100, (taxed - part_at_15) * 20 / 100});
}

// The unidentified members of a transparent entity always pay 25%.
double Unidentified(const l1::Values& v) { return v[l1::kUnidentifiedMembersBase] * 25 / 100; }

// Members' quota at the rate or, under the split scale, with their share
// T / base of the bracket taxed at 15%.
double MembersQuota(double taxed, const l1::Values& v, const SettlementRegime& r, double rate) {
  const double base = v[l1::kBase];
  if (r.SplitScale() && (rate == 25 || rate == 15)) {
    const double bracket = l1::SplitBracket(r);
    if (base > bracket && base > 0) return SplitScale(taxed, taxed / base * bracket);
    return Money(taxed * 15 / 100);
  }
  return Money(taxed * rate / 100);
}

}  // namespace

namespace l1 {

double SplitBracket(const SettlementRegime& r) {
  if (!r.SplitScale()) return 0;
  return ProratedLimit(kReducedRateBracket, r.period_start, r.period_end,
                       Proration::kReducedRateBracket);
}

void ApplyRateRules(Values& v, const SettlementRegime& r, const Loading& in) {
  const double base = v[kBase];
  const auto clear = [&v](int from, int to) {
    for (int n = from; n <= to; ++n) v[n] = 0;
  };
  if (base <= 0 && !r.Transparent() && !r.Cooperative()) {
    clear(kCooperativeBase, kClosing);
    return;
  }
  if (r.regime == "1") {
    v[kRate] = 10;
  } else if (r.regime == "2") {
    v[kRate] = 25;
  } else if (r.regime == "5" || r.regime == "6") {
    v[kRate] = 1;
  } else if (r.Transparent() && r.transparency == "4") {
    clear(kResidentMembersBase, kGrossQuota);
  } else if (r.Transparent()) {
    v[kResidentMembersBase] = Money(base * r.residents / 100);
    v[kNonResidentMembersBase] = Money(base * r.non_residents / 100);
    v[kUnidentifiedMembersBase] = Money(base * r.unidentified / 100);
    if (base <= 0) {
      v[kRate] = 0;
      v[kGrossQuota] = 0;
    } else if (r.transparency == "1") {
      v[kRate] = 0;
    } else if (r.transparency == "2") {
      v[kRate] = r.ReducedRate() ? 15 : r.reduced_rate == "3" ? 20 : 25;
    } else if (r.transparency == "3") {
      v[kRate] = 25;
    } else if (r.transparency == "5") {
      v[kRate] = r.ReducedRate() ? 15 : 25;
    }
  } else if (r.Cooperative()) {
    v[kCooperativeBase] = in.cooperative_base;
    v[kExtraCooperativeBase] = in.extra_cooperative_base;
    clear(kResidentMembersBase, kUnidentifiedMembersBase);
    v[kRate] = r.cooperative_rate;
    v[kNegativeQuotasToCompensate] = in.negative_quotas_pending;
    v[kNegativeQuotasPending] = in.negative_quotas_pending;
  } else {
    if (!in.row_existed) v[kRate] = r.ReducedRate() ? 15 : 25;
    if (r.ReducedRate() && (v[kRate] == 25 || v[kRate] == 20)) v[kRate] = 15;
  }
}

double GrossQuota(const Values& v, const SettlementRegime& r) {
  const double base = v[kBase];
  const double rate = v[kRate];
  double quota = 0;
  if (r.Transparent()) {
    const double members = SumOfRounded({v[kResidentMembersBase], v[kNonResidentMembersBase]});
    const std::string& type = r.transparency;
    if (type == "1" || type == "2") {
      quota = SumOfRounded({MembersQuota(members, v, r, rate), Unidentified(v)});
    } else if (type == "3") {
      quota = Money(v[kNonResidentMembersBase] * rate / 100);
    } else if (type == "5") {
      const double at_one = v[kBaseAtOnePercent];
      const double one_percent = v[kBaseAtOnePercent] * 1 / 100;
      if (members > at_one) {
        const double taxed = Money(members - at_one);
        quota = SumOfRounded({MembersQuota(taxed, v, r, rate), one_percent, Unidentified(v)});
      } else {
        quota = SumOfRounded({one_percent, Unidentified(v)});
      }
    }
  } else if (r.Cooperative()) {
    return Plain(Money(v[kCooperativeBase] * rate / 100 + v[kExtraCooperativeBase] * 25 / 100));
  } else if (r.SplitScale() && (rate == 25 || rate == 15)) {
    const double bracket = SplitBracket(r);
    quota = base > bracket ? SplitScale(base, bracket) : Money(base * 15 / 100);
  } else {
    quota = Money(base * rate / 100);
  }
  return Plain(Positive(quota));
}

bool Recalculate(Values& v, const SettlementRegime& r, int left) {
  bool accepted = true;
  v[kGrossQuota] = GrossQuota(v, r);
  v[kAdjustedQuota] = v[kGrossQuota];
  if (!r.Cooperative()) {
    v[kNegativeQuotasToCompensate] = 0;
    for (int n = kIncreaseBefore; n <= kDecreaseAfter; ++n) v[n] = 0;
  } else {
    if (left == kCompensationField &&
        v[kNegativeQuotasToCompensate] > v[kNegativeQuotasPending]) {
      v[kNegativeQuotasToCompensate] = v[kNegativeQuotasPending];
      accepted = false;
    }
    double quota = v[kAdjustedQuota];
    if (quota > 0) {
      quota = Positive(RoundedSum({quota, v[kIncreaseBefore], -v[kDecreaseBefore],
                                  v[kSecondIncreaseBefore], -v[kSecondDecreaseBefore]}));
      const double claim = v[kNegativeQuotasToCompensate];
      v[kNegativeQuotasCompensated] = claim > quota ? quota : Positive(claim);
      quota = Positive(Money(quota - v[kNegativeQuotasCompensated]));
    } else {
      // Nothing to compensate against a quota of 0 or less.
      v[kNegativeQuotasCompensated] = 0;
    }
    v[kAdjustedQuota] = Plain(RoundedSum({quota, v[kIncreaseAfter], -v[kDecreaseAfter]}));
  }
  v[kClosing] = Plain(RoundedSum({v[kAdjustedQuota], v[kAddedToQuota]}));
  return accepted;
}

}  // namespace l1

namespace l2 {

Ceilings CeilingsFrom(AmountsView summary) {
  Ceilings c;
  for (int i = 1; i <= 6; ++i) c[i] = Money(summary[kSummaryElement[i - 1]]);
  return c;
}

void LoadSummaryLines(Values& v, const Ceilings& ceilings) {
  for (int l = kSummaryLines.from; l <= kSummaryLines.to; ++l) v[l] = ceilings[l - 8];
}

bool Recalculate(Values& v, const Ceilings& ceilings, double share, int left) {
  bool accepted = true;
  if (left >= kSummaryLines.from && left <= kSummaryLines.to && v[left] > ceilings[left - 8]) {
    v[left] = ceilings[left - 8];
    accepted = false;
  }
  const int from = std::clamp(left, kLines.from, kLines.to + 1);
  double left_of_quota =
      Money(v[1] - SumOfRounded(AmountsView(v), {Applied(1), Applied(from - 1)}));
  for (int l = from; l <= kLines.to; ++l) {
    double applied = 0;
    if (left_of_quota > 0) {
      const double amount = Money(v[l] * share);
      if (amount > left_of_quota) {
        applied = left_of_quota;
      } else if (v[l] > 0) {
        applied = amount;
      }
    }
    v[Applied(l)] = Plain(applied);
    left_of_quota = Money(left_of_quota - applied);
  }
  v[kClosing] =
      Plain(Positive(Money(v[1] - SumOfRounded(AmountsView(v), {Applied(1), Applied(kLines.to)}))));
  return accepted;
}

}  // namespace l2

namespace l5 {

double StateShare(bool joint, bool joint_row_exists, double tr_state_percentage_x100) {
  if (!joint || !joint_row_exists) return 1;
  return Round(tr_state_percentage_x100 / 10000, 4);
}

void Recalculate(Values& v, double share, double state_share, bool joint, From from) {
  if (from == From::kQuota) {
    const double n = RoundedSum({v[kQuota], -Money(v[2] * share), -Money(v[21] * share),
                                 -Money(v[28] * share), -Money(v[29] * share)});
    v[kStateQuota] = Plain(Money(n * state_share));
    v[kOtherQuota] = joint ? Plain(Money(n - v[kStateQuota])) : 0;
  }
  if (from != From::kAdditions) {
    v[kStateAfterPayments] = Plain(RoundedSum({v[kStateQuota], -v[5], -v[6], -v[7]}));
    v[kOtherAfterPayments] = joint ? Plain(RoundedSum({v[kOtherQuota], -v[8], -v[9], -v[10]})) : 0;
  }
  v[kResult] = Plain(RoundedSum({v[kStateAfterPayments], v[13], v[14], v[15]}));
  v[kOtherResult] = joint ? Plain(RoundedSum({v[kOtherAfterPayments], v[16], v[17], v[18]})) : 0;
}

}  // namespace l5

namespace l6 {

int StoredCell(int value) {
  // Each territory k (0-2) stores cells 12k+1..12k+6 and 12k+8..12k+11.
  const int k = (value - 1) / 10;
  const int i = (value - 1) % 10 + 1;  // 1-10
  return 12 * k + (i <= 6 ? i : i + 1);
}

Values StoredValues(const JointTable& grid) {
  Values out;
  for (int n = 1; n <= kValues; ++n) out[n] = grid[StoredCell(n)];
  return out;
}

void Recalculate(JointTable& grid, AmountsView tr, AmountsView l5) {
  const Values stored = StoredValues(grid);
  BoundArrays values{{tr::kRow, tr}, {l5::kRow, l5}, {l6::kRow, AmountsView(stored)}};
  F_GRUPO11(values, grid);
}

}  // namespace l6

}  // namespace talvera
