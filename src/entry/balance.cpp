#include "entry/balance.h"

#include <array>
#include <utility>
#include <vector>

#include "model/profit_loss.h"
#include "shell/entry_protocol.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr int kPages = 7;
constexpr int kAssetLines = 21;
constexpr int kEquityLines = 32;

// Rows drawn from outside the page's own table.
constexpr int kOtherSideRow = 20;
constexpr int kDifferenceRow = 21;
constexpr int kResultTakenPage = 4;  // the page that takes the result of the year
constexpr int kResultPage = 5;       // the page that shows it
constexpr int kResultLine = 10;
constexpr int kResultScreenRow = 11;

// The seven pages: entry lines with their rows, then the computed lines.
// Row 19 is the total of the page's side; rows 20 and 21 are drawn by
// F_BALA and F_BALA1 themselves.
const std::array<AmountPageLayout, kPages>& Pages() {
  static const std::array<AmountPageLayout, kPages> pages = {{
      // 1: non-current assets.
      {{{1, {8, 9, 10, 11, 13, 14, 16, 17}}},
       {{6, 1, 10, true}, {7, 1, 2}, {12, 5, 6}, {15, 7, 8}, {19, 1, kAssetLines, true}}},
      // 2: non-current assets (end), current assets.
      {{{9, {7, 8}}, {11, {11}}, {12, {14, 15, 16, 17}}},
       {{6, 1, 10, true},
        {10, 11, 21, true},
        {12, 12, 15},
        {13, 12, 13},
        {19, 1, kAssetLines, true}}},
      // 3: current assets (end).
      {{{16, {8, 9}}, {18, {11, 12, 13, 14}}},
       {{6, 11, 21, true}, {7, 16, 17}, {10, 18, 19}, {19, 1, kAssetLines, true}}},
      // 4: equity, own funds.
      {{{1, {9, 10, 11}}, {4, {13, 14, 15}}},
       {{6, 1, 13, true}, {7, 1, 11}, {8, 1, 2}, {12, 4, 6}, {19, 1, kEquityLines, true}}},
      // 5: equity (end); line 10, the result, has no field.
      {{{7, {8, 9, 10}}, {11, {12, 13, 14}}},
       {{6, 1, 13, true}, {7, 1, 11}, {19, 1, kEquityLines, true}}},
      // 6: non-current liabilities.
      {{{14, {7}}, {15, {9, 10, 11, 12, 13, 14, 15, 16}}},
       {{6, 14, 22, true}, {8, 15, 17}, {19, 1, kEquityLines, true}}},
      // 7: current liabilities.
      {{{23, {7}}, {24, {9, 10, 11, 12}}, {28, {14, 15, 16, 17, 18}}},
       {{6, 23, 32, true}, {8, 24, 26}, {13, 28, 30}, {19, 1, kEquityLines, true}}},
  }};
  return pages;
}

bool AssetsPage(int page) { return page <= 3; }

// The two year arrays of one side of the balance sheet.
struct Side {
  AmountsRef current;
  AmountsRef previous;
  AmountsRef year(int column) const { return column == 1 ? current : previous; }
};

Side Assets(Declaration& d) { return {d.A_ACTI1, d.A_ACTI2}; }
Side EquityAndLiabilities(Declaration& d) { return {d.A_PASI1, d.A_PASI2}; }

// The working copies of one page and the starting amounts of row 21.
struct PageWork {
  PageWork(Declaration& d, int page)
      : side(AssetsPage(page) ? Assets(d) : EquityAndLiabilities(d)),
        other(AssetsPage(page) ? EquityAndLiabilities(d) : Assets(d)),
        size(AssetsPage(page) ? kAssetLines : kEquityLines) {}

  AmountsRef prov(int column) { return {column == 1 ? A_PROV1 : A_PROV2, size}; }

  Side side;
  Side other;
  int size;
  Amounts<kEquityLines> A_PROV1, A_PROV2;
  std::array<double, 2> start{};
};

// Page 5: the result of the year, in the normal colour and without a field.
void ShowResultOfTheYear(RunContext& ctx) {
  const Declaration& d = ctx.decl;
  ctx.con.SetColour(Scheme::kNormal);
  SayAmount(ctx, kResultScreenRow, kCurrentYearColumn, d.A_PASI1[kResultLine]);
  SayAmount(ctx, kResultScreenRow, kPreviousYearColumn, d.A_PASI2[kResultLine]);
  ctx.con.SetColour(Scheme::kTitle);
}

// Steps 1 to 6 of a page: text, the result of the year, the other side's
// totals (row 20, drawn by F_BALA1), the working copies and every computed
// line.
void DrawPage(RunContext& ctx, std::string_view key, int page, PageWork& w) {
  Declaration& d = ctx.decl;
  F_TITULO(ctx, key);
  ctx.con.SetColour(Scheme::kTitle);
  if (page == kResultTakenPage) {
    d.A_PASI1[kResultLine] = pe::ResultOfTheYear(d.A_RESU1);
    d.A_PASI2[kResultLine] = pe::ResultOfTheYear(d.A_RESU2);
  }
  if (page == kResultPage) ShowResultOfTheYear(ctx);
  for (int column : {1, 2}) {
    const double total = SumOfRounded(w.other.year(column));
    w.start[column - 1] = AssetsPage(page) ? -total : total;
    CopyAmounts(w.side.year(column), w.prov(column));
  }
  for (int column : {1, 2}) F_BALA1(ctx, page, column, w.start[column - 1], 0, w.prov(column));
}

void SaveBalance(RunContext& ctx) {
  SaveNumericSection(ctx, "B ", BalanceRows(std::as_const(ctx.decl)));
}

}  // namespace

void ENTRABAL(RunContext& ctx) {
  ctx.db.current = Area::kDatos;
  std::vector<PageStep> pages;
  for (int page = 1; page <= kPages; ++page) {
    pages.push_back([page](RunContext& c) { return F_BALA(c, page == 1 ? "B " : "NO", page); });
  }
  RunEntryPages(ctx, pages, SaveBalance);
}

bool F_BALA(RunContext& ctx, std::string_view key, int page) {
  PageWork w(ctx.decl, page);
  EntryPage p;
  p.draw = [&](RunContext& c) { DrawPage(c, key, page, w); };
  p.forms = {[&](RunContext& c) {
    AddAmountFields(c, Pages()[page - 1], w.prov(1), w.prov(2),
                    [&w, page](RunContext& cc, int column, int line) {
                      return F_BALA1(cc, page, column, w.start[column - 1], line, w.prov(column));
                    });
  }};
  p.accept = [&](RunContext&) {
    for (int column : {1, 2}) CopyAmounts(w.prov(column), w.side.year(column));
  };
  p.amount_page = true;
  return PageAccepted(RunEntryPage(ctx, p));
}

bool F_BALA1(RunContext& ctx, int page, int column, double start, int line, AmountsRef prov) {
  ctx.con.SetColour(Scheme::kTitle);
  DrawComputedLines(ctx, Pages()[page - 1], column, prov, line);
  // The other side's total cannot change on this page; it is drawn again
  // with the page's own totals so that rows 19 to 21 always agree.
  SayAmount(ctx, kOtherSideRow, AmountColumn(column), AssetsPage(page) ? 0.0 - start : start);
  const double total = SumOfRounded(prov);
  SayAmount(ctx, kDifferenceRow, AmountColumn(column),
            AssetsPage(page) ? start + total : start - total);
  ctx.con.SetColour(Scheme::kNormal);
  return true;
}

}  // namespace talvera
