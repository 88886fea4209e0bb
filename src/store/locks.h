// Locks between workstations: the reservation of an open company and the
// semaphore that serialises the allocation of new company numbers.
//
// A company is reserved by the workstation that opens it: its row carries
// CARACTER "R " and stays locked until the workstation leaves it.  Nobody
// opens a company whose row is locked elsewhere or marked "R " (a mark left
// by an interrupted run stays until the indexes are restored).
//
// New numbers are allocated under a lock on the first row (in record order)
// of SOCTEXTO, which no other operation locks.
#ifndef TALVERA_STORE_LOCKS_H_
#define TALVERA_STORE_LOCKS_H_

namespace talvera {

struct RunContext;

enum class Reservation {
  kReserved,  // the row is marked "R " and locked by this workstation
  kNotFound,  // no company with that number (EMPRE at its end)
  kInUse,     // locked by another workstation or marked "R "; row unchanged
};

// Tries once to reserve the company: locks its row without waiting; refuses
// when the lock fails or CARACTER is already "R " (releasing the lock);
// otherwise writes "R " at once and keeps the lock.  EMPRE is left on the
// company's row (when there is one).
Reservation ReserveCompany(RunContext& ctx, int number);

// Leaves the open company (MNUMERO): locks its row (waiting), sets CARACTER
// to two spaces and releases every lock held on the four tables.
void ReleaseCompany(RunContext& ctx);

// Takes the allocation semaphore: locks the first row of SOCTEXTO, waiting
// while another workstation holds it.  TEXTO keeps its current row.
void LockAllocation(RunContext& ctx);

// Gives the allocation semaphore back.
void UnlockAllocation(RunContext& ctx);

// Writes pending changes and releases every lock held on the four tables.
void ReleaseAllLocks(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_STORE_LOCKS_H_
