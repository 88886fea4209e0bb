#include "store/locks.h"

#include <cstdint>

#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr char kReservedMark[] = "R ";

}  // namespace

Reservation ReserveCompany(RunContext& ctx, int number) {
  if (!LocateCompany(ctx, number)) return Reservation::kNotFound;
  DbfTable& t = ctx.db.EMPRE;
  bool acquired = false;
  Must(ctx, [&] { return t.TryRecLock(&acquired); });
  if (!acquired) return Reservation::kInUse;
  if (t.Text("CARACTER") == kReservedMark) {
    ReleaseLocks(ctx, Area::kEmpre);
    return Reservation::kInUse;
  }
  Must(ctx, [&] { return t.SetField("CARACTER", kReservedMark); });
  // Write the mark now: other workstations read it without waiting for us.
  Must(ctx, [&] { return t.GoTo(t.RecNo()); });
  return Reservation::kReserved;
}

void ReleaseCompany(RunContext& ctx) {
  if (LocateCompany(ctx, ctx.g.MNUMERO)) {
    DbfTable& t = ctx.db.EMPRE;
    Must(ctx, [&] { return t.RecLock(0); });
    Must(ctx, [&] { return t.SetField("CARACTER", "  "); });
  }
  ReleaseAllLocks(ctx);
}

void LockAllocation(RunContext& ctx) {
  DbfTable& t = ctx.db.TEXTO;
  const uint32_t where = t.RecNo();
  Must(ctx, [&] { return t.GoTo(1); });
  Must(ctx, [&] { return t.RecLock(0); });
  Must(ctx, [&] { return t.GoTo(where); });
}

void UnlockAllocation(RunContext& ctx) { ReleaseLocks(ctx, Area::kTexto); }

void ReleaseAllLocks(RunContext& ctx) {
  for (Area area : kAllAreas) ReleaseLocks(ctx, area);
}

}  // namespace talvera
