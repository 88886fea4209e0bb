#include "output/output_channel.h"

#include <algorithm>
#include <cerrno>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "platform/text_forms.h"

namespace talvera {
namespace {

constexpr char kPortName[] = "LPT1";
constexpr size_t kFlushSize = 64 * 1024;
// The left margin, added to every column (always 0 in this program).
constexpr int kMargin = 0;

// The first failure of two.
Status First(Status a, Status b) { return a.ok() ? b : a; }

}  // namespace

OutValue::OutValue(double number) : text_(StrDefault(number)) {}
OutValue::OutValue(Date date) : text_(Dtoc(date)) {}
OutValue OutValue::Logical(bool value) { return OutValue(LogicalText(value)); }
OutValue OutValue::Masked(double number, std::string_view mask) {
  return OutValue(Transform(number, mask));
}
OutValue OutValue::MaskedText(std::string_view text, std::string_view mask) {
  return OutValue(TransformText(text, mask));
}

OutputChannel::OutputChannel(ScreenSink* screen, PrinterPort* port)
    : screen_(screen), port_(port) {}

OutputChannel::~OutputChannel() {
  DiscardWholeFile();
  (void)Close();
}

Status OutputChannel::SetDevice(std::string_view name) {
  const std::string upper = AsciiUpper(name);
  if (upper == "SCREEN" || upper == "PRINTER") {
    SetDevice(upper == "SCREEN" ? Device::kScreen : Device::kPrinter);
    return Status::Ok();
  }
  return Status::InvalidArgument(name, "not an output device");
}

Status OutputChannel::SelectPrintFile(const std::string& host_path) {
  const Status ended = First(EndFile(), EndPortJob());
  prow_ = pcol_ = 0;
  if (host_path.empty()) return ended;
  file_name_ = host_path;
  file_ = std::fopen(host_path.c_str(), "wb");
  if (file_ == nullptr) {
    destination_ = Destination::kNone;
    return PosixError(host_path, errno);
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the channel buffers by itself
  destination_ = Destination::kFile;
  return ended;
}

Status OutputChannel::SelectWholeFile(const std::string& host_path) {
  const Status ended = First(EndFile(), EndPortJob());
  prow_ = pcol_ = 0;
  // What would make the file impossible to write is said now, before a
  // page is composed: a missing folder, a folder in the file's place.
  const size_t slash = host_path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : host_path.substr(0, slash);
  if (!IsDirectory(folder.empty() ? "/" : folder)) {
    destination_ = Destination::kNone;
    return PosixError(host_path, ENOENT);
  }
  if (IsDirectory(host_path)) {
    destination_ = Destination::kNone;
    return PosixError(host_path, EISDIR);
  }
  file_name_ = host_path;
  whole_file_ = true;
  destination_ = Destination::kFile;
  return ended;
}

void OutputChannel::DiscardWholeFile() {
  if (!whole_file_) return;
  whole_file_ = false;
  destination_ = Destination::kPort;
  file_name_.clear();
  buffer_.clear();
  error_ = Status::Ok();
}

void OutputChannel::Position(int row, int col) {
  row = std::max(row, 0);
  col = std::max(col, 0) + kMargin;
  if (device_ == Device::kPrinter) {
    PrinterPosition(row, col);
  } else {
    screen_row_ = row;
    screen_col_ = col;
  }
}

void OutputChannel::PrinterPosition(int row, int col) {
  if (row == prow_) {
    if (col < pcol_) {
      Emit("\r");
      pcol_ = 0;
    }
  } else {
    if (row < prow_) {
      Emit("\f\r");
      prow_ = 0;
    }
    for (; prow_ < row; ++prow_) Emit("\r\n");
    pcol_ = 0;
  }
  if (col > pcol_) {
    Emit(std::string(col - pcol_, ' '));
    pcol_ = col;
  }
}

void OutputChannel::Write(const OutValue& value) { Put(value.text()); }

void OutputChannel::Say(int row, int col, const OutValue& value) {
  Position(row, col);
  Write(value);
}

void OutputChannel::QOut(std::initializer_list<OutValue> values) {
  if (device_ == Device::kPrinter) {
    Emit("\r\n");
    ++prow_;
    pcol_ = kMargin;
  } else {
    ++screen_row_;
    screen_col_ = kMargin;
  }
  QQOut(values);
}

void OutputChannel::QQOut(std::initializer_list<OutValue> values) {
  std::string text;
  for (const OutValue& v : values) {
    if (&v != values.begin()) text += ' ';
    text += v.text();
  }
  Put(text);
}

void OutputChannel::Eject() {
  if (device_ != Device::kPrinter) return;
  Emit("\f\r");
  prow_ = pcol_ = 0;
}

void OutputChannel::SetPrc(int row, int col) {
  prow_ = row;
  pcol_ = col;
}

bool OutputChannel::PrinterReady() { return port_ != nullptr && port_->Ready(); }

Status OutputChannel::Close() {
  Status s = First(EndFile(), EndPortJob());
  device_ = Device::kScreen;
  return s;
}

void OutputChannel::Put(std::string_view text) {
  if (device_ == Device::kPrinter) {
    Emit(text);
    pcol_ += static_cast<int>(text.size());
    return;
  }
  if (screen_ != nullptr && !text.empty()) screen_->Put(screen_row_, screen_col_, text);
  screen_col_ += static_cast<int>(text.size());
}

void OutputChannel::Emit(std::string_view bytes) {
  if (destination_ == Destination::kNone || !error_.ok() || bytes.empty()) return;
  if (destination_ == Destination::kPort && !port_open_) {
    if (port_ == nullptr) return Fail(Status::IOError(kPortName, "no printer port"));
    Status s = port_->Open();
    if (!s.ok()) return Fail(s);
    port_open_ = true;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushSize && !whole_file_) Fail(FlushBuffer());
}

void OutputChannel::Fail(Status s) {
  if (error_.ok() && !s.ok()) error_ = std::move(s);
  if (!error_.ok()) buffer_.clear();
}

Status OutputChannel::FlushBuffer() {
  if (buffer_.empty()) return Status::Ok();
  Status s;
  if (destination_ == Destination::kFile) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
      s = PosixError(file_name_, errno);
    }
  } else if (destination_ == Destination::kPort && port_open_) {
    s = port_->Write(buffer_);
  }
  buffer_.clear();
  return s;
}

Status OutputChannel::WriteWholeFile() {
  Status s = WriteFileAtomically(file_name_, buffer_);
  std::string read_back;
  if (s.ok()) s = ReadFileToString(file_name_, &read_back, buffer_.size() + 1);
  if (s.ok() && read_back != buffer_) {
    s = Status::Corruption(file_name_, "the file read back differs from what was written");
  }
  return s;
}

Status OutputChannel::EndFile() {
  if (destination_ == Destination::kPort) return Status::Ok();
  Status s = error_;
  if (whole_file_) {
    if (s.ok()) s = WriteWholeFile();
    whole_file_ = false;
  } else if (destination_ == Destination::kFile) {
    s = First(s, FlushBuffer());
    if (std::fclose(file_) != 0) s = First(s, PosixError(file_name_, errno));
    file_ = nullptr;
  }
  destination_ = Destination::kPort;
  file_name_.clear();
  buffer_.clear();
  error_ = Status::Ok();
  return s;
}

Status OutputChannel::EndPortJob() {
  if (destination_ != Destination::kPort) return Status::Ok();
  Status s = error_;
  if (port_open_) {
    s = First(s, FlushBuffer());
    s = First(s, port_->Close());
    port_open_ = false;
    prow_ = pcol_ = 0;
  }
  buffer_.clear();
  error_ = Status::Ok();
  return s;
}

}  // namespace talvera
