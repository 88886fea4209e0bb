#include "entry/balance.h"

#include <array>
#include <utility>
#include <vector>

#include "entry/amount_pages.h"
#include "model/balance.h"
#include "model/profit_loss.h"
#include "shell/db.h"
#include "shell/entry_protocol.h"
#include "shell/numeric_screen.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr int kPages = 7;

// Rows drawn beside the page's own table.
constexpr int kOtherSideRow = 20;
constexpr int kDifferenceRow = 21;
constexpr int kResultTakenPage = 4;  // the page that takes the result of the year
constexpr int kResultPage = 5;       // the page that shows it
constexpr int kResultScreenRow = 11;

// The seven pages: entry lines with their rows, then the computed lines;
// row 19 is the total of the page's side.
const std::array<AmountPageLayout, kPages>& Pages() {
  using namespace bal;
  static const SumLine kAssets = {19, kTotalAssets, true};
  static const SumLine kEquityAndLiabilities = {19, kTotalEquityAndLiabilities, true};
  static const std::array<AmountPageLayout, kPages> pages = {{
      // 1: non-current assets.
      {{{1, {8, 9, 10, 11, 13, 14, 16, 17}}},
       {{6, kNonCurrentAssets, true},
        {7, kIntangibleAssets},
        {12, kLongTermGroupInvestments},
        {15, kLongTermFinancialInvestments},
        kAssets}},
      // 2: non-current assets (end), current assets.
      {{{9, {7, 8}}, {11, {11}}, {12, {14, 15, 16, 17}}},
       {{6, kNonCurrentAssets, true},
        {10, kCurrentAssets, true},
        {12, kTradeReceivables},
        {13, kCustomers},
        kAssets}},
      // 3: current assets (end).
      {{{16, {8, 9}}, {18, {11, 12, 13, 14}}},
       {{6, kCurrentAssets, true},
        {7, kShortTermGroupInvestments},
        {10, kShortTermFinancialInvestments},
        kAssets}},
      // 4: equity, own funds.
      {{{1, {9, 10, 11}}, {4, {13, 14, 15}}},
       {{6, kEquity, true}, {7, kOwnFunds}, {8, kCapital}, {12, kReserves}, kEquityAndLiabilities}},
      // 5: equity (end); line 10, the result, has no field.
      {{{7, {8, 9, 10}}, {11, {12, 13, 14}}},
       {{6, kEquity, true}, {7, kOwnFunds}, kEquityAndLiabilities}},
      // 6: non-current liabilities.
      {{{14, {7}}, {15, {9, 10, 11, 12, 13, 14, 15, 16}}},
       {{6, kNonCurrentLiabilities, true}, {8, kLongTermDebts}, kEquityAndLiabilities}},
      // 7: current liabilities.
      {{{23, {7}}, {24, {9, 10, 11, 12}}, {28, {14, 15, 16, 17, 18}}},
       {{6, kCurrentLiabilities, true},
        {8, kShortTermDebts},
        {13, kTradeCreditors},
        kEquityAndLiabilities}},
  }};
  return pages;
}

bool AssetsPage(int page) { return page <= 3; }

constexpr YearRows kAssetRows = {bal::kAssets2016, bal::kAssets2015};
constexpr YearRows kEquityRows = {bal::kEquity2016, bal::kEquity2015};

// Rows 20 and 21 of each column: the other side's total and the difference
// assets − equity and liabilities, redrawn after every field of the column
// so that rows 19 to 21 always agree.  Page 5 shows the result of the year
// on row 11 in the normal colour, without a field.
void AddTotalsOfBothSides(NumericScreen& s, int page) {
  for (int column : {1, 2}) {
    const SectionRow assets = kAssetRows.year(column);
    const SectionRow equity = kEquityRows.year(column);
    ShownCell other;
    other.figure = AssetsPage(page) ? bal::TotalEquityAndLiabilitiesFigure(equity)
                                    : bal::TotalAssetsFigure(assets);
    other.row = kOtherSideRow;
    other.col = AmountColumn(column);
    other.redraw_after = AfterGroups({column});
    s.cells.push_back(other);
    ShownCell difference = other;
    difference.figure = bal::DifferenceFigure(assets, equity);
    difference.row = kDifferenceRow;
    s.cells.push_back(difference);
    if (page == kResultPage) {
      ShownCell result;
      result.figure = Figure::Element(equity, bal::kResultOfYear);
      result.row = kResultScreenRow;
      result.col = AmountColumn(column);
      result.colour = Scheme::kNormal;
      s.cells.push_back(result);
    }
  }
}

void SaveBalance(RunContext& ctx) {
  SaveNumericSection(Db(ctx), "B ", BalanceRows(std::as_const(ctx.decl)));
}

}  // namespace

void ENTRABAL(RunContext& ctx) {
  std::vector<PageStep> pages;
  for (int page = 1; page <= kPages; ++page) {
    pages.push_back([page](RunContext& c) { return F_BALA(c, page == 1 ? "B " : "NO", page); });
  }
  RunEntryPages(ctx, pages, SaveBalance);
}

bool F_BALA(RunContext& ctx, std::string_view key, int page) {
  Declaration& d = ctx.decl;
  if (page == kResultTakenPage) {
    d.A_PASI1[bal::kResultOfYear] = pe::ResultOfTheYear(d.A_RESU1);
    d.A_PASI2[bal::kResultOfYear] = pe::ResultOfTheYear(d.A_RESU2);
  }
  // The working copies A_PROV1 (current year) and A_PROV2 (previous year)
  // of the page's side.
  const bool assets = AssetsPage(page);
  const int lines = assets ? bal::kAssetLines : bal::kEquityLines;
  bal::EquityAndLiabilities A_PROV1, A_PROV2;
  const AmountsRef side1 = assets ? AmountsRef(d.A_ACTI1) : AmountsRef(d.A_PASI1);
  const AmountsRef side2 = assets ? AmountsRef(d.A_ACTI2) : AmountsRef(d.A_PASI2);
  const AmountsRef prov1(A_PROV1, lines), prov2(A_PROV2, lines);
  CopyAmounts(side1, prov1);
  CopyAmounts(side2, prov2);

  const YearRows rows = assets ? kAssetRows : kEquityRows;
  const YearRows other = assets ? kEquityRows : kAssetRows;
  NumericScreen s;
  s.key = std::string(key);
  s.arrays = {{rows.current, prov1},
              {rows.previous, prov2},
              {other.current, assets ? AmountsRef(d.A_PASI1) : AmountsRef(d.A_ACTI1)},
              {other.previous, assets ? AmountsRef(d.A_PASI2) : AmountsRef(d.A_ACTI2)}};
  AddAmountPage(s, Pages()[page - 1], rows);
  AddTotalsOfBothSides(s, page);
  return PageAccepted(RunNumericScreen(ctx, s, [&](RunContext&) {
    CopyAmounts(prov1, side1);
    CopyAmounts(prov2, side2);
  }));
}

}  // namespace talvera
