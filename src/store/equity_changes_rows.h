// The statement of changes in equity as stored: section "EC" in four rows,
// ACAMBI 1-60, 61-110, 111-170 and 171-220.  The entry pages and the form
// pages that show the statement load it through here.
#ifndef TALVERA_STORE_EQUITY_CHANGES_ROWS_H_
#define TALVERA_STORE_EQUITY_CHANGES_ROWS_H_

#include <vector>

#include "model/equity_changes.h"
#include "store/sections.h"
#include "store/store.h"

namespace talvera {

// The four rows of "EC" over ACAMBI (`A` is ChangesInEquity for loading,
// const for writing).
template <typename A>
std::vector<NumericRowOf<A>> ChangesRows(A& ACAMBI) {
  std::vector<NumericRowOf<A>> rows;
  for (const ec::StoredRange& r : ec::kRows) rows.push_back({Slice(ACAMBI, r.first, r.count)});
  return rows;
}

// ACAMBI from the four "EC" rows of the company, each value rounded to 2
// decimals; zeros when the section is missing.
inline void LoadChanges(const StoreAccess& at, ChangesInEquity& ACAMBI) {
  LoadNumericSection(at, "EC", ChangesRows(ACAMBI));
}

// Writes the four "EC" rows of the company.
inline void SaveChanges(const StoreAccess& at, const ChangesInEquity& ACAMBI) {
  SaveNumericSection(at, "EC", ChangesRows(ACAMBI));
}

}  // namespace talvera

#endif  // TALVERA_STORE_EQUITY_CHANGES_ROWS_H_
