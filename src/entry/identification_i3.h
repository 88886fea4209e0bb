// Section "I3" of SOCCARAC as identification page 3 reads and saves it:
// the page's defaults over the section's codec (I3Data, model/text_rows.h).
#ifndef TALVERA_ENTRY_IDENTIFICATION_I3_H_
#define TALVERA_ENTRY_IDENTIFICATION_I3_H_

#include <string>
#include <vector>

#include "model/text_rows.h"

namespace talvera {

struct RunContext;

// The page's data from the texts of the section's rows in order (a row
// that is marked deleted passed as an empty text).  `present` says whether
// the section has a row that is not deleted.  The rows are decoded by
// I3Data::Decode (nothing when not present); then AREGIM 1 that is not a
// digit becomes "0", and a missing section or a formulation date of
// 30-03-16 (last year's default) gives M_HOJASREG "8   " and the date
// 30-03-17.
I3Data DecodeI3(const std::vector<std::string>& rows, bool present);

// Reads the open company's "I3" rows (deleted ones seen as blank) and
// decodes them.
I3Data LoadI3(RunContext& ctx);

// Writes the encoded rows over the section's rows in order (recalling the
// deleted ones, the first included, appending when the section has no
// more), marks every further "I3" row of the company deleted, releases the
// locks, blanks ESTADO, CUENTA and MEMORIA and flushes when MMEMDOS is "-".
void SaveI3(RunContext& ctx, const I3Data& data);

}  // namespace talvera

#endif  // TALVERA_ENTRY_IDENTIFICATION_I3_H_
