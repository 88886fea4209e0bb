// The field writer of the filing file, and filing pages as tables.
//
// Every value of a filing page is a fixed-width field written right after
// the previous one:
//
//   A (17)  amounts: the value in cents (× 100, rounded half away from
//           zero), 17 digits filled with "0"; a negative value is "N" and
//           16 digits.  1234.5 -> "00000000000123450", -1234.5 ->
//           "N0000000000123450", -0.005 -> "N0000000000000001".
//   N (w)   whole numbers: the value rounded, w digits filled with "0";
//           negative "N" and w − 1 digits.  A page multiplies percentages
//           by 100 (or 10,000) first: 25 % in N 5 is "02500".  N 17 is A.
//   X (w)   text through the alphanumeric filter (or the alphabetic one),
//           trimmed again, left-aligned and filled with spaces to w, cut to
//           w; without a width, as long as the filtered text.
//   D (8/6) dates as "yyyymmdd" or "ddmmyy"; the blank date as spaces.
//
// A filing page is a table of fields, each a type, a width and a figure of
// the company snapshot, and is written by one pure function of the snapshot:
//
//   using namespace filing;
//   const FilingPage kPage = Fields({
//       A(Figure::Sum(bal::kAssets2016, bal::kNonCurrentAssets)),   // the same figure as
//       ZeroAmounts(3),                                              // the form page shows
//       X(9, CompanyText("NIF")), D8(CompanyDate("PERINI")),
//       N(4, Figure::Times(Figure::Element(l1::kRow, l1::kRate), 100)),
//   });
//   std::string bytes = WriteFields(kPage, snapshot);
//
// A number too wide for its field keeps its last digits and is reported to
// the caller, which refuses to file it.
#ifndef TALVERA_OUTPUT_FIELD_WRITER_H_
#define TALVERA_OUTPUT_FIELD_WRITER_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/figure.h"
#include "model/snapshot.h"
#include "platform/date.h"

namespace talvera {

inline constexpr int kAmountWidth = 17;
// X without a width: the field is as long as its filtered text.
inline constexpr int kOwnLength = -1;

enum class TextFilter { kAlphanumeric, kAlphabetic };
enum class DateForm { kYmd8, kDmy6 };

// The four value forms.
std::string AmountField(double value);
std::string NumberField(double value, int width);
std::string TextField(std::string_view cp850, int width = kOwnLength,
                      TextFilter filter = TextFilter::kAlphanumeric);
std::string DateField(Date date, DateForm form);

// Where a text or a date of a filing page comes from.
using TextFigure = std::function<std::string(const CompanySnapshot&)>;
using DateFigure = std::function<Date(const CompanySnapshot&)>;

struct FilingField {
  enum class Type { kAmount, kNumber, kText, kDate };
  Type type = Type::kAmount;
  int width = kAmountWidth;
  Figure number;    // kAmount, kNumber
  TextFigure text;  // kText
  TextFilter filter = TextFilter::kAlphanumeric;
  DateFigure date;  // kDate
  DateForm form = DateForm::kYmd8;
};
using FilingPage = std::vector<FilingField>;

// The field's characters for the snapshot (always exactly its width, but
// for X without a width).  `*fits` (may be null) becomes false when a
// number needs more digits than the field has; its last digits are written.
std::string WriteField(const FilingField& field, const CompanySnapshot& s, bool* fits = nullptr);
// The page's fields one after the other.  `overflows` (may be null) gets the
// offset in the page's data of every number that did not fit its field.
std::string WriteFields(const FilingPage& page, const CompanySnapshot& s,
                        std::vector<size_t>* overflows = nullptr);

namespace filing {

// The fields of the page tables.
FilingField A(Figure f);
FilingField N(int width, Figure f);
FilingField X(int width, TextFigure t, TextFilter filter = TextFilter::kAlphanumeric);
FilingField D8(DateFigure d);
FilingField D6(DateFigure d);

// Texts and dates of the snapshot.
TextFigure Literal(std::string text);
TextFigure CompanyText(std::string field);
TextFigure SectionChars(std::string code, int row, int from, int length);
DateFigure CompanyDate(std::string field);

// Runs of fields: `n` zero amounts; `n` spaces (one X field).
std::vector<FilingField> ZeroAmounts(int n);
FilingField Spaces(int n);

// A page from single fields and runs, in order.
struct FieldRun {
  FieldRun(FilingField f) : fields{std::move(f)} {}                 // NOLINT
  FieldRun(std::vector<FilingField> fs) : fields(std::move(fs)) {}  // NOLINT
  std::vector<FilingField> fields;
};
FilingPage Fields(std::initializer_list<FieldRun> runs);

}  // namespace filing
}  // namespace talvera

#endif  // TALVERA_OUTPUT_FIELD_WRITER_H_
