#include "model/special_regime_rules.h"

namespace talvera {

namespace co {
namespace {

void ExtraPart(Values& v, int part) {
  v[ExtraPartOf(part)] = Money(v[TotalOf(part)] - v[part]);
}

}  // namespace

void Recalculate(Values& v, double result, Mode mode, int part) {
  if (mode != Mode::kParts) {
    v[kCooperativeResult] = RoundedSum({v[1], -v[2], -v[3], -v[28]});
    v[kExtraCooperativeResult] = RoundedSum({v[5], -v[6], -v[7], -v[29]});
    v[kUnexplainedResult] =
        RoundedSum({result, -v[kCooperativeResult], -v[kExtraCooperativeResult]});
    v[kExtraCooperativeResult] =
        RoundedSum({v[kExtraCooperativeResult], v[kUnexplainedResult]});
  }
  if (mode == Mode::kOpening) {
    v[kFreeAdjustmentsPart] = v[kFreeAdjustmentsTotal];
    for (int p : kEnteredParts) ExtraPart(v, p);
  } else if (mode == Mode::kParts) {
    for (int p : kEnteredParts) {
      if (p == part) ExtraPart(v, p);
    }
  }
  v[kCooperativeBase] = RoundedSum({v[9], v[10], -v[11], -v[12], v[13], v[14]});
  v[kExtraCooperativeBase] = RoundedSum({v[15], v[16], -v[17], -v[18], v[20]});
}

bool ResultChanged(const Values& v, double result) {
  return RoundedSum({v[kCooperativeResult], v[kExtraCooperativeResult]}) != Money(result);
}

}  // namespace co

namespace tr {
namespace {

constexpr int kTerritories = 4;

void TakePercentage(Values& v, int t) {
  const double total = v[kTotalVolume];
  v[Percentage(t)] = total == 0 ? 0.0 : Money(v[Volume(t)] / total * 100);
}

}  // namespace

Values Opened(const Values& stored) {
  Values v = stored;
  for (int n = Percentage(1); n <= kThisAdministrationPercentage; ++n) v[n] = Money(stored[n] / 100);
  return v;
}

Values Stored(const Values& opened) {
  Values v = opened;
  for (int n = Percentage(1); n <= kThisAdministrationPercentage; ++n) v[n] = Money(opened[n] * 100);
  return v;
}

void Recalculate(Values& v, Mode mode, int territory) {
  if (mode == Mode::kTotal) {
    v[kTotalVolume] = RoundedSum({v[kVolume], -v[kSubtracted]});
    for (int t = 1; t <= kTerritories; ++t) TakePercentage(v, t);
  } else if (territory >= 1 && territory <= kTerritories) {
    TakePercentage(v, territory);
  }
  v[kLeftToThisAdministration] =
      RoundedSum({v[kTotalVolume], -v[Volume(1)], -v[Volume(2)], -v[Volume(3)], -v[Volume(4)]});
  v[kThisAdministrationPercentage] =
      v[kTotalVolume] == 0
          ? 100.0
          : RoundedSum({100, -v[Percentage(1)], -v[Percentage(2)], -v[Percentage(3)],
                        -v[Percentage(4)]});
}

}  // namespace tr

namespace t1 {

double MembersBase(double tax_base, std::string_view type) {
  const double b = Money(tax_base);
  return b < 0 && type != "3" && type != "4" ? 0 : b;
}

double Share(double base, double percentage) { return Round(base * Round(percentage, 4) / 100, 2); }

double UnidentifiedPercentage(const std::vector<double>& percentages) {
  double total = 0;
  for (const double p : percentages) total += Round(p, 4);
  return Round(100 - Round(total, 4), 4);
}

double UnidentifiedShare(double base, const std::vector<double>& percentages) {
  if (UnidentifiedPercentage(percentages) <= 0) return 0;
  double shares = 0;
  for (const double p : percentages) shares += Share(base, p);
  return Round(base - shares, 2);
}

}  // namespace t1

}  // namespace talvera
