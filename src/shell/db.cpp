#include "shell/db.h"

#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/snapshot.h"

namespace talvera {

Db::Db(RunContext& ctx) : Db(ctx, ctx.g.MNUMERO) {}

Db::Db(RunContext& ctx, int company)
    : window_(ctx), access_{ctx.db, company, window_, ctx.mem.MMEMDOS == "-"} {}

bool F_DATOSINI(RunContext& ctx, int number) {
  ctx.decl = LoadDeclaration(Db(ctx, number));
  return true;
}

CompanySnapshot LoadCompanySnapshot(RunContext& ctx, int company) {
  return LoadCompanySnapshot(Db(ctx, company), ctx.decl, ctx.g.MFECHA);
}

}  // namespace talvera
