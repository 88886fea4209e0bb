#include "entry/amount_pages.h"

#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "shell/text_forms.h"

namespace talvera {

void ForEachLine(const AmountPageLayout& page, const std::function<void(int line, int row)>& f) {
  for (const LineRun& run : page.lines) {
    for (size_t i = 0; i < run.rows.size(); ++i) f(run.first + static_cast<int>(i), run.rows[i]);
  }
}

void DrawComputedLines(RunContext& ctx, const AmountPageLayout& page, int column, AmountsView a,
                       int line) {
  for (const ComputedLine& c : page.computed) {
    if (line != 0 && !c.always && (line < c.from || line > c.to)) continue;
    SayAmount(ctx, c.row, AmountColumn(column), SumOfRounded(a, {c.from, c.to}));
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
