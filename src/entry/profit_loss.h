// Profit and loss entry: the six account pages of section "PE" and the page
// of the distribution of the result.
//
// The account pages edit working copies of A_RESU1 (current year, column
// 49) and A_RESU2 (previous year, column 65); the result of the year (row
// 21) is the plain sum of the 50 lines, expenses being entered negative.
// Accepting an account page with edits also carries each year's result
// into equity line 10 of the balance sheet and into element 1 of the
// distribution, and recomputes the remainder not applied (element 12).  The
// distribution page edits copies of A_DIST1 and A_DIST2.  The section, with
// value 10 of balance rows 2 and 4, is written once at the end when some
// page was accepted with edits.
#ifndef TALVERA_ENTRY_PROFIT_LOSS_H_
#define TALVERA_ENTRY_PROFIT_LOSS_H_

#include <string_view>

#include "entry/amount_pages.h"

namespace talvera {

struct RunContext;

// Runs the account pages 1 to 6 and the distribution page of the open
// company, stopping at the first page abandoned or discarded; when some
// page was accepted with edits, writes the results into value 10 of "B "
// rows 2 and 4 (appending the rows the section lacks), saves "PE" and marks
// the declaration as changed.
void ENTRAPER(RunContext& ctx);

// One account page, 1 to 6; `key` is "PE" for page 1 and "NO" for the
// next ones.  False when abandoned or discarded.
bool F_PERD(RunContext& ctx, std::string_view key, int page);

// The recomputation after leaving the field of `line` (0: none) in year
// column `column` of account page `page`: redraws, in the title colour,
// the computed lines whose range holds the line (every one for 0) and
// always row 21, from the working copy `copy`.  Leaves the normal colour;
// always true.
bool F_PERD1(RunContext& ctx, int page, int column, int line, AmountsRef copy);

// The distribution page (`key` "NO", the block after the account pages).
// False when abandoned or discarded.
bool F_DISTR(RunContext& ctx, std::string_view key);

// The distribution totals of one year column from the working copy `copy`:
// base = elements 1 to 3 and applied = elements 4 to 11, each counted as 0
// when negative; element 12 = base - applied, or 0 when that is negative.
// Draws the base on row 10, element 12 on row 20 and applied + element 12
// on row 21, in the title colour, and leaves the normal colour.  Always
// true.
bool F_DISTR1(RunContext& ctx, int column, AmountsRef copy);

}  // namespace talvera

#endif  // TALVERA_ENTRY_PROFIT_LOSS_H_
