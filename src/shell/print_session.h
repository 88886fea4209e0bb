// Printing of form pages and accounts pages: the state the viewers share and
// the line writer their page drawers write through.
//
// A viewer owns one PrintSession for as long as it runs.  The session keeps
// the viewer's mode (screen: MOPCION "2" and MMEMLASER "-"; printing:
// MOPCION "3" and MMEMLASER "+"), the output row MLIN and the output
// channel of the printed pages.  A printing run is
//
//   PrintSession ps(ctx);
//   ps.SetScreenMode();                           // the viewer starts on the screen
//   ps.SetPrinterMode();
//   if (!ps.WaitUntilPrinterReady()) ...          // "-" typed: screen mode again
//   ps.BeginPrinting();                           // VISSOCIE.TXT or the port
//   ps.Heading(header);                           // each page
//   PositionBeforeBlock(ps, "b ");
//   F_VISSO(ps, 1, 1, 52, total);                 // the page, line by line
//   if (F_CORTAR(ps)) return;                     // the screen break (End stops)
//   ps.PageSeparator();                           // between two pages
//   ps.EndPrinting();                             // then the outside program
//                                                 // (or where the file stays)
//
// Printing goes to the printer port (ESC "C" and the page length MLONG
// first; a page eject after the run) or, with MMEMIMPWIN "+", to the file
// VISSOCIE.TXT of the installation directory (a line of 79 "-" after the
// run), which the outside program named by MMEMDIRWIN is then given.  The
// text exports open a named file instead (BeginFile / EndFile).
#ifndef TALVERA_SHELL_PRINT_SESSION_H_
#define TALVERA_SHELL_PRINT_SESSION_H_

#include <memory>
#include <string>
#include <string_view>

#include "output/output_channel.h"

namespace talvera {

struct RunContext;

// The print file of the viewers, in the installation directory.
inline constexpr std::string_view kViewerPrintFile = "VISSOCIE.TXT";
// Row 23 while the printer port is not ready.  "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir"
inline constexpr std::string_view kPrinterNotReady =
    "\xAD IMPRESORA NO PREPARADA !  (-) No Imprimir";

// MLONG (the setting MMEMPAGINA) as the page length of printouts: a whole
// number of lines from 1 to 255 (what the byte after ESC "C" holds); the
// usual 66 when the setting holds anything else.
inline constexpr int kDefaultPageLength = 66;
inline constexpr int kMaxPageLength = 255;
int PageLength(const RunContext& ctx);

class PrintSession {
 public:
  // MLIN 0; the mode is left as MOPCION and MMEMLASER have it (a viewer
  // starts with SetScreenMode).  REQUIRES: `ctx` outlives the session.
  explicit PrintSession(RunContext& ctx);
  // Ends a print job still open (file closed, device back on the screen),
  // ignoring its failures.
  ~PrintSession();
  PrintSession(const PrintSession&) = delete;
  PrintSession& operator=(const PrintSession&) = delete;

  RunContext& ctx() { return ctx_; }
  OutputChannel& out() { return out_; }

  // MOPCION "2" and MMEMLASER "-".
  void SetScreenMode();
  // MOPCION "3" and MMEMLASER "+".
  void SetPrinterMode();
  // True while MOPCION is "3".
  bool printing() const;
  // True while printing goes to the Windows print file (MMEMIMPWIN "+").
  bool to_windows_file() const;
  // The printer forms of the line writer: the laser mode (MMEMLASER "+")
  // with the Windows print file setting (MMEMIMPWIN "+").
  bool laser_file() const;

  // The printer readiness loop: unless printing goes to the Windows file,
  // while MMEMIMPRE is "+" and the port is not ready, sounds the warning,
  // shows kPrinterNotReady on row 23 and waits for a key.  True when
  // printing may start; false when "-" was typed, after switching back to
  // screen mode.
  bool WaitUntilPrinterReady();

  // Opens the print destination of the viewers: VISSOCIE.TXT (created or
  // truncated) or the printer port, whose job starts with ESC "C" and the
  // byte MLONG.  Device printer, print position and MLIN 0.  A file that
  // cannot be created goes to the error window; false when the user went on
  // without it (nothing is then printed).
  bool BeginPrinting();
  // Opens the file at the DOS path (".\MEMORIAS\MEM16007.TXT") as print
  // destination, to be written whole (OutputChannel::SelectWholeFile): the
  // old file stays as it was until EndFile replaces it in one step, and for
  // good when the file is never ended; MLIN and MCOL 0.
  bool BeginFile(std::string_view dos_path);

  // The printed page heading: `text` through the line writer at column 1 of
  // the next row; on the printer port MLIN goes back to 0 after it.
  void Heading(std::string_view text);
  // Between two printed pages: a page eject on the port (MLIN 0) or a line
  // of 79 "-" in the print file.
  void PageSeparator();
  // After the last printed page: the separator, the file closed and the
  // device back on the screen; for the Windows file the outside program is
  // then run with it.  A failure of the file goes to the error window.
  void EndPrinting();
  // Closes a file opened by BeginFile (no separator), device back on the
  // screen: the file is written, renamed over the old one and read back.  A
  // failure is said on row 23, naming the file and what is wrong (the old
  // file is then left as it was).  Returns the host path of the file (""
  // when nothing was written).
  std::string EndFile();

  int MLIN = 0;        // the current output row
  int MCOL = 0;        // the current output column (the deposit document)
  bool M_CTAS = false;  // the accounts viewer is drawing (statement of changes)
  // TEXTO stands on the first record of the table although the position
  // before it was asked for (the block's key is the lowest of the index):
  // the next move forward stays there.
  bool before_first_text = false;

 private:
  void ReportFailure(const Status& s);
  bool OpenFile(std::string_view dos_path, bool whole);

  RunContext& ctx_;
  std::unique_ptr<ScreenSink> sink_;
  OutputChannel out_;
  std::string host_file_;  // the print file open, "" on the port
  bool open_ = false;
};

// A value written by the line writer: nothing, a number or a text.
class LineValue {
 public:
  LineValue() = default;
  LineValue(double number) : kind_(Kind::kNumber), number_(number) {}
  LineValue(int number) : LineValue(static_cast<double>(number)) {}
  LineValue(std::string_view text) : kind_(Kind::kText), text_(text) {}
  LineValue(const char* text) : LineValue(std::string_view(text)) {}
  LineValue(const std::string& text) : LineValue(std::string_view(text)) {}

  bool is_number() const { return kind_ == Kind::kNumber; }
  bool is_text() const { return kind_ == Kind::kText; }
  double number() const { return number_; }
  const std::string& text() const { return text_; }

 private:
  enum class Kind { kNone, kNumber, kText };
  Kind kind_ = Kind::kNone;
  double number_ = 0;
  std::string text_;
};

// The amount mask of the line writer, and the one for amounts above
// 99,999,999.99 or below -9,999,999.99.
inline constexpr std::string_view kLineMask = "99,999,999.99";
inline constexpr std::string_view kWideLineMask = "999999,999.99";

// The line writer.  Adds `advance` to MLIN.  When `skip` is above 0 it moves
// TEXTO `skip` records forward and writes the caption (the current TEXTO):
// on the screen the whole record at (MLIN, 1); printing without the laser
// file forms right-trimmed at (MLIN, 1); with them through F_ALFAMIN.  Then
// the value at (MLIN, column): a number that is 0 or an empty text writes
// nothing; numbers through kLineMask (kWideLineMask when too wide); with
// the laser file forms a number's column above 66 becomes 66 and a text
// goes through F_ALFAMIN.  Returns true.
bool F_VISSO(PrintSession& ps, int skip, int advance, int column, const LineValue& value = {});
// The same with a part of the caption: the caption is written even when
// `skip` is 0; with the laser file forms only its characters from..from+
// length-1 (1-based) are written, at column `from`.
bool F_VISSO(PrintSession& ps, int skip, int advance, int column, const LineValue& value,
             int from, int length);

// The screen break between parts of a page.  On the screen it clears rows
// MLIN+1 to 21, waits for a key and returns true ("SI": the drawer stops)
// for End; otherwise MLIN becomes 2 and it returns false ("NO").  Printing
// returns false at once.
bool F_CORTAR(PrintSession& ps);

// A screen text (code page 850) for the Windows print file: trailing blanks
// removed; 32-93, 95 and 97-122 kept; ñ, Ñ, Ç, ç, á, é, í, ó, ú as their
// ISO 8859-1 bytes; any other character a space.
std::string F_ALFAMIN(std::string_view text);

// Positions TEXTO on the record before the block `key` (seek, one back), so
// that the first F_VISSO with skip 1 writes the block's first record.
void PositionBeforeBlock(PrintSession& ps, std::string_view key);

// Moves TEXTO `n` records (back when negative) without writing anything.
void SkipTexts(PrintSession& ps, int n);

// Runs the outside program MMEMDIRWIN (trimmed) with the file `host_file`
// and waits for it, the terminal handed over meanwhile and the screen
// redrawn afterwards.  False when the program cannot be found or run (the
// listings say so; the viewers and the exports through ShowInViewer).
bool RunOutsideProgram(RunContext& ctx, const std::string& host_file);

// RunOutsideProgram, and when the program cannot be run the warning and
// "¡ VISOR NO DISPONIBLE ! EL FICHERO QUEDA EN " + `name` on row 23 until a
// key is pressed, so the user knows where the output is (`name` is the
// program's name of the file: "VISSOCIE.TXT", ".\MEMORIAS\MEM16007.TXT").
void ShowInViewer(RunContext& ctx, const std::string& host_file, std::string_view name);

}  // namespace talvera

#endif  // TALVERA_SHELL_PRINT_SESSION_H_
