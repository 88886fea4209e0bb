// Balance sheet entry: the seven pages of section "B " for the current and
// the previous year.
//
// Pages 1 to 3 edit the assets (A_ACTI1, A_ACTI2), pages 4 to 7 the equity
// and liabilities (A_PASI1, A_PASI2), each on working copies A_PROV1
// (current year, column 49) and A_PROV2 (previous year, column 65).  Every
// page shows its group subtotals, the total of its side (row 19), the total
// of the other side (row 20) and the difference assets - equity and
// liabilities (row 21).  Equity line 10, the result of the year, is not
// entered: page 4 takes it from the profit and loss account and page 5
// shows it on row 11.  The section is written once, at the end, when some
// page was accepted with edits.
#ifndef TALVERA_ENTRY_BALANCE_H_
#define TALVERA_ENTRY_BALANCE_H_

#include <string_view>

#include "entry/amount_pages.h"

namespace talvera {

struct RunContext;

// Runs pages 1 to 7 of the open company, stopping at the first page
// abandoned or discarded, then saves "B " (rows A_ACTI1, A_PASI1, A_ACTI2,
// A_PASI2) when some page was accepted with edits, marking the declaration
// as changed.
void ENTRABAL(RunContext& ctx);

// One page, 1 to 7; `key` is "B " for page 1 and "NO" (the next text block)
// for the others.  Accepted with edits, its working copies replace the
// arrays of its side and M_GRABA is set.  False when the page was abandoned
// or its changes discarded.
bool F_BALA(RunContext& ctx, std::string_view key, int page);

// The recomputation after leaving the field of `line` in year column
// `column` (1 or 2) of `page`; `line` 0 redraws everything.  In the title
// colour it redraws the computed lines whose range holds the line, row 6
// (and row 10 on page 2), row 19 (the sum of the working copy `prov`), row
// 20 (the other side's total, taken from `start`) and row 21: `start` + row
// 19 on pages 1 to 3, where `start` is the negative equity and liabilities
// total, `start` - row 19 on pages 4 to 7, where it is the assets total.  Leaves the normal colour;
// always true (it is the validation of every amount field).
bool F_BALA1(RunContext& ctx, int page, int column, double start, int line, AmountsRef prov);

}  // namespace talvera

#endif  // TALVERA_ENTRY_BALANCE_H_
