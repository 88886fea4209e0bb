// The words the filing page tables are written in (private to the pages).
#ifndef TALVERA_OUTPUT_FILING_VOCABULARY_H_
#define TALVERA_OUTPUT_FILING_VOCABULARY_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/figure.h"
#include "model/snapshot.h"
#include "model/text_rows.h"
#include "output/page_blocks.h"
#include "output/field_writer.h"

namespace talvera::filing {

using Condition = std::function<bool(const CompanySnapshot&)>;

// XX:n, value n of the first row of a numeric section.
inline Figure V(std::string_view code, int n) { return Figure::Element({code, 1}, n); }
// Σ XX:from..to.
inline Figure SumV(std::string_view code, int from, int to) {
  return Figure::Sum({code, 1}, {from, to});
}
// A figure of the whole snapshot.
inline Figure Snap(std::function<double(const CompanySnapshot&)> f) {
  return SnapshotFigure(std::move(f));
}
// The figure when the condition holds, otherwise 0.
inline Figure When(Condition c, Figure f) {
  return Snap([c = std::move(c), f = std::move(f)](const CompanySnapshot& s) {
    return c(s) ? f.Evaluate(s) : 0.0;
  });
}

// A text of `n` characters "0" (X without a width).
inline FilingField ZeroText(int n) { return X(kOwnLength, Literal(std::string(static_cast<size_t>(n), '0'))); }
// "1" when the condition holds, otherwise "0".
inline FilingField Flag(Condition c) {
  return X(1, [c = std::move(c)](const CompanySnapshot& s) { return c(s) ? "1" : "0"; });
}

// Conditions on the regime globals and the texts.
inline Condition Regime(char code) {
  return [code](const CompanySnapshot& s) { return s.declaration.M_REGTRIBU == std::string(1, code); };
}
inline Condition RegimeAndType(char code, char type) {
  return [code, type](const CompanySnapshot& s) {
    return s.declaration.M_REGTRIBU == std::string(1, code) &&
           s.declaration.M_TIPOTRAN == std::string(1, type);
  };
}
// An identification number: characters trimmed, their first 9, filled on
// the left with "0" to 9; "" when blank.
std::string IdNumber(std::string_view text);

// A text section's entries: its rows that are not blank, in order.
std::vector<std::string> Entries(const CompanySnapshot& s, std::string_view code);

// The text sections through their codecs (model/text_rows.h): "I3", the
// bank row "BA", and the persons of "I4" whose first row is not blank.
I3Data I3(const CompanySnapshot& s);
BankData Bank(const CompanySnapshot& s);
std::vector<PersonRows> Persons(const CompanySnapshot& s);

// A block of amounts computed together (an application of deductions):
// `n` amount fields, field i the i-th value `f` gives (0 past its end).
using ::talvera::AmountList;
std::vector<FilingField> AmountBlock(int n, const AmountList& f);
// Element i (0-based) of a computed list, as a figure.
Figure ListElement(const AmountList& f, size_t i);

}  // namespace talvera::filing

#endif  // TALVERA_OUTPUT_FILING_VOCABULARY_H_
