// What a store operation does when a step on a table fails (a table that
// cannot be opened, read, written or locked): it asks its error policy.
//
// The program's policy is the error window of the shell (shell/failure.h),
// which asks the user to retry or to end the program.  A test's policy can
// record the failure and give up, so the store runs without a console:
//
//   class Recorder : public ErrorPolicy {
//     FailureAnswer OnFailure(const Status& s) override {
//       seen.push_back(s);
//       return FailureAnswer::kGiveUp;
//     }
//   };
#ifndef TALVERA_STORE_ERROR_POLICY_H_
#define TALVERA_STORE_ERROR_POLICY_H_

#include <functional>

#include "platform/status.h"

namespace talvera {

enum class FailureAnswer {
  kRetry,   // run the failed step again
  kGiveUp,  // abandon the store operation (it throws StoreFailure)
};

class ErrorPolicy {
 public:
  virtual ~ErrorPolicy() = default;
  // Called with each failure of a step; the Status names the file.
  virtual FailureAnswer OnFailure(const Status& failure) = 0;
};

// Thrown out of a store operation whose policy gave up on a failed step;
// what the operation wrote before that step stays written.
struct StoreFailure {
  Status status;
};

// Runs `step` until it succeeds, asking `policy` after each failure; throws
// StoreFailure when the policy gives up.
void RunStep(ErrorPolicy& policy, const std::function<Status()>& step);

}  // namespace talvera

#endif  // TALVERA_STORE_ERROR_POLICY_H_
