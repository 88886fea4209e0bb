#include "model/special_regimes.h"

#include "model/settlement.h"

namespace talvera {
namespace {

// Row 7 = row 1 − rows 2-6 and row 12 = row 7 + rows 8-11 of a member.
void MemberSubtotals(JointTable& g, int k) {
  g[JointCell(k, 7)] = Money(g[JointCell(k, 1)] - SumOfRounded(AmountsView(g).Slice(JointCell(k, 2), 5)));
  g[JointCell(k, 12)] = Money(g[JointCell(k, 7)] + SumOfRounded(AmountsView(g).Slice(JointCell(k, 8), 4)));
}

}  // namespace

bool F_GRUPO11(const ValueSource& v, JointTable& g) {
  g.Fill(0);
  const auto value = [&v](SectionRow row, int n) { return Money(v.Value(ElementOf(row, n))); };
  for (int t = 1; t <= 4; ++t) g[60 + t] = Money(value(tr::kRow, tr::Percentage(t)) / 100);
  g[65] = SumOfRounded({g[61], g[62], g[63], g[64]});
  // Totals from "L5".
  g[JointTotal(1)] = value(l5::kRow, 4);
  for (int r = 2; r <= 4; ++r) g[JointTotal(r)] = value(l5::kRow, r + 6);  // 8-10
  g[JointTotal(5)] = value(l5::kRow, 24);
  g[JointTotal(6)] = value(l5::kRow, 25);
  g[JointTotal(7)] = value(l5::kRow, 12);
  g[JointTotal(8)] = value(l5::kRow, 27);
  for (int r = 9; r <= 11; ++r) g[JointTotal(r)] = value(l5::kRow, r + 7);  // 16-18
  g[JointTotal(12)] = value(l5::kRow, 20);
  if (g[65] != 0) {
    for (int k = 1; k <= 3; ++k) g[JointCell(k, 1)] = Money(g[JointTotal(1)] * g[60 + k] / g[65]);
  }
  // The entered rows of members 1-3 from "L6".
  for (int k = 1; k <= 3; ++k) {
    const int base = 10 * (k - 1);
    for (int r = 2; r <= 6; ++r) g[JointCell(k, r)] = value(l6::kRow, base + r);
    for (int r = 8; r <= 11; ++r) g[JointCell(k, r)] = value(l6::kRow, base + r - 1);
    MemberSubtotals(g, k);
  }
  for (int r = 1; r <= 12; ++r) {
    g[JointCell(4, r)] = Money(g[JointTotal(r)] - g[JointCell(1, r)] - g[JointCell(2, r)] -
                               g[JointCell(3, r)]);
  }
  MemberSubtotals(g, 4);
  return true;
}

}  // namespace talvera
