// Form pages as tables of lines.
//
// A form page is the line writer (F_VISSO, print_session.h) run over a
// fixed sequence of lines: each moves the page text forward by some caption
// records (usually 1) and the output row by some rows (usually 1), writes
// the caption, and writes a value at a column: a figure of the company
// snapshot (nothing when it is 0), a text, or nothing.  Breaks (F_CORTAR)
// split the page on the screen.  The figures are those the filing file
// writes for the same boxes (model/balance.h ...), so a box shows and files
// one expression.
//
//   using namespace form;
//   const FormPage kBalance = Lines({
//       Caption(), Caption(), Caption(),
//       Line(52, Figure::Sum(bal::kAssets2016, bal::kNonCurrentAssets)),
//       Line(52, Figure::Sum(bal::kAssets2016, bal::kIntangibleAssets)),
//       Line(49, Figure::Element(bal::kAssets2016, 1)),
//       Break(),
//   });
//   PositionBeforeBlock(ps, "b ");
//   if (!DrawFormLines(ps, kBalance, snapshot)) return;   // End at a break
#ifndef TALVERA_FORMS_FORM_LINES_H_
#define TALVERA_FORMS_FORM_LINES_H_

#include <functional>
#include <initializer_list>
#include <vector>

#include "model/figure.h"
#include "model/snapshot.h"
#include "output/field_writer.h"

namespace talvera {

class PrintSession;

struct FormLine {
  // kPassOver: the next `pass_lines` lines of the table are a section
  // drawn only when `shown` holds; otherwise its caption records are
  // passed over (and, printing, its rows).
  enum class Kind { kLine, kBreak, kPassOver };
  // kFigureOrZero: a figure that is written as "            0" when it
  // is 0 instead of being left blank.
  enum class Value { kNone, kFigure, kText, kFigureOrZero };
  Kind kind = Kind::kLine;
  int skip = 1;     // caption records to move forward (0: no caption)
  int advance = 1;  // rows to move down
  int column = 0;
  Value value = Value::kNone;
  Figure figure;
  TextFigure text;
  // A part of the caption (1-based characters from..from+length-1) when
  // length > 0: written even without skipping, at column `from` in the
  // print file.
  int from = 0;
  int length = 0;
  // kPassOver
  std::function<bool(const CompanySnapshot&)> shown;
  int pass_lines = 0, pass_records = 0, pass_rows = 0;
};
using FormPage = std::vector<FormLine>;

// Writes the lines in order through F_VISSO; at a break runs F_CORTAR and
// returns false when the user stops the page there (End).  True at the end.
bool DrawFormLines(PrintSession& ps, const FormPage& page, const CompanySnapshot& s);

namespace form {

// A caption without a value (`skip` records forward, `advance` rows down).
FormLine Caption(int skip = 1, int advance = 1);
// A caption with a figure, or with a text, at `column`.
FormLine Line(int column, Figure f, int skip = 1, int advance = 1);
FormLine TextLine(int column, TextFigure t, int skip = 1, int advance = 1);
// A caption with a figure written "            0" when it is 0.
FormLine ZeroShownLine(int column, Figure f, int skip = 1, int advance = 1);
// A value on the row of the previous line (no caption, no row moved).
FormLine Beside(int column, Figure f);
FormLine TextBeside(int column, TextFigure t);
FormLine Break();

// The text of a zero amount where a page shows it: 12 blanks and "0".
inline constexpr std::string_view kZeroAmountText = "            0";

// A page from single lines and runs, in order.
struct LineRun {
  LineRun(FormLine l) : lines{std::move(l)} {}                 // NOLINT
  LineRun(std::vector<FormLine> ls) : lines(std::move(ls)) {}  // NOLINT
  std::vector<FormLine> lines;
};
FormPage Lines(std::initializer_list<LineRun> runs);

// A section of a page: its lines when `shown` holds for the snapshot;
// otherwise its caption records are passed over, and when printing (with
// `rows_when_printing`) its rows too; on the screen the page closes up.
std::vector<FormLine> Section(std::function<bool(const CompanySnapshot&)> shown,
                              std::initializer_list<LineRun> runs, bool rows_when_printing = true);
// The records a run of lines walks.
int CaptionRecords(const std::vector<FormLine>& lines);


}  // namespace form
}  // namespace talvera

#endif  // TALVERA_FORMS_FORM_LINES_H_
