// Loading the snapshot of a company (model/snapshot.h) that the form pages
// and the filing file are written from.
#ifndef TALVERA_STORE_SNAPSHOT_H_
#define TALVERA_STORE_SNAPSHOT_H_

#include "model/snapshot.h"

namespace talvera {

struct RunContext;

// Reads every section of company `company` (numeric rows rounded to 2
// decimals, text rows not marked deleted) and its company row, and takes
// the declaration in memory and the date of the run.  EMPRE is left on the
// company's row; which table is current does not change.
CompanySnapshot LoadCompanySnapshot(RunContext& ctx, int company);

}  // namespace talvera

#endif  // TALVERA_STORE_SNAPSHOT_H_
