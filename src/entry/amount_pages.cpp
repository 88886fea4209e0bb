#include "entry/amount_pages.h"

namespace talvera {

void AddAmountPage(NumericScreen& s, const AmountPageLayout& page, YearRows rows) {
  for (const LineRun& run : page.lines) {
    for (size_t i = 0; i < run.rows.size(); ++i) {
      const int line = run.first + static_cast<int>(i);
      for (int column : {1, 2}) {
        ScreenField f;
        f.value = ElementOf(rows.year(column), line);
        f.row = run.rows[i];
        f.col = AmountColumn(column);
        f.code = column;
        f.group = column;
        s.fields.push_back(f);
      }
    }
  }
  for (int column : {1, 2}) {
    for (const SumLine& sum : page.sums) {
      ShownCell cell;
      cell.figure = Figure::Sum(rows.year(column), sum.range);
      cell.row = sum.row;
      cell.col = AmountColumn(column);
      cell.redraw_after = sum.always ? AfterGroups({column}) : 0;
      s.cells.push_back(std::move(cell));
    }
  }
}

}  // namespace talvera
