// The statement of changes in equity as lines of a form page, for the form
// viewer and the accounts viewer.
//
// Each block of the statement has 32 records in the text block "ec": four
// heading lines, the thirteen lines of the first half (opening balance to
// other changes), the closing line of the first half, which is also the
// opening line of the second, twelve more lines of the second half, its
// closing line and a note.  A half draws its lines at columns 36, 51 and 66
// through the line writer and ends with the screen break.
#ifndef TALVERA_SHELL_EQUITY_CHANGES_PAGE_H_
#define TALVERA_SHELL_EQUITY_CHANGES_PAGE_H_

#include <string_view>

#include "model/equity_changes.h"

namespace talvera {

class PrintSession;

// Records of one block of the text block "ec".
inline constexpr int kChangesBlockTexts = 32;

// Draws block `block` (1 to 4) of half `half` (1 or 2) from TEXTO's current
// record on:
// - unless the accounts viewer (M_CTAS) prints the second half, four heading
//   lines, and for a second half 13 records passed over;
// - the movement rows 1 to 10 with the amounts of the block's three columns
//   (in block 4 the third is the row total over all components), a line of
//   the sums of rows 1-3 after row 3, of rows 5-6 before row 5 and of rows
//   7-9 before row 7;
// - for the second half, or on the screen, the sums of rows 1-10; for the
//   second half one more text line; for the first half on the screen TEXTO
//   goes back 18 records, so the second half finds the same heading;
// - the screen break.  False when the user stopped the viewing (End).
bool F_VISCAMB(PrintSession& ps, const ChangesInEquity& ACAMBI, int block, int half);

// The statement page of both viewers: loads ACAMBI from "EC", positions
// TEXTO before "ec" and draws blocks 1 to 4 of the second half, stopping
// when F_VISCAMB answers false.  With the code "3" (the accounts viewer)
// the matching block of the first half is drawn before each.  The page
// starts at the session's MLIN.
void VISSO10(PrintSession& ps, std::string_view code);

}  // namespace talvera

#endif  // TALVERA_SHELL_EQUITY_CHANGES_PAGE_H_
