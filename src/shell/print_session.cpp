#include "shell/print_session.h"

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/cp850_literal.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/runner.h"
#include "platform/text_forms.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/windows.h"

namespace talvera {
namespace {

constexpr int kLastBodyRow = 21;
// The column a number is moved back to in the laser file forms.
constexpr int kLaserFileLastColumn = 66;
constexpr char kEscByte = 27;
// A line of the print file between two pages.
const std::string kDashes(79, '-');

// Writes of the channel to the screen go to the console.
class ConsoleSink : public ScreenSink {
 public:
  explicit ConsoleSink(RunContext& ctx) : ctx_(ctx) {}
  void Put(int row, int col, std::string_view cp850) override { ctx_.con.Say(row, col, cp850); }

 private:
  RunContext& ctx_;
};

// "¡ NO SE HA PODIDO GRABAR " + file + " !"
std::string NotWrittenMessage(std::string_view file, const Status& s) {
  return "¡ NO SE HA PODIDO GRABAR "_cp850 + std::string(file) + ": " + Cp850Upper(FailurePhrase(s)) +
         " !";
}

// Code page 850 letters that have an ISO 8859-1 byte in the print file.
char IsoLetter(unsigned char c) {
  switch (c) {
    case 0xA4: return static_cast<char>(241);  // ñ
    case 0xA5: return static_cast<char>(209);  // Ñ
    case 0x80: return static_cast<char>(199);  // Ç
    case 0x87: return static_cast<char>(231);  // ç
    case 0xA0: return static_cast<char>(225);  // á
    case 0x82: return static_cast<char>(233);  // é
    case 0xA1: return static_cast<char>(237);  // í
    case 0xA2: return static_cast<char>(243);  // ó
    case 0xA3: return static_cast<char>(250);  // ú
    default: return ' ';
  }
}

std::string AmountText(double x) {
  const std::string_view mask = (x > 99999999.99 || x < -9999999.99) ? kWideLineMask : kLineMask;
  return Transform(x, mask);
}

bool IsEmptyValue(const LineValue& v) {
  if (v.is_number()) return Round(v.number(), 2) == 0;
  if (v.is_text()) return v.text().empty();
  return true;
}

void SkipTexts(RunContext& ctx, int n) {
  Must(ctx, [&] { return ctx.db.TEXTO.Skip(n); });
}

// The caption of the current TEXTO record in the form of the mode.  A
// caption part written again on the row of its record (`again`) shows on
// the screen only that part, at its own column, so that the values already
// written on the row stay.
void WriteCaption(PrintSession& ps, int from, int length, bool again) {
  RunContext& ctx = ps.ctx();
  const std::string caption(ctx.db.TEXTO.Eof() ? std::string_view() : ctx.db.TEXTO.Text("TEXTO"));
  if (!ps.printing() && again && from > 0) {
    ctx.con.Say(ps.MLIN, from,
                Columns(caption, static_cast<size_t>(from), static_cast<size_t>(length)));
  } else if (!ps.printing()) {
    ctx.con.Say(ps.MLIN, 1, caption);
  } else if (!ps.laser_file()) {
    ps.out().Say(ps.MLIN, 1, std::string(TrimRight(caption)));
  } else if (from > 0) {
    const std::string part(Columns(caption, static_cast<size_t>(from), static_cast<size_t>(length)));
    ps.out().Say(ps.MLIN, from, F_ALFAMIN(part));
  } else {
    ps.out().Say(ps.MLIN, 1, F_ALFAMIN(caption));
  }
}

void WriteValue(PrintSession& ps, int column, const LineValue& value) {
  if (IsEmptyValue(value)) return;
  std::string text = value.is_number() ? AmountText(value.number()) : value.text();
  if (!ps.printing()) {
    ps.ctx().con.Say(ps.MLIN, column, text);
    return;
  }
  if (ps.laser_file()) {
    if (value.is_number() && column > kLaserFileLastColumn) column = kLaserFileLastColumn;
    if (value.is_text()) text = F_ALFAMIN(text);
  }
  ps.out().Say(ps.MLIN, column, text);
}

bool LineWrite(PrintSession& ps, int skip, int advance, int column, const LineValue& value,
               bool caption, int from, int length) {
  ps.MLIN += advance;
  if (skip > 0) SkipTexts(ps, skip);
  if (skip > 0 || caption) WriteCaption(ps, from, length, skip == 0 && advance == 0);
  WriteValue(ps, column, value);
  return true;
}

}  // namespace

int PageLength(const RunContext& ctx) {
  int lines = 0;
  if (StoredInt(ctx.g.MLONG, &lines) && lines >= 1 && lines <= kMaxPageLength) return lines;
  return kDefaultPageLength;
}

PrintSession::PrintSession(RunContext& ctx)
    : ctx_(ctx), sink_(std::make_unique<ConsoleSink>(ctx)), out_(sink_.get(), ctx.printer.get()) {}

PrintSession::~PrintSession() {
  // A file to be written whole that was not ended is dropped: a document
  // cut short never replaces the previous one.
  out_.DiscardWholeFile();
  (void)out_.Close();
}

void PrintSession::SetScreenMode() {
  ctx_.g.MOPCION = "2";
  ctx_.mem.MMEMLASER = "-";
}

void PrintSession::SetPrinterMode() {
  ctx_.g.MOPCION = "3";
  ctx_.mem.MMEMLASER = "+";
}

bool PrintSession::printing() const { return ctx_.g.MOPCION == "3"; }

bool PrintSession::to_windows_file() const { return ctx_.mem.MMEMIMPWIN == "+"; }

bool PrintSession::laser_file() const {
  return ctx_.mem.MMEMLASER == "+" && ctx_.mem.MMEMIMPWIN == "+";
}

bool PrintSession::WaitUntilPrinterReady() {
  if (to_windows_file() || ctx_.mem.MMEMIMPRE != "+") return true;
  while (!out_.PrinterReady()) {
    SoundWarning(ctx_);
    if (MessageAndWait(ctx_, kPrinterNotReady) == Key{'-'}) {
      ClearMessageLine(ctx_);
      SetScreenMode();
      return false;
    }
  }
  ClearMessageLine(ctx_);
  return true;
}

bool PrintSession::BeginPrinting() {
  if (to_windows_file()) return OpenFile(std::string(".\\") + std::string(kViewerPrintFile), false);
  host_file_.clear();
  MustOrGiveUp(ctx_, [&] { return out_.SelectPrintFile(""); });
  out_.SetDevice(OutputChannel::Device::kPrinter);
  out_.SetPrc(0, 0);
  std::string page_length = {kEscByte, 'C'};
  page_length.push_back(static_cast<char>(PageLength(ctx_)));
  out_.Write(page_length);
  out_.SetPrc(0, 0);
  MLIN = 0;
  MCOL = 0;
  open_ = true;
  return true;
}

bool PrintSession::BeginFile(std::string_view dos_path) { return OpenFile(dos_path, true); }

bool PrintSession::OpenFile(std::string_view dos_path, bool whole) {
  if (const Status mapped = HostPath(ctx_, dos_path, &host_file_); !mapped.ok()) {
    host_file_.clear();
    ReportFailure(mapped);
    return false;
  }
  const bool created = MustOrGiveUp(ctx_, [&] {
    return whole ? out_.SelectWholeFile(host_file_) : out_.SelectPrintFile(host_file_);
  });
  out_.SetDevice(OutputChannel::Device::kPrinter);
  out_.SetPrc(0, 0);
  MLIN = 0;
  MCOL = 0;
  open_ = created;
  if (!created) host_file_.clear();
  return created;
}

void PrintSession::Heading(std::string_view text) {
  F_VISSO(*this, 0, 1, 1, text);
  if (!to_windows_file()) {
    // On the port the page starts again at row 0 right after its heading
    // line, so its first line is printed on the line below the heading.
    MLIN = 0;
    out_.SetPrc(0, 0);
  }
}

void PrintSession::PageSeparator() {
  if (!to_windows_file()) {
    out_.Eject();
    MLIN = 0;
    return;
  }
  ++MLIN;
  out_.Say(MLIN, 0, kDashes);
}

void PrintSession::EndPrinting() {
  if (!open_) return;
  PageSeparator();
  const std::string file = host_file_;
  if (!EndFile().empty()) ShowInViewer(ctx_, file, kViewerPrintFile);
}

std::string PrintSession::EndFile() {
  const std::string file = host_file_;
  const Status s = out_.Close();
  open_ = false;
  host_file_.clear();
  if (!s.ok()) ReportFailure(s);
  return s.ok() ? file : std::string();
}

void PrintSession::ReportFailure(const Status& s) {
  SoundWarning(ctx_);
  // The file's own name, from a host path or a DOS path alike.
  const std::string name = s.context().empty() ? std::string(kViewerPrintFile) : s.context();
  MessageAndWait(ctx_, NotWrittenMessage(name.substr(name.find_last_of("/\\") + 1), s));
}

bool F_VISSO(PrintSession& ps, int skip, int advance, int column, const LineValue& value) {
  return LineWrite(ps, skip, advance, column, value, false, 0, 0);
}

bool F_VISSO(PrintSession& ps, int skip, int advance, int column, const LineValue& value, int from,
             int length) {
  return LineWrite(ps, skip, advance, column, value, true, from, length);
}

bool F_CORTAR(PrintSession& ps) {
  if (ps.printing()) return false;
  RunContext& ctx = ps.ctx();
  if (ps.MLIN < kLastBodyRow) ctx.con.Clear(ps.MLIN + 1, 1, kLastBodyRow, 78);
  if (WaitAnyKey(ctx) == kEnd) return true;
  ps.MLIN = 2;
  return false;
}

std::string F_ALFAMIN(std::string_view text) {
  const std::string_view trimmed = TrimRight(text);
  std::string out;
  out.reserve(trimmed.size());
  for (const char ch : trimmed) {
    const auto c = static_cast<unsigned char>(ch);
    const bool kept = (c >= 32 && c <= 93) || c == 95 || (c >= 97 && c <= 122);
    out.push_back(kept ? ch : IsoLetter(c));
  }
  return out;
}

void PositionBeforeBlock(PrintSession& ps, std::string_view key) {
  RunContext& ctx = ps.ctx();
  bool found = false;
  ps.before_first_text = false;
  Must(ctx, [&] { return ctx.db.TEXTO.Seek(key, &found); });
  if (!found) return;
  SkipTexts(ctx, -1);
  // Before the first record the table stays on it: the first caption is
  // then that record, not the next one.
  ps.before_first_text = ctx.db.TEXTO.Bof();
}

void SkipTexts(PrintSession& ps, int n) {
  if (n > 0 && ps.before_first_text) --n;
  ps.before_first_text = false;
  if (n != 0) SkipTexts(ps.ctx(), n);
}

bool RunOutsideProgram(RunContext& ctx, const std::string& host_file) {
  std::string program;
  if (!FindProgram(ctx.paths, Trim(ctx.mem.MMEMDIRWIN), &program).ok()) return false;
  Display& display = ctx.con.display();
  display.Suspend();
  int exit_code = 0;
  const Status s = RunAndWait(program, {host_file}, &exit_code);
  display.Resume();
  return s.ok();
}

void ShowInViewer(RunContext& ctx, const std::string& host_file, std::string_view name) {
  if (RunOutsideProgram(ctx, host_file)) return;
  SoundWarning(ctx);
  MessageAndWait(ctx, "¡ VISOR NO DISPONIBLE ! EL FICHERO QUEDA EN "_cp850 + std::string(name));
}

}  // namespace talvera
