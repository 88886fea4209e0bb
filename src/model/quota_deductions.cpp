#include "model/quota_deductions.h"

#include <algorithm>

namespace talvera {
namespace {

double AtMost(double x, double limit) { return std::min(x, limit); }

// An amount spread over lines: each line takes its own value (0 when not
// positive) up to what is left and up to what its cap leaves.
class Spread {
 public:
  explicit Spread(double amount) : left_(Positive(amount)) {}

  // Starts a cumulative cap: the lines taken from now on together take at
  // most `cap`.
  void StartCap(double cap) {
    cap_ = cap;
    capped_ = true;
    taken_under_cap_ = 0;
  }
  void EndCap() { capped_ = false; }

  double Take(double value, double line_cap) {
    double a = AtMost(Positive(Money(value)), line_cap);
    a = AtMost(a, left_);
    if (capped_) a = AtMost(a, Money(cap_ - taken_under_cap_));
    a = Positive(a);
    left_ = Money(left_ - a);
    if (capped_) taken_under_cap_ = Money(taken_under_cap_ + a);
    return a;
  }
  double Take(double value) { return Take(value, value); }

 private:
  double left_;
  double cap_ = 0;
  bool capped_ = false;
  double taken_under_cap_ = 0;
};

// Σ of what lines r of `row` take; with `applied_at`, line l's share is
// stored in value applied_at(l).
double TakeLines(Spread& s, AmountsRef row, Range r, int (*applied_at)(int) = nullptr) {
  double total = 0;
  for (int line = r.from; line <= r.to; ++line) {
    const double a = s.Take(row[line]);
    if (applied_at != nullptr) row[applied_at(line)] = a;
    total = Money(total + a);
  }
  return total;
}

}  // namespace

double TransparencyShare(const Declaration& d) {
  if (d.M_REGTRIBU == "3" && d.M_TIPOTRAN == "3") return Money(d.M_NORETRAN / 100);
  return 1;
}

double SecondFamilyRate(AmountsView summary, const QuotaShare& q) {
  return Money(summary[sum::kSecondRaising] * q.share) > q.quota * 0.10 ? 0.50 : 0.25;
}

double SixthFamilyRaisedRate(AmountsView summary, const QuotaShare& q) {
  return Money(summary[sum::kSixthRaising] * q.share) > q.quota * 0.10 ? 0.90 : 0.60;
}

SixthFamilyLimits SixthFamilyLimitsOf(AmountsView summary, const QuotaShare& q) {
  SixthFamilyLimits l;
  l.each_line = Money(q.quota * 0.50);
  l.line7 = AtMost(Money(summary[sum::kSixthRaisedLine] * q.share),
                   Money(q.quota * SixthFamilyRaisedRate(summary, q)));
  l.group = AtMost(Money(summary[sum::kSixthGroup] * q.share), l.each_line);
  return l;
}

double SixthFamilyLimits::Total(AmountsView summary) const {
  double individual = 0;
  for (int line = d4::kIndividualLines.from; line <= d4::kIndividualLines.to; ++line) {
    individual = Money(individual + AtMost(summary[sum::kSixthIndividual + line - 1], each_line));
  }
  return RoundedSum({AtMost(individual, each_line), line7, group});
}

void LimitDeductions(AmountsView summary, const QuotaShare& q, AmountsRef limits) {
  using l4::LineOf;
  const double f = q.share;
  limits[LineOf(l4::kFirstFamily)] =
      AtMost(summary[sum::kFirstFamily], Money(q.quota * 0.25));
  limits[LineOf(l4::kThirdFamily)] = Money(summary[sum::kThirdFamily] * f);
  const double second_cap = Money(q.quota * SecondFamilyRate(summary, q));
  limits[LineOf(l4::kSecondFamily)] =
      AtMost(RoundedSum({AtMost(Money(summary[sum::kSecondFamilyD1] * f), second_cap),
                         Money(summary[sum::kSecondFamilyD2] * f)}),
             second_cap);
  limits[LineOf(l4::kFourthFamily)] = summary[sum::kFourthFamily];
  limits[LineOf(l4::kSixthFamily)] = SixthFamilyLimitsOf(summary, q).Total(summary);
}

double ApplyDeductions(AmountsRef l4, AmountsView limits) {
  for (int line = l4::kLimitedLines.from; line <= l4::kSecondSubtractedWithoutLimit; ++line) {
    l4[l4::Applied(line)] = Money(AtMost(limits[l4::LineOf(line)], l4[line]));
  }
  double left = Positive(RoundedSum({l4[l4::kQuota], -l4[l4::kSubtractedWithoutLimit],
                                     -l4[l4::kSecondSubtractedWithoutLimit]}));
  constexpr int kServingOrder[] = {l4::kFirstFamily, l4::kSixthFamily, l4::kSecondFamily,
                                   l4::kFifthFamily, l4::kFourthFamily, l4::kThirdFamily};
  double total = 0;
  for (int line : kServingOrder) {
    double& applied = l4[l4::Applied(line)];
    applied = AtMost(Positive(applied), left);
    left = Money(left - applied);
    total = Money(total + applied);
  }
  return total;
}

void DistributeDeductions(AmountsView l4, AmountsView summary, const QuotaShare& q,
                          const DeductionRows& rows) {
  auto applied = [&](int line) { return l4[l4::Applied(line)]; };

  // First family: "D1" 2-8.
  Spread first(applied(l4::kFirstFamily));
  rows.d1[d1::kAppliedOfValue1] = 0;
  rows.d1[d1::kAppliedFirstFamily] = TakeLines(first, rows.d1, d1::kFirstFamily);

  // Second family: "D1" 9-32, then "D2" 1-51, under one cumulative cap.
  Spread second(applied(l4::kSecondFamily));
  second.StartCap(Money(q.quota * SecondFamilyRate(summary, q)));
  const double in_d1 = TakeLines(second, rows.d1, d1::kSecondFamily);
  rows.d1[d1::kAppliedSecondFamily] = in_d1;
  rows.d2[d2::kAppliedSecondFamily] =
      Money(in_d1 + TakeLines(second, rows.d2, d2::kSecondFamily));

  // Fourth and fifth families: "D3", line by line.
  Spread fourth(applied(l4::kFourthFamily));
  TakeLines(fourth, rows.d3, d3::kFourthFamily, d3::Applied);
  Spread fifth(applied(l4::kFifthFamily));
  TakeLines(fifth, rows.d3, d3::kFifthFamily, d3::Applied);

  // Sixth family: "D4" by the parts of its limit.
  const SixthFamilyLimits limits = SixthFamilyLimitsOf(summary, q);
  Spread sixth(applied(l4::kSixthFamily));
  sixth.StartCap(limits.each_line);
  for (int line = d4::kIndividualLines.from; line <= d4::kIndividualLines.to; ++line) {
    rows.d4[d4::Applied(line)] = sixth.Take(rows.d4[line], limits.each_line);
  }
  sixth.EndCap();
  rows.d4[d4::Applied(d4::kRaisedLine)] =
      sixth.Take(rows.d4[d4::kRaisedLine], limits.line7);
  sixth.StartCap(limits.group);
  rows.d4[d4::kAppliedGroup] = TakeLines(sixth, rows.d4, d4::kGroup);
}

}  // namespace talvera
