/*
 * Implements the copy and the sum rules over 1-based ranges or term lists. Each rule rounds its
 * total to 2 decimals; they differ in whether terms are rounded first or dropped when negative.
 */
#include "model/amounts.h"

#include <algorithm>

namespace talvera {

void CopyAmounts(AmountsView from, AmountsRef to) {
  const int n = std::min(from.size(), to.size());
  for (int i = 1; i <= n; ++i) to[i] = from[i];
}

double SumOfRounded(AmountsView a, Range r) {
  double sum = 0;
  // Because terms are rounded first, 0.004 + 0.004 sums to 0 here, where RoundedSum gives 0.01.
  for (int n = r.from; n <= r.to; ++n) sum += Money(a[n]);
  return Money(sum);
}

double SumOfRounded(std::initializer_list<double> terms) {
  double sum = 0;
  for (double t : terms) sum += Money(t);
  return Money(sum);
}

double RoundedSum(AmountsView a, Range r) {
  double sum = 0;
  for (int n = r.from; n <= r.to; ++n) sum += a[n];
  return Money(sum);
}

double RoundedSum(std::initializer_list<double> terms) {
  double sum = 0;
  for (double t : terms) sum += t;
  return Money(sum);
}

double SumOfPositives(AmountsView a, Range r) {
  double sum = 0;
  for (int n = r.from; n <= r.to; ++n) sum += Positive(Money(a[n]));
  return Money(sum);
}

}  // namespace talvera
