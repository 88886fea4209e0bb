#include "entry/profit_loss.h"

#include <array>
#include <vector>

#include "entry/amount_pages.h"
#include "model/balance.h"
#include "model/declaration.h"
#include "model/profit_loss.h"
#include "shell/db.h"
#include "shell/entry_protocol.h"
#include "shell/numeric_screen.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr int kAccountPages = 6;
constexpr YearRows kAccountRows = {pe::kAccount2016, pe::kAccount2015};
constexpr YearRows kDistributionRows = {pe::kDistribution2016, pe::kDistribution2015};

// The six account pages: entry lines with their rows, then the computed
// lines; row 21, the result of the year, is on every page.
const std::array<AmountPageLayout, kAccountPages>& Pages() {
  using namespace pe;
  static const SumLine kResult = {21, kResultOfYear, true};
  static const std::array<AmountPageLayout, kAccountPages> pages = {{
      // 1: revenue, supplies, other operating income.
      {{{1, {6, 7, 8}}, {4, {10, 11, 12, 13, 14, 15}}, {10, {18, 19, 20}}},
       {{9, kSupplies}, {16, kOtherOperatingIncome}, {17, kOtherOperatingIncomeFirst}, kResult}},
      // 2: staff costs, other operating expenses and the rest of the
      // operating lines.
      {{{13, {8, 9, 10, 11, 12, 13, 14}}, {20, {15, 16, 17, 18}}}, {{7, kStaffCosts}, kResult}},
      // 3: impairment and disposals of fixed assets, operating result.
      {{{24, {9, 10}}, {26, {12, 13, 14}}},
       {{7, kFixedAssetDisposals},
        {8, kFixedAssetDisposalsFirst},
        {11, kFixedAssetDisposalsSecond},
        {15, kOperatingResult},
        kResult}},
      // 4: financial income and expenses.
      {{{29, {9, 10}}, {31, {12, 13, 14}}, {34, {16, 17, 18, 19, 20}}},
       {{7, kFinancialIncome},
        {8, kFinancialIncomeFirst},
        {11, kFinancialIncomeSecond},
        {15, kFinancialExpenses},
        kResult}},
      // 5: impairment and disposals of financial instruments.
      {{{39, {9, 10, 11, 12}}, {43, {14, 15, 16, 17}}},
       {{7, kFinancialInstrumentDisposals},
        {8, kFinancialInstrumentDisposalsFirst},
        {13, kFinancialInstrumentDisposalsSecond},
        kResult}},
      // 6: other financial results, financial result, result before tax and
      // the income tax (line 50, outside every subtotal but the result).
      {{{47, {8, 9, 10}}, {50, {13}}},
       {{7, kOtherFinancialResults}, {11, kFinancialResult}, {12, kResultBeforeTax}, kResult}},
  }};
  return pages;
}

// The distribution page: elements 2-3 on rows 8-9, the applications 4-11 on
// rows 12-19; its figures (element 1 on row 7, the totals on rows 10, 20
// and 21) stand one column to the right of the fields, with a mask of the
// same width.
const AmountPageLayout& DistributionPage() {
  static const AmountPageLayout page = {{{2, {8, 9}}, {4, {12, 13, 14, 15, 16, 17, 18, 19}}}, {}};
  return page;
}
constexpr std::string_view kDistributionMask = "99999,999.99";
constexpr int kResultShownRow = 7;
constexpr int kBaseRow = 10;
constexpr int kRemainderRow = 20;
constexpr int kTotalAppliedRow = 21;

// The figures of one year column of the distribution page.  The result is
// drawn once, when the page is shown; the totals after every field of the
// column.
void AddDistributionFigures(NumericScreen& s, int column) {
  const SectionRow dist = kDistributionRows.year(column);
  const int col = AmountColumn(column) + 1;
  auto add = [&](Figure f, int row, unsigned after) {
    ShownCell cell;
    cell.figure = std::move(f);
    cell.row = row;
    cell.col = col;
    cell.mask = kDistributionMask;
    cell.redraw_after = after;
    s.cells.push_back(std::move(cell));
  };
  const unsigned after = AfterGroups({column});
  add(Figure::Positive(Figure::Element(dist, pe::kResult)), kResultShownRow, 0);
  add(Figure::SumOfPositives(dist, pe::kBase), kBaseRow, after);
  add(Figure::Element(dist, pe::kRemainder), kRemainderRow, after);
  add(Figure::SumOfPositives(dist, pe::kApplications) + Figure::Element(dist, pe::kRemainder),
      kTotalAppliedRow, after);
}

// The result of the year into "B " and the account into "PE": one save,
// whose rows reach SOCDATOS together.
void SaveAccount(RunContext& ctx) {
  const Declaration& d = ctx.decl;
  OneSave save(ctx.db);
  WriteNumericSection(
      Db(ctx), "B ",
      {{}, {Value(d.A_PASI1, bal::kResultOfYear)}, {}, {Value(d.A_PASI2, bal::kResultOfYear)}});
  SaveNumericSection(Db(ctx), "PE", AccountRows(d));
  save.Commit(Db(ctx));
}

}  // namespace

void ENTRAPER(RunContext& ctx) {
  std::vector<PageStep> pages;
  for (int page = 1; page <= kAccountPages; ++page) {
    pages.push_back([page](RunContext& c) { return F_PERD(c, page == 1 ? "PE" : "NO", page); });
  }
  pages.push_back([](RunContext& c) { return F_DISTR(c, "NO"); });
  RunEntryPages(ctx, pages, SaveAccount);
}

bool F_PERD(RunContext& ctx, std::string_view key, int page) {
  Declaration& d = ctx.decl;
  pe::Account copy1 = d.A_RESU1, copy2 = d.A_RESU2;
  NumericScreen s;
  s.key = std::string(key);
  s.arrays = {{kAccountRows.current, copy1}, {kAccountRows.previous, copy2}};
  AddAmountPage(s, Pages()[page - 1], kAccountRows);
  return PageAccepted(RunNumericScreen(ctx, s, [&](RunContext&) {
    d.A_RESU1 = copy1;
    d.A_RESU2 = copy2;
    TakeResultsOfTheYear(d);
  }));
}

void F_DISTR1(AmountsRef distribution) {
  distribution[pe::kRemainder] = pe::ShownDistribution(distribution).remainder;
}

bool F_DISTR(RunContext& ctx, std::string_view key) {
  Declaration& d = ctx.decl;
  pe::Distribution copy1 = d.A_DIST1, copy2 = d.A_DIST2;
  NumericScreen s;
  s.key = std::string(key);
  s.arrays = {{kDistributionRows.current, copy1}, {kDistributionRows.previous, copy2}};
  AddAmountPage(s, DistributionPage(), kDistributionRows);
  for (int column : {1, 2}) AddDistributionFigures(s, column);
  // The fields' code is their year column; 0 recomputes both.
  s.recalculate = [&](int column) {
    if (column != 2) F_DISTR1(copy1);
    if (column != 1) F_DISTR1(copy2);
    return true;
  };
  return PageAccepted(RunNumericScreen(ctx, s, [&](RunContext&) {
    d.A_DIST1 = copy1;
    d.A_DIST2 = copy2;
  }));
}

}  // namespace talvera
