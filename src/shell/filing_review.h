// The check before filing on screen: the list of what CheckDeclaration
// (model/filing_check.h) finds, read before a declaration is finished and
// before its filing file or its deposit is written.  The user decides: it
// blocks nothing.
//
//   if (!ReviewBeforeFiling(ctx, CheckFor::kFilingFile)) return;  // "-": back, to put it right
//
// The list takes the body of the screen (rows 5-21) under a title of the
// moment: "Falta o no cuadra" and the number of findings on row 5, then
// each finding on two rows, what it is from column 2 and where it is put
// right from column 6 in the title colour, eight findings a page.  Row 23
// asks "¿ REVISADO ?  [ ]  [+] Continuar / [-] Volver" (answer at column
// 19), with "/ [Intro] Más" and Enter for the next page while there is one.
#ifndef TALVERA_SHELL_FILING_REVIEW_H_
#define TALVERA_SHELL_FILING_REVIEW_H_

#include <vector>

#include "model/filing_check.h"

namespace talvera {

struct RunContext;

// Checks the open company (MNUMERO) as stored, for the moment; with nothing
// found returns true at once, the screen untouched and no key read.
// Otherwise shows the list: true for "+", false for "-"; either way the
// screen is then put back as it was.
bool ReviewBeforeFiling(RunContext& ctx, CheckFor moment);

// The list of `findings` (not empty) and its question, as above.
bool ShowFindings(RunContext& ctx, CheckFor moment, const std::vector<Finding>& findings);

}  // namespace talvera

#endif  // TALVERA_SHELL_FILING_REVIEW_H_
