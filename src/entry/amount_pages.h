// Two-year amount pages: the pages of the balance sheet and of the profit
// and loss account as numeric screens (shell/numeric_screen.h).
//
// A page is data: its entry lines (consecutive array indexes, each on a
// screen row) and its computed lines (a screen row showing the sum of a
// range of lines).  Every entry line has two fields on its row, the
// current year at column 49 (group 1) and the previous year at column 65
// (group 2), mask "99,999,999.99", added in line order, current year
// before previous year; every computed line is shown in both columns in
// the title colour, redrawn when a field of its range is left or, for an
// `always` line, after every field of its column.
//
//   const AmountPageLayout page = {
//       {{1, {8, 9}}, {5, {13, 14}}},                 // lines 1-2 on rows 8-9, 5-6 on 13-14
//       {{6, {1, 10}, true}, {12, {5, 6}}}};         // row 6 always, row 12 = Σ[5..6]
//   NumericScreen s;
//   s.arrays = {{bal::kAssets2016, prov1}, {bal::kAssets2015, prov2}};
//   AddAmountPage(s, page, {bal::kAssets2016, bal::kAssets2015});
#ifndef TALVERA_ENTRY_AMOUNT_PAGES_H_
#define TALVERA_ENTRY_AMOUNT_PAGES_H_

#include <vector>

#include "model/amounts.h"
#include "model/figure.h"
#include "shell/numeric_screen.h"

namespace talvera {

// Screen columns of the two years.
inline constexpr int kCurrentYearColumn = 49;
inline constexpr int kPreviousYearColumn = 65;

// The screen column of a year column: 1 current year, 2 previous year.
inline int AmountColumn(int column) {
  return column == 1 ? kCurrentYearColumn : kPreviousYearColumn;
}

// Consecutive entry lines: line `first` on rows[0], first + 1 on rows[1]...
struct LineRun {
  int first;
  std::vector<int> rows;
};

// A computed line: `row` shows the sum of `range`; an `always` line is
// redrawn after every field of its column, the others when a field of
// their range is left.
struct SumLine {
  int row;
  Range range;
  bool always = false;
};

struct AmountPageLayout {
  std::vector<LineRun> lines;
  std::vector<SumLine> sums;
};

// The section rows of the two year columns of a page.
struct YearRows {
  SectionRow current;
  SectionRow previous;
  SectionRow year(int column) const { return column == 1 ? current : previous; }
};

// Adds to `s` the page's fields and computed lines over the rows `rows`
// (which `s.arrays` must bind).
void AddAmountPage(NumericScreen& s, const AmountPageLayout& page, YearRows rows);

}  // namespace talvera

#endif  // TALVERA_ENTRY_AMOUNT_PAGES_H_
