#include "store/locks.h"

#include <cstdint>

#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr char kReservedMark[] = "R ";

}  // namespace

namespace {

// The one try of ReserveCompany and TakeOverCompany on the located row.
Reservation Reserve(RunContext& ctx, int number, bool take_over) {
  DbfTable& t = ctx.db.EMPRE;
  bool acquired = false;
  Must(ctx, [&] { return t.TryRecLock(&acquired); });
  if (!acquired) return Reservation::kInUse;
  const bool marked = t.Text("CARACTER") == kReservedMark;
  bool claimed = false;
  Must(ctx, [&] { return t.TryClaim(static_cast<uint32_t>(number), &claimed); });
  if (!claimed || (marked && !take_over)) {
    if (claimed) ReleaseClaim(ctx, number);
    ReleaseLocks(ctx, Area::kEmpre);
    return claimed ? Reservation::kAbandoned : Reservation::kInUse;
  }
  Must(ctx, [&] { return t.SetField("CARACTER", kReservedMark); });
  // Write the mark now: other workstations read it without waiting for us.
  Must(ctx, [&] { return t.GoTo(t.RecNo()); });
  return Reservation::kReserved;
}

}  // namespace

Reservation ReserveCompany(RunContext& ctx, int number) {
  if (!LocateCompany(ctx, number)) return Reservation::kNotFound;
  return Reserve(ctx, number, false);
}

Reservation TakeOverCompany(RunContext& ctx, int number) {
  if (!LocateCompany(ctx, number)) return Reservation::kNotFound;
  return Reserve(ctx, number, true);
}

void ClaimCompany(RunContext& ctx, int number) {
  bool claimed = false;
  // Nobody else holds the claim of a number just allocated; if some
  // workstation did, the mark "R " still keeps the company to this one.
  Must(ctx, [&] { return ctx.db.EMPRE.TryClaim(static_cast<uint32_t>(number), &claimed); });
}

void ReleaseCompany(RunContext& ctx) {
  if (LocateCompany(ctx, ctx.g.MNUMERO)) {
    DbfTable& t = ctx.db.EMPRE;
    Must(ctx, [&] { return t.RecLock(0); });
    Must(ctx, [&] { return t.SetField("CARACTER", "  "); });
  }
  ReleaseAllLocks(ctx);
  ReleaseClaim(ctx, ctx.g.MNUMERO);
}

void ReleaseClaim(RunContext& ctx, int number) {
  if (number <= 0) return;
  Must(ctx, [&] { return ctx.db.EMPRE.ReleaseClaim(static_cast<uint32_t>(number)); });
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
