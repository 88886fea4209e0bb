// Statement of changes in equity: the eight pages of section "EC".
//
// ACAMBI holds 220 amounts: for half h (1: the year before the previous one
// closed into the previous year, 2: the previous year into the current
// one), component k (1 to 11, the columns of equity) and movement row r (1
// to 10) the element r + 10 (k - 1) + 110 (h - 1).  The components are
// shown in four blocks of three columns (36, 51, 66); block 4 holds
// components 10 and 11 and, at column 66, the total of each row over all
// eleven components.  Each block is shown first for its first half and
// then, keeping the text, for its second.  The section is stored as four
// rows: ACAMBI 1-60, 61-110, 111-170 and 171-220.
#ifndef TALVERA_ENTRY_EQUITY_CHANGES_H_
#define TALVERA_ENTRY_EQUITY_CHANGES_H_

#include <string_view>

#include "model/equity_changes.h"

namespace talvera {

struct RunContext;

// ACAMBI from the four "EC" rows of the open company, each value rounded to
// 2 decimals; zeros when the section is missing.
void LoadChanges(RunContext& ctx, ChangesInEquity& ACAMBI);

// Loads ACAMBI from the "EC" rows of the open company (zeros when the
// section is missing), runs the pages (1,1), (1,2) ... (4,2), stopping at
// the first page abandoned or discarded, and saves the four rows, marking
// the declaration as changed, when some page was accepted with edits.
void ENTRACAM(RunContext& ctx);

// One page: block 1 to 4, half 1 or 2; `key` ("EC" for the first page, "NO"
// for the other first halves) is drawn for a first half, while a second
// half keeps the text on screen and writes its page digit at row 3, column
// 59.  The page edits a copy of ACAMBI that replaces it when the page is
// accepted with edits.  An accepted first half (edited or not) carries the
// closing balances of the block's components into row 1 of the second
// half.  False when abandoned or discarded.
//
// The page is a numeric screen (shell/numeric_screen.h): ten movement rows
// of fields in the block's columns, and in the title colour the sums of
// movement rows 1-3 (row 10), 5-6 (row 12), 7-9 (row 15), redrawn when a
// field of their rows is left, and 1-10 (row 20), redrawn after every field
// of the column; in block 4 the totals column shows the row totals and the
// same sums of them, redrawn after every field.
bool F_CAMB(RunContext& ctx, ChangesInEquity& ACAMBI, std::string_view key, int block, int half);

}  // namespace talvera

#endif  // TALVERA_ENTRY_EQUITY_CHANGES_H_
