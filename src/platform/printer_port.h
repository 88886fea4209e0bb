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

}  // namespace talvera

#endif  // TALVERA_PLATFORM_PRINTER_PORT_H_
