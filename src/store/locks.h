// Locks between workstations: the reservation of an open company and the
// semaphore that serialises the allocation of new company numbers.
//
// A company is reserved by the workstation that opens it: its row carries
// CARACTER "R " and stays locked until the workstation leaves it.  Nobody
// opens a company whose row is locked elsewhere or marked "R ".
//
// The reservation carries proof of life: while a workstation holds a
// company it also holds the company's claim on SOCEMPRE (DbfTable::TryClaim
// with the company number), which the system drops when the process ends
// however it ends.  A mark "R " whose claim is free was left by a
// workstation that has stopped running: the selection says so and lets the
// user take the company over (or the indexes are restored, which clears
// every mark).
//
// New numbers are allocated under a lock on the first row (in record order)
// of SOCTEXTO, which no other operation locks.
#ifndef TALVERA_STORE_LOCKS_H_
#define TALVERA_STORE_LOCKS_H_

#include "store/store.h"

namespace talvera {

enum class Reservation {
  kReserved,   // the row is marked "R " and locked, the claim held, by this workstation
  kNotFound,   // no company with that number (EMPRE at its end)
  kInUse,      // held by another running workstation; row unchanged
  kAbandoned,  // marked "R " by a workstation that has ended; row unchanged
};

// Tries once to reserve the company `at.company`: first the saves that dead
// workstations left in journals are rolled forward (so that a later save
// can never be undone by one of them); then it locks its row without waiting; refuses
// (releasing the lock) when the lock fails or another workstation holds the
// company's claim (kInUse), or when CARACTER is already "R " and nobody
// holds the claim (kAbandoned); otherwise takes the claim, writes "R " at
// once and keeps the lock.  EMPRE is left on the company's row (when there
// is one).
Reservation ReserveCompany(const StoreAccess& at);

// Takes over a company that ReserveCompany found kAbandoned: the same one
// try under the row lock, now accepting the mark "R " when nobody holds the
// claim.  kInUse when another workstation took the row or the claim in the
// meantime.
Reservation TakeOverCompany(const StoreAccess& at);

// The claim of a company whose row this workstation has just appended with
// the mark "R " (a new company), taken without waiting.
void ClaimCompany(const StoreAccess& at);

// Leaves the company `at.company`: locks its row (waiting), sets CARACTER
// to two spaces, gives the company's claim back and releases every lock
// held on the four tables.
void ReleaseCompany(const StoreAccess& at);

// Gives the company's claim back (the row is left as it is).
void ReleaseClaim(const StoreAccess& at);

// Takes the allocation semaphore: locks the first row of SOCTEXTO, waiting
// while another workstation holds it.  TEXTO keeps its current row.
void LockAllocation(const StoreAccess& at);

// Gives the allocation semaphore back.
void UnlockAllocation(const StoreAccess& at);

// Writes pending changes and releases every lock held on the four tables.
void ReleaseAllLocks(const StoreAccess& at);

}  // namespace talvera

#endif  // TALVERA_STORE_LOCKS_H_
