#include "entry/amount_pages.h"

#include <algorithm>

#include "platform/number_text.h"
#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "shell/text_forms.h"

namespace talvera {

void CopyAmounts(AmountsRef from, AmountsRef to) {
  const int n = std::min(from.size(), to.size());
  for (int i = 1; i <= n; ++i) to[i] = from[i];
}

double SumLines(AmountsRef a, int from, int to) {
  double sum = 0;
  for (int n = from; n <= to; ++n) sum += Round(a[n], 2);
  return Round(sum, 2);
}

void ForEachLine(const AmountPageLayout& page, const std::function<void(int line, int row)>& f) {
  for (const LineRun& run : page.lines) {
    for (size_t i = 0; i < run.rows.size(); ++i) f(run.first + static_cast<int>(i), run.rows[i]);
  }
}

void DrawComputedLines(RunContext& ctx, const AmountPageLayout& page, int column, AmountsRef a,
                       int line) {
  for (const ComputedLine& c : page.computed) {
    if (line != 0 && !c.always && (line < c.from || line > c.to)) continue;
    SayAmount(ctx, c.row, AmountColumn(column), SumLines(a, c.from, c.to));
  }
}

void SayAmount(RunContext& ctx, int row, int col, double value, std::string_view mask) {
  ctx.con.Say(row, col, Transform(value, mask));
}

void AddAmountFields(RunContext& ctx, const AmountPageLayout& page, AmountsRef current,
                     AmountsRef previous, const AmountFieldLeft& left) {
  ForEachLine(page, [&](int line, int row) {
    for (int column : {1, 2}) {
      AmountsRef values = column == 1 ? current : previous;
      F_GET(ctx, row, AmountColumn(column), values[line], kAmountMask, {},
            [left, column, line](RunContext& c) { return left(c, column, line); });
    }
  });
}

}  // namespace talvera
