// The positioned output channel: every printed page and every file written
// for other programs goes through it, and so does screen output that uses
// the same position calls.
//
// The device switch sends writes to the screen or to the print destination.
// The print destination is a file (created or truncated when it is
// selected) or, with no file selected, the printer port "LPT1".  On the print
// destination a position becomes bytes by fixed rules:
//
//   same row, same column     nothing
//   same row, smaller column  CR, then spaces up to the column
//   later row                 CR LF for every row down, then spaces
//   earlier row               FF CR (a new page, row 0), then CR LF down to
//                             the row, then spaces
//
// so lines end with CR LF, the last line has no CR LF, and a file whose first
// value stands at row 0, column 0 starts with that value.
//
// Bytes are collected in memory and written in large pieces; a print file is
// complete only once it is closed (by selecting another file or "", or by
// Close).  A file selected to be written whole (SelectWholeFile: the files
// other programs take in) keeps every byte in memory until it is closed,
// and only then replaces the old file in one step.  A printer-port job starts with the first byte printed and is sent
// to the printer when a print file is selected (the empty name included) or
// the channel is closed; switching the device to the screen and back in the
// middle of a printout keeps one job and its print position.
//
// Writes return nothing: the first failure of the current print destination
// is kept, later bytes for it are dropped, and the failure is returned when
// the destination is closed (and by status()).
#ifndef TALVERA_OUTPUT_OUTPUT_CHANNEL_H_
#define TALVERA_OUTPUT_OUTPUT_CHANNEL_H_

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "platform/printer_port.h"
#include "platform/status.h"

namespace talvera {

// The console as the channel sees it; the shell implements it.
class ScreenSink {
 public:
  virtual ~ScreenSink() = default;
  // Shows code page 850 text at (row, col) of the screen, cut at its edge.
  virtual void Put(int row, int col, std::string_view cp850) = 0;
};

// A value in the text form it is written in: texts as they are, numbers
// without a mask as StrDefault, dates as Dtoc, logical values as "T"/"F",
// masked values through Transform/TransformText.
class OutValue {
 public:
  OutValue(std::string_view text) : text_(text) {}
  OutValue(const char* text) : text_(text) {}
  OutValue(const std::string& text) : text_(text) {}
  OutValue(double number);
  OutValue(int number) : OutValue(static_cast<double>(number)) {}
  OutValue(long number) : OutValue(static_cast<double>(number)) {}
  OutValue(Date date);
  OutValue(bool) = delete;  // say Logical(b): a stray pointer must not print as "T"

  static OutValue Logical(bool value);
  // A number through a numeric mask ("99,999,999.99").
  static OutValue Masked(double number, std::string_view mask);
  // A text through a text mask ("@!", "!!!!").
  static OutValue MaskedText(std::string_view text, std::string_view mask);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class OutputChannel {
 public:
  enum class Device { kScreen, kPrinter };
  enum class Destination {
    kPort,  // no print file: the printer port "LPT1"
    kFile,  // the selected print file
    kNone,  // a print file that could not be created: output is dropped
  };

  // Neither is owned; both must outlive the channel.  A null `port` makes
  // printing to the port fail (status() names "LPT1").
  OutputChannel(ScreenSink* screen, PrinterPort* port);
  // Closes as Close() does, ignoring failures; a file being written whole
  // is dropped (the old one stays).
  ~OutputChannel();
  OutputChannel(const OutputChannel&) = delete;
  OutputChannel& operator=(const OutputChannel&) = delete;

  // SET DEVICE: where the following writes go.
  void SetDevice(Device device) { device_ = device; }
  // "SCREEN" or "PRINTER" (any case); InvalidArgument for other names.
  Status SetDevice(std::string_view name);
  Device device() const { return device_; }

  // SET PRINTER TO: ends the current print file (or port job) and opens the
  // host file `host_path`, created or truncated, even when it is the file
  // just closed; "" goes back to the printer port.  The print position
  // becomes 0, 0.  When the file cannot be created the destination is kNone
  // and the Status (NotFound for a missing folder, IOError otherwise) names
  // the file; otherwise a failure of the previous file is returned, naming it.
  Status SelectPrintFile(const std::string& host_path);
  // The same for a file written whole: nothing reaches the disk until the
  // file is ended, when its bytes are written under a temporary name in its
  // folder, synced, renamed over the old file and read back.  Until then,
  // and whenever that fails, the old file (or its absence) stays as it was;
  // the failure names `host_path`.  A missing folder (NotFound) or a folder
  // in the file's place is refused at once, as SelectPrintFile refuses a
  // file it cannot create.
  Status SelectWholeFile(const std::string& host_path);
  // Drops a file being written whole without writing it (the old one
  // stays); back to the printer port.
  void DiscardWholeFile();
  Destination destination() const { return destination_; }
  const std::string& print_file() const { return file_name_; }

  // DEVPOS: moves to (row, col); on the print destination this writes the
  // bytes of the rules above.  Negative values count as 0.
  void Position(int row, int col);
  // DEVOUT: writes the value at the current position.
  void Write(const OutValue& value);
  // @ row, col SAY value: Position then Write.
  void Say(int row, int col, const OutValue& value);
  // QOUT: CR LF (next row, column 0), then the values separated by one space.
  void QOut(std::initializer_list<OutValue> values = {});
  // QQOUT: the values at the current position, separated by one space.
  void QQOut(std::initializer_list<OutValue> values);
  // EJECT: FF CR on the print destination, position 0, 0.  Nothing on the screen.
  void Eject();

  // PROW(), PCOL(): the print position (the screen position is separate).
  int PRow() const { return prow_; }
  int PCol() const { return pcol_; }
  // SETPRC: sets the print position without writing anything.
  void SetPrc(int row, int col);

  // True when the printer port can take a job now.
  bool PrinterReady();

  // The first failure of the current print destination, OK when none.
  const Status& status() const { return error_; }

  // Ends the print file (back to the port) and any port job, and puts the
  // device back to the screen; returns the first failure of what it closed.
  Status Close();

 private:
  void Emit(std::string_view bytes);
  void Fail(Status s);
  Status FlushBuffer();
  Status EndFile();
  Status WriteWholeFile();
  Status EndPortJob();
  void PrinterPosition(int row, int col);
  void Put(std::string_view text);

  ScreenSink* screen_;
  PrinterPort* port_;
  Device device_ = Device::kScreen;
  Destination destination_ = Destination::kPort;
  std::string file_name_;
  std::FILE* file_ = nullptr;
  bool whole_file_ = false;  // the selected file is written whole when it ends
  bool port_open_ = false;
  std::string buffer_;
  Status error_;
  int prow_ = 0;
  int pcol_ = 0;
  int screen_row_ = 0;
  int screen_col_ = 0;
};

}  // namespace talvera

#endif  // TALVERA_OUTPUT_OUTPUT_CHANNEL_H_
