// The snapshot of one company: everything the form pages and the filing
// file read, in memory, so that a page is a pure function of it.
//
// The store loads it (store/snapshot.h): every numeric section as its rows
// of 70 values (rounded to 2 decimals, rows in their stored order), every
// text section as the texts of its rows that are not deleted, the company
// row, and the declaration held in memory, whose arrays are what the
// screens keep current ("B " and "PE" are read from them, not from the
// table).  Figures are evaluated over it (it is a ValueSource); text and
// date fields read it through its accessors.
//
//   const CompanySnapshot s = LoadCompanySnapshot(ctx, 7);
//   s.Value({"A6", 1, 40});             // the tax base; 0 without an "A6" row
//   s.Present("BA");                    // the bank row exists
//   I3Data::Decode(s.TextRows("I3"));   // a text section (model/text_rows.h)
//   s.Text("NIF");  s.DateField("PERINI");
#ifndef TALVERA_MODEL_SNAPSHOT_H_
#define TALVERA_MODEL_SNAPSHOT_H_

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/amounts.h"
#include "model/declaration.h"
#include "model/figure.h"
#include "platform/date.h"

namespace talvera {

// The 70 values of a row of a numeric section.
using SectionValues = Amounts<70>;

struct CompanySnapshot : public ValueSource {
  int company = 0;
  // Numeric sections: code -> rows in stored order.
  std::map<std::string, std::vector<SectionValues>, std::less<>> numeric;
  // Text sections: code -> the texts of the rows not marked deleted.
  std::map<std::string, std::vector<std::string>, std::less<>> text;
  // The company row: character and numeric fields as stored, date fields.
  std::map<std::string, std::string, std::less<>> fields;
  std::map<std::string, Date, std::less<>> dates;
  // The declaration in memory: arrays and regime globals.
  Declaration declaration;
  // The day the pages are written.
  Date today;

  // Value v of a numeric section; "B " rows 1-4 and "PE" values 1-63 from
  // the declaration's arrays.  0 when the section lacks the row.
  double Value(const SectionValue& v) const override;
  // The section has at least one row (numeric or text).
  bool Present(std::string_view code) const;
  // The number of rows of a section (numeric or text).
  int Rows(std::string_view code) const;
  // The rows of a text section (none when it is absent).
  const std::vector<std::string>& TextRows(std::string_view code) const;
  // Characters from..from+length-1 (1-based) of row `row` of a text
  // section, blanks past the end of the text or of the section.  Pages
  // read a section through its codec (model/text_rows.h).
  std::string Chars(std::string_view code, int row, int from, int length) const;
  // A character field of the company row ("" when unknown); a date field.
  std::string Text(std::string_view field) const;
  Date DateField(std::string_view field) const;
};

// A figure computed from the whole snapshot (regime globals, presence of
// sections, texts): `f` over the snapshot the figure is evaluated on; over
// any other source the figure is 0.
Figure SnapshotFigure(std::function<double(const CompanySnapshot&)> f);

}  // namespace talvera

#endif  // TALVERA_MODEL_SNAPSHOT_H_
