#include "entry/profit_loss.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/declaration.h"
#include "model/profit_loss.h"
#include "shell/entry_protocol.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr int kAccountPages = 6;
constexpr int kLines = 50;
constexpr int kResultRow = 21;

// The six account pages: entry lines with their rows, then the computed
// lines; row 21, the result of the year, is on every page.
const std::array<AmountPageLayout, kAccountPages>& Pages() {
  static const ComputedLine kResult = {kResultRow, 1, kLines, true};
  static const std::array<AmountPageLayout, kAccountPages> pages = {{
      // 1: revenue, supplies, other operating income.
      {{{1, {6, 7, 8}}, {4, {10, 11, 12, 13, 14, 15}}, {10, {18, 19, 20}}},
       {{9, 4, 9}, {16, 10, 12}, {17, 10, 11}, kResult}},
      // 2: staff costs, other operating expenses and the rest of the
      // operating lines.
      {{{13, {8, 9, 10, 11, 12, 13, 14}}, {20, {15, 16, 17, 18}}}, {{7, 13, 19}, kResult}},
      // 3: impairment and disposals of fixed assets, operating result.
      {{{24, {9, 10}}, {26, {12, 13, 14}}},
       {{7, 24, 27}, {8, 24, 25}, {11, 26, 27}, {15, 1, 28}, kResult}},
      // 4: financial income and expenses.
      {{{29, {9, 10}}, {31, {12, 13, 14}}, {34, {16, 17, 18, 19, 20}}},
       {{7, 29, 33}, {8, 29, 30}, {11, 31, 32}, {15, 34, 36}, kResult}},
      // 5: impairment and disposals of financial instruments.
      {{{39, {9, 10, 11, 12}}, {43, {14, 15, 16, 17}}},
       {{7, 39, 46}, {8, 39, 42}, {13, 43, 46}, kResult}},
      // 6: other financial results, financial result, result before tax and
      // the income tax (line 50, outside every subtotal but the result).
      {{{47, {8, 9, 10}}, {50, {13}}}, {{7, 47, 49}, {11, 29, 49}, {12, 1, 49}, kResult}},
  }};
  return pages;
}

// The distribution page: elements 2-3 on rows 8-9, the applications 4-11 on
// rows 12-19; element 1 is shown on row 7, the totals on rows 10, 20, 21.
const AmountPageLayout& DistributionPage() {
  static const AmountPageLayout page = {{{2, {8, 9}}, {4, {12, 13, 14, 15, 16, 17, 18, 19}}}, {}};
  return page;
}

constexpr int kResultShownRow = 7;
constexpr int kBaseRow = 10;
constexpr int kRemainderRow = 20;
constexpr int kTotalAppliedRow = 21;
// The figures the distribution page computes stand one column to the right
// of the fields, with a mask of the same width.
constexpr std::string_view kDistributionMask = "99999,999.99";
int DistributionColumn(int column) { return AmountColumn(column) + 1; }

void SaveAccount(RunContext& ctx) {
  const Declaration& d = ctx.decl;
  WriteNumericSection(
      ctx, "B ",
      {{}, {Value(d.A_PASI1, bal::kResultOfYear)}, {}, {Value(d.A_PASI2, bal::kResultOfYear)}});
  SaveNumericSection(ctx, "PE", AccountRows(d));
}

}  // namespace

void ENTRAPER(RunContext& ctx) {
  ctx.db.current = Area::kDatos;
  std::vector<PageStep> pages;
  for (int page = 1; page <= kAccountPages; ++page) {
    pages.push_back([page](RunContext& c) { return F_PERD(c, page == 1 ? "PE" : "NO", page); });
  }
  pages.push_back([](RunContext& c) { return F_DISTR(c, "NO"); });
  RunEntryPages(ctx, pages, SaveAccount);
}

bool F_PERD(RunContext& ctx, std::string_view key, int page) {
  Declaration& d = ctx.decl;
  Amounts<kLines> copy1, copy2;
  EntryPage p;
  p.draw = [&](RunContext& c) {
    F_TITULO(c, key);
    copy1 = d.A_RESU1;
    copy2 = d.A_RESU2;
    F_PERD1(c, page, 1, 0, copy1);
    F_PERD1(c, page, 2, 0, copy2);
  };
  p.forms = {[&](RunContext& c) {
    AddAmountFields(c, Pages()[page - 1], copy1, copy2,
                    [&copy1, &copy2, page](RunContext& cc, int column, int line) {
                      return F_PERD1(cc, page, column, line, column == 1 ? copy1 : copy2);
                    });
  }};
  p.accept = [&](RunContext&) {
    d.A_RESU1 = copy1;
    d.A_RESU2 = copy2;
    TakeResultsOfTheYear(d);
  };
  p.amount_page = true;
  return PageAccepted(RunEntryPage(ctx, p));
}

bool F_PERD1(RunContext& ctx, int page, int column, int line, AmountsRef copy) {
  ctx.con.SetColour(Scheme::kTitle);
  DrawComputedLines(ctx, Pages()[page - 1], column, copy, line);
  ctx.con.SetColour(Scheme::kNormal);
  return true;
}

bool F_DISTR(RunContext& ctx, std::string_view key) {
  Declaration& d = ctx.decl;
  Amounts<13> copy1, copy2;
  EntryPage p;
  p.draw = [&](RunContext& c) {
    F_TITULO(c, key);
    copy1 = d.A_DIST1;
    copy2 = d.A_DIST2;
    for (int column : {1, 2}) {
      const double result = (column == 1 ? copy1 : copy2)[pe::kResult];
      SayAmount(c, kResultShownRow, DistributionColumn(column), std::max(0.0, result),
                kDistributionMask);
    }
    F_DISTR1(c, 1, copy1);
    F_DISTR1(c, 2, copy2);
  };
  p.forms = {[&](RunContext& c) {
    AddAmountFields(c, DistributionPage(), copy1, copy2,
                    [&copy1, &copy2](RunContext& cc, int column, int) {
                      return F_DISTR1(cc, column, column == 1 ? copy1 : copy2);
                    });
  }};
  p.accept = [&](RunContext&) {
    d.A_DIST1 = copy1;
    d.A_DIST2 = copy2;
  };
  p.amount_page = true;
  return PageAccepted(RunEntryPage(ctx, p));
}

bool F_DISTR1(RunContext& ctx, int column, AmountsRef copy) {
  const pe::DistributionTotals t = pe::ShownDistribution(copy);
  copy[pe::kRemainder] = t.remainder;
  ctx.con.SetColour(Scheme::kTitle);
  const int col = DistributionColumn(column);
  SayAmount(ctx, kBaseRow, col, t.base, kDistributionMask);
  SayAmount(ctx, kRemainderRow, col, copy[pe::kRemainder], kDistributionMask);
  SayAmount(ctx, kTotalAppliedRow, col, t.total, kDistributionMask);
  ctx.con.SetColour(Scheme::kNormal);
  return true;
}

}  // namespace talvera
