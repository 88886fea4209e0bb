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
//
// Each page is a numeric screen (shell/numeric_screen.h) built from its
// row of the table of pages (entry/amount_pages.h); its computed lines are
// figures of the balance model (model/balance.h), so what a page shows is
// what the form pages and the filing file compute.
#ifndef TALVERA_ENTRY_BALANCE_H_
#define TALVERA_ENTRY_BALANCE_H_

#include <string_view>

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

}  // namespace talvera

#endif  // TALVERA_ENTRY_BALANCE_H_
