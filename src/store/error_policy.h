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
#include <string>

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

// Thrown out of a store operation whose policy gave up on a failed step.
// A save's rows wait in batches (sections.h) that are then dropped, so
// nothing of it is written; the locks it took are still held.
struct StoreFailure {
  Status status;
};

// Thrown by a save, before it writes anything, for a value that its field
// cannot hold (it is never stored cut): the table's file name, and the
// section, its row and the value number for a value of a numeric section,
// or else the field's name.
struct RefusedValue {
  std::string table;    // "SOCDATOS.DBF"
  std::string section;  // "B " (empty for a company row)
  int row = 0;          // 1 for the section's first row
  int value = 0;        // value n of a numeric section
  std::string field;    // the field's name when it is not a value
  double amount = 0;    // the number refused (when it is one)
};

// Runs `step` until it succeeds, asking `policy` after each failure; throws
// StoreFailure when the policy gives up.
void RunStep(ErrorPolicy& policy, const std::function<Status()>& step);

}  // namespace talvera

#endif  // TALVERA_STORE_ERROR_POLICY_H_
