// Two-column amount pages: the engine shared by the balance sheet and the
// profit and loss pages.
//
// A page is data: its entry lines (array indexes, each on a screen row) and
// its computed lines (a screen row showing the sum of a range of lines).
// Every entry line has two fields on its row, the current year at column 49
// and the previous year at column 65, with the mask "99,999,999.99"; the
// fields are added in line order, current year before previous year.
//
//   const AmountPageLayout page = {
//       {{1, {8, 9}}, {5, {13, 14}}},            // lines 1-2 on rows 8-9, 5-6 on 13-14
//       {{6, 1, 10, true}, {12, 5, 6}}};         // row 6 always, row 12 = Σ[5..6]
//   DrawComputedLines(ctx, page, 1, prov1, 5);  // after leaving line 5: rows 6 and 12
//   AddAmountFields(ctx, page, prov1, prov2, Recompute);
//
// Sums are SumOfRounded (model/amounts.h): a page shows what the stored
// (2-decimal) values add up to.
#ifndef TALVERA_ENTRY_AMOUNT_PAGES_H_
#define TALVERA_ENTRY_AMOUNT_PAGES_H_

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "model/amounts.h"

namespace talvera {

struct RunContext;

// Screen columns of the two years and the mask of their amounts.
inline constexpr int kCurrentYearColumn = 49;
inline constexpr int kPreviousYearColumn = 65;
inline constexpr std::string_view kAmountMask = "99,999,999.99";

// The screen column of a year column: 1 current year, 2 previous year.
inline int AmountColumn(int column) {
  return column == 1 ? kCurrentYearColumn : kPreviousYearColumn;
}

// Consecutive entry lines: line `first` on rows[0], first + 1 on rows[1]...
struct LineRun {
  int first;
  std::vector<int> rows;
};

// A computed line: `row` shows Σ[from..to].  An `always` line is redrawn
// whichever field was left; the others only when their range holds its line.
struct ComputedLine {
  int row;
  int from;
  int to;
  bool always = false;
};

struct AmountPageLayout {
  std::vector<LineRun> lines;
  std::vector<ComputedLine> computed;
};

// Calls `f(line, row)` for every entry line of the page in line order.
void ForEachLine(const AmountPageLayout& page, const std::function<void(int line, int row)>& f);

// Draws, in the current colour, the computed lines of the page for one year
// column (1 or 2) from the amounts `a`: the lines whose range holds `line`
// and the `always` ones, or every one when `line` is 0.
void DrawComputedLines(RunContext& ctx, const AmountPageLayout& page, int column, AmountsView a,
                       int line);

// Writes `value` through `mask` at (row, col) in the current colour.
void SayAmount(RunContext& ctx, int row, int col, double value,
               std::string_view mask = kAmountMask);

// Runs when a field is left: the year column (1 or 2) and the field's line.
// Its result is the field's validation.
using AmountFieldLeft = std::function<bool(RunContext&, int column, int line)>;

// Adds the fields of the page: for each entry line, `current[line]` at
// column 49 and then `previous[line]` at column 65, each validated by
// `left`.  REQUIRES: both views hold every line of the page, and outlive
// the form.
void AddAmountFields(RunContext& ctx, const AmountPageLayout& page, AmountsRef current,
                     AmountsRef previous, const AmountFieldLeft& left);

}  // namespace talvera

#endif  // TALVERA_ENTRY_AMOUNT_PAGES_H_
