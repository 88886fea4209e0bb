// Status: the outcome of a platform or store operation.
//
// Platform and store code return a Status (and fill a `T* result` where they
// produce a value); only the shell turns a failed Status into a message
// window.  An OK status carries no message.
#ifndef TALVERA_PLATFORM_STATUS_H_
#define TALVERA_PLATFORM_STATUS_H_

#include <string>
#include <string_view>
#include <utility>

namespace talvera {

class [[nodiscard]] Status {
 public:
  enum class Code { kOk, kNotFound, kCorruption, kLocked, kIOError, kInvalidArgument };

  Status() = default;

  static Status Ok() { return Status(); }
  static Status NotFound(std::string_view context, std::string_view detail = {}) {
    return Status(Code::kNotFound, context, detail);
  }
  static Status Corruption(std::string_view context, std::string_view detail = {}) {
    return Status(Code::kCorruption, context, detail);
  }
  static Status Locked(std::string_view context, std::string_view detail = {}) {
    return Status(Code::kLocked, context, detail);
  }
  static Status IOError(std::string_view context, std::string_view detail = {}) {
    return Status(Code::kIOError, context, detail);
  }
  static Status InvalidArgument(std::string_view context, std::string_view detail = {}) {
    return Status(Code::kInvalidArgument, context, detail);
  }
  // The same status carrying the system's error number (errno) of the
  // failed call, from which the screens say what is wrong in their words.
  Status WithSystemError(int error_number) && {
    system_error_ = error_number;
    return std::move(*this);
  }

  bool ok() const { return code_ == Code::kOk; }
  Code code() const { return code_; }
  bool IsNotFound() const { return code_ == Code::kNotFound; }
  bool IsCorruption() const { return code_ == Code::kCorruption; }
  bool IsLocked() const { return code_ == Code::kLocked; }
  bool IsIOError() const { return code_ == Code::kIOError; }
  bool IsInvalidArgument() const { return code_ == Code::kInvalidArgument; }

  // The context (usually a file name) the failure is about.
  const std::string& context() const { return context_; }
  // The system's error number of the failed call; 0 when there was none.
  int system_error() const { return system_error_; }
  // "Corruption: SOCDATOS.DBF: record count disagrees with file size".
  std::string ToString() const;

 private:
  Status(Code code, std::string_view context, std::string_view detail)
      : code_(code), context_(context), detail_(detail) {}

  Code code_ = Code::kOk;
  std::string context_;
  std::string detail_;
  int system_error_ = 0;
};

inline std::string Status::ToString() const {
  const char* name = "OK";
  switch (code_) {
    case Code::kOk: return "OK";
    case Code::kNotFound: name = "NotFound"; break;
    case Code::kCorruption: name = "Corruption"; break;
    case Code::kLocked: name = "Locked"; break;
    case Code::kIOError: name = "IOError"; break;
    case Code::kInvalidArgument: name = "InvalidArgument"; break;
  }
  std::string out = std::string(name) + ": " + context_;
  if (!detail_.empty()) out += ": " + detail_;
  return out;
}

}  // namespace talvera

#endif  // TALVERA_PLATFORM_STATUS_H_
