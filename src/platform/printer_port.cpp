#include "platform/printer_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/file_system.h"
#include "platform/runner.h"

namespace talvera {
namespace {

constexpr char kPortName[] = "LPT1";

// The printer port as a spooler job: bytes go to a temporary file while
// the port is open and are handed to `lp` when it is closed.
class SpoolerPrinterPort : public PrinterPort {
 public:
  explicit SpoolerPrinterPort(SpoolerCommands commands) : commands_(std::move(commands)) {}
  ~SpoolerPrinterPort() override { Discard(); }

  bool Ready() override {
    std::string lp, lpstat, output;
    int code = -1;
    if (!FindInSearchPath(commands_.lp, &lp).ok()) return false;
    if (!FindInSearchPath(commands_.lpstat, &lpstat).ok()) return false;
    if (!RunCapturingOutput(lpstat, {"-r"}, &output, &code).ok() || code != 0) return false;
    return output.find("scheduler is running") != std::string::npos;
  }

  Status Open() override {
    Discard();
    std::string dir = commands_.temp_dir;
    if (dir.empty()) {
      const char* env = std::getenv("TMPDIR");
      dir = env != nullptr && *env != '\0' ? env : "/tmp";
    }
    job_path_ = dir + "/talvera-lpt1-XXXXXX";
    fd_ = ::mkostemp(job_path_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      const int e = errno;
      job_path_.clear();
      return PosixError(kPortName, e);
    }
    written_ = 0;
    return Status::Ok();
  }

  Status Write(std::string_view bytes) override {
    if (fd_ < 0) return Status::InvalidArgument(kPortName, "port not open");
    Status s = PwriteFull(fd_, bytes.data(), bytes.size(), written_, kPortName);
    if (s.ok()) written_ += static_cast<off_t>(bytes.size());
    return s;
  }

  Status Close() override {
    if (fd_ < 0) return Status::InvalidArgument(kPortName, "port not open");
    Status s = ::close(fd_) == 0 ? Status::Ok() : PosixError(kPortName, errno);
    fd_ = -1;
    std::string lp;
    if (s.ok()) s = FindInSearchPath(commands_.lp, &lp);
    int code = 0;
    if (s.ok()) {
      std::vector<std::string> args = commands_.print_args;
      args.push_back(job_path_);
      s = RunAndWait(lp, args, &code);
    }
    if (s.ok() && code != 0) {
      s = Status::IOError(kPortName, "the spooler refused the job (lp ended with code " +
                                         std::to_string(code) + ")");
    }
    Discard();
    return s;
  }

 private:
  // Forgets an unfinished job and removes its file.
  void Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!job_path_.empty()) ::unlink(job_path_.c_str());
    job_path_.clear();
  }

  SpoolerCommands commands_;
  std::string job_path_;
  int fd_ = -1;
  off_t written_ = 0;
};

}  // namespace

std::unique_ptr<PrinterPort> MakeSpoolerPrinterPort(SpoolerCommands commands) {
  return std::make_unique<SpoolerPrinterPort>(std::move(commands));
}

std::unique_ptr<PrinterPort> MakeSystemPrinterPort() {
  return MakeSpoolerPrinterPort(SpoolerCommands());
}

}  // namespace talvera
