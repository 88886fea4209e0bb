// Figures: where a value shown or filed comes from.
//
// Every amount the program shows or writes comes from the values of the
// declaration's numeric sections: value n of row r of section XX (XX(r):n),
// a sum of a range of them, a sum or difference of such figures, zero...
// A figure names that origin as an expression, built once and evaluated
// wherever it is needed: over the working arrays of an entry screen, or
// over the snapshot of a company that the form pages and the filing file
// read.  A figure shown on a form page and filed in the filing file is one
// expression, written once beside its section's layout (model/balance.h).
//
// Arrays are rows of sections: A_ACTI1 is "B " row 1, A_DIST1 is "PE" row
// 1 from value 51 (SectionRow{"PE", 1, 51}), so element n of an array and
// value n of a section are addressed alike.
//
//   const Figure subtotal = Figure::Sum(bal::kAssets2016, bal::kIntangible);  // Σ[1..2]
//   const Figure base = Figure::Element(a6::kRow, a6::kBase)
//                       + Figure::Element(a6::kRow, 4) - Figure::Element(a6::kRow, 9);
//   double shown = subtotal.Evaluate(source);
//   bool fed = subtotal.Reads(ElementOf(bal::kAssets2016, 2));  // true
//
// Sums (Sum, +, -) follow the one sum rule: each term rounded to 2
// decimals, the total rounded again (SumOfRounded).  Element, Times and
// Constant do not round; Rounded does.
#ifndef TALVERA_MODEL_FIGURE_H_
#define TALVERA_MODEL_FIGURE_H_

#include <functional>
#include <string_view>
#include <vector>

#include "model/amounts.h"

namespace talvera {

// A row of a numeric section seen as an array: element n is value
// first + n - 1 of row `row` of section `code`.
struct SectionRow {
  std::string_view code;  // two characters: "B ", "PE", "A6"
  int row = 1;
  int first = 1;

  constexpr int ValueOf(int n) const { return first + n - 1; }
};

// One value of a numeric section: value `value` (1 to 70) of row `row`.
struct SectionValue {
  std::string_view code;
  int row = 1;
  int value = 1;

  bool operator==(const SectionValue&) const = default;
};

// Element n of the array a section row stands for.
constexpr SectionValue ElementOf(SectionRow r, int n) { return {r.code, r.row, r.ValueOf(n)}; }

// What figures are evaluated over: the values of numeric sections.
class ValueSource {
 public:
  // The value; 0 when the source does not hold it (a section without rows).
  virtual double Value(const SectionValue& v) const = 0;

 protected:
  ~ValueSource() = default;
};

class Figure {
 public:
  // Zero.
  Figure() = default;

  static Figure Constant(double value);
  // Element n of the array `row` stands for, as it is held.
  static Figure Element(SectionRow row, int n);
  // Σ[from..to] of the array (SumOfRounded).
  static Figure Sum(SectionRow row, Range r);
  // Σ[from..to] with each term counted as 0 when negative (SumOfPositives).
  static Figure SumOfPositives(SectionRow row, Range r);
  // The figure, or 0 when it is negative: pos(x).
  static Figure Positive(Figure f);
  // The figure times a factor, not rounded (percentages × 100 for the
  // filing file, shares of a total).
  static Figure Times(Figure f, double factor);
  // The figure rounded to `decimals`.
  static Figure Rounded(Figure f, int decimals);
  // A rule the vocabulary does not name, as a pure function of the values.
  // Reads() holds for every value, so a screen redraws it after every field.
  static Figure Computed(std::function<double(const ValueSource&)> f);

  // The sum of the figures by the one sum rule, as one term of any sum it
  // is added to (its total is rounded before it is added).
  static Figure SumOf(std::vector<Figure> terms);
  // Sums of figures, by the one sum rule: a + b + c is one sum of three
  // rounded terms.
  friend Figure operator+(Figure a, Figure b);
  friend Figure operator-(Figure a, Figure b);
  friend Figure operator-(Figure a);

  double Evaluate(const ValueSource& source) const;
  // Whether the figure's value depends on `v`.
  bool Reads(const SectionValue& v) const;
  // True for the zero figure (and Constant(0)).
  bool IsZero() const { return kind_ == Kind::kConstant && constant_ == 0; }

 private:
  enum class Kind {
    kConstant,
    kElement,
    kSum,
    kSumOfPositives,
    kAdd,
    kNegate,
    kPositive,
    kTimes,
    kRounded,
    kComputed,
  };
  Figure(Kind kind) : kind_(kind) {}  // NOLINT

  Kind kind_ = Kind::kConstant;
  double constant_ = 0;  // kConstant, kTimes (the factor), kRounded (the decimals)
  SectionRow row_;       // kElement, kSum, kSumOfPositives
  Range range_{0, -1};   // kElement (n..n), kSum, kSumOfPositives
  std::vector<Figure> terms_;
  bool closed_ = false;  // kAdd: a SumOf, which a + b does not open
  std::function<double(const ValueSource&)> computed_;
};

// A ValueSource over arrays bound to section rows: the working arrays of a
// screen, or a declaration's arrays.  Values no array holds read as 0.
class BoundArrays : public ValueSource {
 public:
  struct Binding {
    SectionRow row;
    AmountsView values;
  };
  BoundArrays() = default;
  BoundArrays(std::initializer_list<Binding> bindings) : bindings_(bindings) {}

  void Bind(SectionRow row, AmountsView values) { bindings_.push_back({row, values}); }
  double Value(const SectionValue& v) const override;
  // The element holding `v`, or null.
  const double* Find(const SectionValue& v) const;

 private:
  std::vector<Binding> bindings_;
};

}  // namespace talvera

#endif  // TALVERA_MODEL_FIGURE_H_
