// Identification data of a declarant (module socentra): the four
// identification pages and the creation of a new company.
//
// Page 1 is the company's own row in SOCEMPRE (and, for a new company, the
// allocation of its number); page 2 the activities ("I2") and page 4 the
// persons ("I4"), both run by the list editor; page 3 the regime, the
// special-regime flags, the staff figures and the date of formulation
// (section "I3", identification_i3.h).  Deleted rows are visible while the
// pages run, so that the text sections reuse them.
#ifndef TALVERA_ENTRY_IDENTIFICATION_H_
#define TALVERA_ENTRY_IDENTIFICATION_H_

namespace talvera {

struct RunContext;

// Runs the identification pages of the open company in order, stopping at
// the first one that is abandoned or discarded.  When MNUMERO is 999 it
// creates a new company first ("Nueva Alta" on row 1, page 1, the number):
// an abandoned creation leaves MNUMERO 0 and no row; a created one leaves
// the new company open (reserved, MNUMERO, MREGISLIS, MNOMBRE and the
// period set, the declaration cleared).  Deleted rows are hidden again on
// return.
void ENTRACAR(RunContext& ctx);

// Page 1: the company row.  An existing company is shown first; a new one
// (MNUMERO 999) is edited at once and then gets its number at "Alta
// Número".  Saves the row when the page was accepted after an edit.  True
// when the page ended normally (accepted, or shown and passed), false when
// it was abandoned or discarded (for a new company also "-" at the number).
bool F_DATOS1(RunContext& ctx);

// Page 3: regime, flags, staff, formulation date and the cause texts
// (section "I3"), drawn from the next text block.  Same result as F_DATOS1.
bool F_DATOS3(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ENTRY_IDENTIFICATION_H_
