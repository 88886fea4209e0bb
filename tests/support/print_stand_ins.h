// Stand-ins for what printing reaches outside the program: the printer port
// and the outside program that the Windows print file is given to.
//
//   Workstation ws(inst);
//   FakePrinter* port = UseFakePrinter(ws.ctx());
//   OutsideProgram editor(inst, ws.ctx());   // MMEMDIRWIN now names it
//   ... print ...
//   EXPECT_EQ(port->jobs(), (std::vector<std::string>{"\x1b" "C" "B..."}));
//   EXPECT_EQ(editor.Calls(), (std::vector<std::string>{inst.File("VISSOCIE.TXT")}));
#ifndef TALVERA_TESTS_SUPPORT_PRINT_STAND_INS_H_
#define TALVERA_TESTS_SUPPORT_PRINT_STAND_INS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/printer_port.h"
#include "support/installation.h"

namespace talvera::testing {

// A printer port that keeps every job's bytes.
class FakePrinter : public PrinterPort {
 public:
  bool Ready() override {
    ++readiness_checks_;
    return ready_after_ >= 0 && readiness_checks_ > ready_after_;
  }
  Status Open() override {
    jobs_.emplace_back();
    return Status::Ok();
  }
  Status Write(std::string_view bytes) override {
    jobs_.back() += bytes;
    return Status::Ok();
  }
  Status Close() override {
    return fail_close_ ? Status::IOError("LPT1", "the spooler refused the job") : Status::Ok();
  }

  // Ready from the (n+1)-th check on; never with -1.
  void set_ready_after(int n) { ready_after_ = n; }
  // Every job is refused when it is closed.
  void set_fail_close(bool fail) { fail_close_ = fail; }
  const std::vector<std::string>& jobs() const { return jobs_; }
  int readiness_checks() const { return readiness_checks_; }

 private:
  int ready_after_ = 0;
  bool fail_close_ = false;
  int readiness_checks_ = 0;
  std::vector<std::string> jobs_;
};

// Replaces the run context's printer port with a FakePrinter it owns.
FakePrinter* UseFakePrinter(RunContext& ctx);

// A program on the installation's drive, "\BIN\EDITOR", that appends each
// call's arguments as one line to a log; MMEMDIRWIN names it.
// The lines of a print file, split at CR LF (a lone CR or LF stays inside
// its line); the last line is what follows the last CR LF.
std::vector<std::string> PrintFileLines(const std::string& path);

class OutsideProgram {
 public:
  OutsideProgram(const Installation& inst, RunContext& ctx);
  // The calls so far, each its arguments joined by spaces.
  std::vector<std::string> Calls() const;

 private:
  std::string log_;
};

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_PRINT_STAND_INS_H_
