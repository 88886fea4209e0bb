#include "model/memoria.h"

namespace talvera::memo {
namespace {

bool Within(int index, Range r) { return index >= r.from && index <= r.to; }

void RecalculateYear(std::string_view code, int left, AmountsRef y) {
  if (code == "M1") {
    y[kLeaseInstalmentsPaid] = SumOfRounded(y, kLeaseInstalmentParts);
  } else if (code == "M2") {
    if (Within(left, kLongTermImpairmentMoves)) {
      y[kLongTermImpairment] = SumOfRounded(y, kLongTermImpairmentMoves);
    }
    if (Within(left, kShortTermImpairmentMoves)) {
      y[kShortTermImpairment] = SumOfRounded(y, kShortTermImpairmentMoves);
    }
    y[kLongTermFairValue] = SumOfRounded(y, kLongTermFairValueParts);
    y[kShortTermFairValue] = SumOfRounded(y, kShortTermFairValueParts);
  }
}

}  // namespace

void Recalculate(std::string_view code, int column, int index, AmountsRef y2016,
                 AmountsRef y2015) {
  // A field left counts only in its own year; showing the page recomputes
  // only the sums that are always kept.
  RecalculateYear(code, column == 1 ? index : 0, y2016);
  // The lease instalments have no 2015 column.
  if (code != "M1") RecalculateYear(code, column == 2 ? index : 0, y2015);
}

}  // namespace talvera::memo
