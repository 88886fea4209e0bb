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
// chosen by the status code (code page 850).
std::string FailurePhrase(const Status& status);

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
// the file, offering to retry or to end the program.
void Must(RunContext& ctx, const std::function<Status()>& op);

// As Must, with a third choice to give up: returns false when the user gave
// up (the operation did not happen), true when it succeeded.
bool MustOrGiveUp(RunContext& ctx, const std::function<Status()>& op);

}  // namespace talvera

#endif  // TALVERA_SHELL_FAILURE_H_
