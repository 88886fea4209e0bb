#include "model/deductions.h"

namespace talvera {

std::vector<Applied> ApplyAgainstRemainingLimit(const std::vector<double>& items, double limit) {
  std::vector<Applied> out;
  out.reserve(items.size());
  double left = limit;
  for (const double d : items) {
    if (left < 0) left = 0;
    Applied x;
    x.d = d;
    if (d > left) {
      x.a = left;
      x.r = Money(d - left);
      left = 0;
    } else {
      x.a = d;
      x.r = 0;
      left = Money(left - d);
    }
    out.push_back(x);
  }
  return out;
}

std::vector<Applied> ApplyCumulatively(const std::vector<double>& items, double limit,
                                       double* applied) {
  std::vector<Applied> out;
  out.reserve(items.size());
  double p = *applied;
  for (const double d : items) {
    Applied x;
    x.d = d;
    if (p >= limit) {
      x.a = 0;
    } else if (Money(p + d) >= limit) {
      x.a = Money(limit - p);
    } else {
      x.a = d;
    }
    x.r = Money(d - x.a);
    p = Money(p + x.a);
    out.push_back(x);
  }
  *applied = p;
  return out;
}

Applied TotalOf(const std::vector<Applied>& items) {
  Applied t;
  for (const Applied& x : items) {
    t.d = Money(t.d + Money(x.d));
    t.a = Money(t.a + Money(x.a));
    t.r = Money(t.r + Money(x.r));
  }
  return t;
}

}  // namespace talvera
