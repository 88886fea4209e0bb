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
//
// The pages are numeric screens (shell/numeric_screen.h): the account pages
// rows of a table of pages (entry/amount_pages.h) over the figures of the
// account model (model/profit_loss.h), the distribution page a table of its
// own with F_DISTR1 as its recalculation.
#ifndef TALVERA_ENTRY_PROFIT_LOSS_H_
#define TALVERA_ENTRY_PROFIT_LOSS_H_

#include <string_view>

#include "model/amounts.h"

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

// The distribution page (`key` "NO", the block after the account pages).
// False when abandoned or discarded.
bool F_DISTR(RunContext& ctx, std::string_view key);

// The recalculation of the distribution page for one year: element 12 of
// the working copy becomes the remainder the page shows (the base minus
// the applications, each element counted as 0 when negative, never below
// 0; pe::ShownDistribution).
void F_DISTR1(AmountsRef distribution);

}  // namespace talvera

#endif  // TALVERA_ENTRY_PROFIT_LOSS_H_
