// Loading the snapshot of a company (model/snapshot.h) that the form pages
// and the filing file are written from.
#ifndef TALVERA_STORE_SNAPSHOT_H_
#define TALVERA_STORE_SNAPSHOT_H_

#include "model/declaration.h"
#include "model/snapshot.h"
#include "platform/date.h"
#include "store/store.h"

namespace talvera {

// Reads every section of company `at.company` (numeric rows rounded to 2
// decimals, text rows not marked deleted) and its company row, and takes
// `declaration` (the one in memory) and `today` (the date of the run).
// EMPRE is left on the company's row.  The screens call it through
// LoadCompanySnapshot(ctx, company) (shell/db.h).
CompanySnapshot LoadCompanySnapshot(const StoreAccess& at, const Declaration& declaration,
                                    Date today);

}  // namespace talvera

#endif  // TALVERA_STORE_SNAPSHOT_H_
