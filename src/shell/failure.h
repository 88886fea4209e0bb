// The general error window: a table, settings file or print file that
// cannot be opened or written is reported with its file name and the user
// chooses what happens (retry, give up where that is allowed, or end the
// program).  Ending the program throws ProgramExit, which main catches after
// the tables are closed and the terminal is given back.
#ifndef TALVERA_SHELL_FAILURE_H_
#define TALVERA_SHELL_FAILURE_H_

#include <functional>
#include <string>

#include "platform/status.h"
#include "store/error_policy.h"

namespace talvera {

struct RunContext;

// Thrown to end the program from the error window.
struct ProgramExit {
  int exit_code = 1;
};

// What went wrong, as the error window says it: a short Spanish phrase
// chosen by the system's error (a full disk, a refused permission...) or
// else by the status code (code page 850).
std::string FailurePhrase(const Status& status);

// The phrase of a system error number (errno); empty for one the program
// has no words for.
std::string SystemErrorPhrase(int error_number);

// The window as the store's error policy (store/error_policy.h): each
// failure shows it; R answers kRetry, A kGiveUp (when offered), S throws
// ProgramExit.
class ErrorWindow final : public ErrorPolicy {
 public:
  explicit ErrorWindow(RunContext& ctx, bool can_give_up = false)
      : ctx_(ctx), can_give_up_(can_give_up) {}
  FailureAnswer OnFailure(const Status& failure) override;

 private:
  RunContext& ctx_;
  bool can_give_up_;
};

// Runs `op` until it succeeds; each failure shows the error window naming
// the file, offering to retry or to end the program.  Inside a save unit
// (SaveAsUnit) a failure ends the unit instead (StoreFailure), and the
// unit asks.
void Must(RunContext& ctx, const std::function<Status()>& op);

// As Must, with a third choice to give up: returns false when the user gave
// up (the operation did not happen), true when it succeeded.
bool MustOrGiveUp(RunContext& ctx, const std::function<Status()>& op);

// Whether trying a failed operation again can succeed without a change
// made outside the program: not for a full disk, a refused permission, a
// read-only drive, a damaged file or a value its field cannot hold; yes for
// a lock held elsewhere or a drive that failed to answer.
bool RetryCanSucceed(const Status& status);

// Runs `save` (a save, or the steps taken under a lock: the allocation of
// a company number, the reservation of a company) as one unit, so that no
// lock is held while the user is asked anything:
//   - a value a field cannot hold (RefusedValue, thrown by the store before
//     anything is written) is named on row 23 (section, row and value) and
//     waits for a key; false;
//   - a failed step ends the save at once (its rows, in batches, are
//     dropped: nothing of it is written), every lock it took is released,
//     and only then the error window asks: "R" runs the whole save again
//     (offered only when that can succeed: RetryCanSucceed), "A" gives it
//     up (false), "S" ends the program.
// True when the save ran to its end.  A unit inside another is part of it.
bool SaveAsUnit(RunContext& ctx, const std::function<void()>& save);

// The row-23 message of a refused value (code page 850).
std::string RefusedValueMessage(const RefusedValue& refused);

}  // namespace talvera

#endif  // TALVERA_SHELL_FAILURE_H_
