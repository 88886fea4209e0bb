#include "model/equity_changes.h"

#include <cassert>
#include <utility>
#include <vector>

namespace talvera::ec {
namespace {

// ACAMBI bound to the four rows of "EC", for the figures of the plain
// functions below.
class Statement : public ValueSource {
 public:
  explicit Statement(const ChangesInEquity& a) : a_(a) {}
  double Value(const SectionValue& v) const override {
    if (v.code != kCode || v.row < 1 || v.row > static_cast<int>(kRows.size())) return 0;
    const StoredRange& r = kRows[static_cast<size_t>(v.row - 1)];
    if (v.value < 1 || v.value > r.count) return 0;
    return a_[r.first + v.value - 1];
  }

 private:
  const ChangesInEquity& a_;
};

}  // namespace

SectionValue ElementValue(int i) {
  assert(i >= 1 && i <= ChangesInEquity::kSize);
  int row = static_cast<int>(kRows.size());
  while (kRows[static_cast<size_t>(row - 1)].first > i) --row;
  return {kCode, row, i - kRows[static_cast<size_t>(row - 1)].first + 1};
}

Figure Element(int i) {
  const SectionValue v = ElementValue(i);
  return Figure::Element(SectionRow{v.code, v.row}, v.value);
}

Figure ComponentSumFigure(int half, int component, Range rows) {
  std::vector<Figure> terms;
  for (int r = rows.from; r <= rows.to; ++r)
    terms.push_back(Element(CambiIndex(half, component, r)));
  return Figure::SumOf(std::move(terms));
}

Figure RowTotalFigure(int half, int r) {
  std::vector<Figure> terms;
  for (int k = 1; k <= kComponents; ++k) terms.push_back(Element(CambiIndex(half, k, r)));
  return Figure::SumOf(std::move(terms));
}

Figure TotalsSumFigure(int half, Range rows) {
  std::vector<Figure> terms;
  for (int r = rows.from; r <= rows.to; ++r) terms.push_back(RowTotalFigure(half, r));
  return Figure::SumOf(std::move(terms));
}

double ComponentSum(const ChangesInEquity& a, int half, int component, Range rows) {
  return ComponentSumFigure(half, component, rows).Evaluate(Statement(a));
}

double RowTotal(const ChangesInEquity& a, int half, int r) {
  return RowTotalFigure(half, r).Evaluate(Statement(a));
}

double TotalsSum(const ChangesInEquity& a, int half, Range rows) {
  return TotalsSumFigure(half, rows).Evaluate(Statement(a));
}

Figure ColumnValueFigure(int block, int column, int half, int r) {
  if (IsTotalsColumn(block, column)) return RowTotalFigure(half, r);
  return Element(CambiIndex(half, Component(block, column), r));
}

Figure ColumnSumFigure(int block, int column, int half, Range rows) {
  if (IsTotalsColumn(block, column)) return TotalsSumFigure(half, rows);
  return ComponentSumFigure(half, Component(block, column), rows);
}

double ColumnValue(const ChangesInEquity& a, int block, int column, int half, int r) {
  return ColumnValueFigure(block, column, half, r).Evaluate(Statement(a));
}

double ColumnSum(const ChangesInEquity& a, int block, int column, int half, Range rows) {
  return ColumnSumFigure(block, column, half, rows).Evaluate(Statement(a));
}

void CarryClosingBalances(ChangesInEquity& a, Range components) {
  for (int k = components.from; k <= components.to; ++k) {
    a[CambiIndex(2, k, 1)] = ComponentSum(a, 1, k, kClosing);
  }
}

}  // namespace talvera::ec
