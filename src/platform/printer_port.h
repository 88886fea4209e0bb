// The printer port "LPT1".
//
// On this system the port is the print spooler: bytes written to the port
// are collected and handed to `lp` when the port is closed (one job per
// opening).  The readiness test asks whether a spooler is there to take the
// job.
#ifndef TALVERA_PLATFORM_PRINTER_PORT_H_
#define TALVERA_PLATFORM_PRINTER_PORT_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"

namespace talvera {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // True when a job can be printed now.
  virtual bool Ready() = 0;
  virtual Status Open() = 0;
  virtual Status Write(std::string_view bytes) = 0;
  // Ends the job and sends it to the printer.
  virtual Status Close() = 0;
};

// The port of this system (the `lp` spooler).
std::unique_ptr<PrinterPort> MakeSystemPrinterPort();

// The spooler commands a port uses; tests put stand-ins here.
struct SpoolerCommands {
  // Program that takes a job: run as `<lp> <print_args...> <file>`.
  std::string lp = "lp";
  std::vector<std::string> print_args = {"-o", "raw"};
  // Program that tells whether the scheduler runs: `<lpstat> -r` must print
  // "scheduler is running".
  std::string lpstat = "lpstat";
  // Folder of the job files; empty: $TMPDIR or /tmp.
  std::string temp_dir;
};

// A port that spools through the given commands.  Ready() is true when
// both programs are found (in PATH unless given with a '/') and `lpstat -r`
// reports a running scheduler.  Open() starts a job file; Close() hands it
// to `lp` and removes it; an `lp` that fails is an IOError naming "LPT1".
std::unique_ptr<PrinterPort> MakeSpoolerPrinterPort(SpoolerCommands commands);

}  // namespace talvera

#endif  // TALVERA_PLATFORM_PRINTER_PORT_H_
