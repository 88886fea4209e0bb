#include "store/locks.h"

#include <cstdint>

#include "store/sections.h"

namespace talvera {
namespace {

constexpr char kReservedMark[] = "R ";

}  // namespace

namespace {

// The one try of ReserveCompany and TakeOverCompany on the located row.
Reservation Reserve(const StoreAccess& at, bool take_over) {
  DbfTable& t = at.tables.EMPRE;
  bool acquired = false;
  RunStep(at.on_error, [&] { return t.TryRecLock(&acquired); });
  if (!acquired) return Reservation::kInUse;
  const bool marked = t.Text("CARACTER") == kReservedMark;
  bool claimed = false;
  RunStep(at.on_error, [&] { return t.TryClaim(static_cast<uint32_t>(at.company), &claimed); });
  if (!claimed || (marked && !take_over)) {
    if (claimed) ReleaseClaim(at);
    ReleaseLocks(at, Area::kEmpre);
    return claimed ? Reservation::kAbandoned : Reservation::kInUse;
  }
  RunStep(at.on_error, [&] { return t.SetField("CARACTER", kReservedMark); });
  // Write the mark now: other workstations read it without waiting for us.
  RunStep(at.on_error, [&] { return t.GoTo(t.RecNo()); });
  return Reservation::kReserved;
}

}  // namespace

Reservation ReserveCompany(const StoreAccess& at) {
  // A save that a workstation which died left in a journal is finished
  // before the company's rows are read by anyone else.
  RecoverAbandonedSaves(at);
  if (!LocateCompany(at)) return Reservation::kNotFound;
  return Reserve(at, false);
}

Reservation TakeOverCompany(const StoreAccess& at) {
  RecoverAbandonedSaves(at);
  if (!LocateCompany(at)) return Reservation::kNotFound;
  return Reserve(at, true);
}

void ClaimCompany(const StoreAccess& at) {
  bool claimed = false;
  // Nobody else holds the claim of a number just allocated; if some
  // workstation did, the mark "R " still keeps the company to this one.
  RunStep(at.on_error, [&] { return at.tables.EMPRE.TryClaim(static_cast<uint32_t>(at.company), &claimed); });
}

void ReleaseCompany(const StoreAccess& at) {
  if (LocateCompany(at)) {
    DbfTable& t = at.tables.EMPRE;
    RunStep(at.on_error, [&] { return t.RecLock(0); });
    RunStep(at.on_error, [&] { return t.SetField("CARACTER", "  "); });
  }
  ReleaseAllLocks(at);
  ReleaseClaim(at);
}

void ReleaseClaim(const StoreAccess& at) {
  if (at.company <= 0) return;
  RunStep(at.on_error, [&] { return at.tables.EMPRE.ReleaseClaim(static_cast<uint32_t>(at.company)); });
}

void LockAllocation(const StoreAccess& at) {
  DbfTable& t = at.tables.TEXTO;
  const uint32_t where = t.RecNo();
  RunStep(at.on_error, [&] { return t.GoTo(1); });
  RunStep(at.on_error, [&] { return t.RecLock(0); });
  RunStep(at.on_error, [&] { return t.GoTo(where); });
}

void UnlockAllocation(const StoreAccess& at) { ReleaseLocks(at, Area::kTexto); }

void ReleaseAllLocks(const StoreAccess& at) {
  for (Area area : kAllAreas) ReleaseLocks(at, area);
}

}  // namespace talvera
