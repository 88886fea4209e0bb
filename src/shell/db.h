// The store as the screens reach it: Db(ctx) passes the run's tables, the
// open company MNUMERO (or the company named), the error window and the
// setting MMEMDOS to a store operation, for the length of the call.
//
//   SaveNumericSection(Db(ctx), "B ", BalanceRows(d));
//   if (ReserveCompany(Db(ctx, number)) == Reservation::kReserved) ...
//   DeletedRowsVisible visible(ctx.db);
#ifndef TALVERA_SHELL_DB_H_
#define TALVERA_SHELL_DB_H_

#include "model/snapshot.h"
#include "shell/failure.h"
#include "store/store.h"

namespace talvera {

struct RunContext;

class Db {
 public:
  // The open company MNUMERO.
  explicit Db(RunContext& ctx);
  Db(RunContext& ctx, int company);
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  operator const StoreAccess&() const { return access_; }
  const StoreAccess& access() const { return access_; }

 private:
  ErrorWindow window_;
  StoreAccess access_;
};

// F_DATOSINI: loads the declaration of company `number` into ctx.decl
// (LoadDeclaration, store/datosini.h).  Returns true.
bool F_DATOSINI(RunContext& ctx, int number);

// The snapshot of company `company` with the declaration in memory and the
// date of the run (store/snapshot.h).
CompanySnapshot LoadCompanySnapshot(RunContext& ctx, int company);

}  // namespace talvera

#endif  // TALVERA_SHELL_DB_H_
