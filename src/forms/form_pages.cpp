// The balance sheet and the profit and loss account as form pages, and the
// drawer of a menu code.
#include "forms/form_pages.h"

#include <string>

#include "model/form_boxes.h"
#include "shell/db.h"
#include "shell/print_session.h"
#include "shell/run_context.h"

namespace talvera {

using namespace form;

namespace {

// Columns: main lines, the total of equity and liabilities, detail lines.
constexpr int kMain = 52, kTotal = 51, kDetail = 49;

}  // namespace

FormPage BalanceSheetLines() {
  using box::Asset, box::AssetSum, box::AssetPair, box::Equity, box::EquitySum, box::EquityPair;
  return Lines({
      Caption(), Caption(), Caption(),
      // A) non-current assets
      Line(kMain, AssetSum(1, 10)), Line(kMain, AssetPair(1, 2)), Line(kDetail, Asset(1)),
      Line(kDetail, Asset(2)), Line(kMain, Asset(3)), Line(kMain, Asset(4)),
      Line(kMain, AssetPair(5, 6)), Line(kDetail, Asset(5)), Line(kDetail, Asset(6)),
      Line(kMain, AssetPair(7, 8)), Line(kDetail, Asset(7)), Line(kDetail, Asset(8)),
      Line(kMain, Asset(9)), Line(kMain, Asset(10)), Caption(), Break(),
      // B) current assets and the total
      Line(kMain, AssetSum(11, 21)), Line(kMain, Asset(11)), Line(kMain, AssetSum(12, 15)),
      Line(kDetail, AssetPair(12, 13)), Line(kDetail, Asset(12)), Line(kDetail, Asset(13)),
      Line(kDetail, Asset(14)), Line(kDetail, Asset(15)), Line(kMain, AssetPair(16, 17)),
      Line(kDetail, Asset(16)), Line(kDetail, Asset(17)), Line(kMain, AssetPair(18, 19)),
      Line(kDetail, Asset(18)), Line(kDetail, Asset(19)), Line(kMain, Asset(20)),
      Line(kMain, Asset(21)), Line(kMain, AssetSum(1, 21)), Caption(), Break(),
      // A) equity
      Caption(), Line(kMain, EquitySum(1, 13)), Line(kMain, EquitySum(1, 11)),
      Line(kMain, EquityPair(1, 2)), Line(kDetail, Equity(1)), Line(kDetail, Equity(2)),
      Line(kMain, Equity(3)), Line(kMain, EquitySum(4, 6)), Line(kMain, Equity(4)),
      Line(kMain, Equity(5)), Line(kMain, Equity(6)), Line(kMain, Equity(7)), Line(kMain, Equity(8)),
      Line(kMain, Equity(9)), Line(kMain, Equity(10)), Line(kMain, Equity(11)),
      Line(kMain, Equity(12)), Line(kMain, Equity(13)), Break(),
      // B) non-current liabilities
      Line(kMain, EquitySum(14, 22)), Line(kMain, Equity(14)), Line(kMain, EquitySum(15, 17)),
      Line(kDetail, Equity(15)), Line(kDetail, Equity(16)), Line(kDetail, Equity(17)),
      Line(kMain, Equity(18)), Line(kMain, Equity(19)), Line(kMain, Equity(20)),
      Line(kMain, Equity(21)), Line(kMain, Equity(22)), Break(),
      // C) current liabilities and the total
      Line(kMain, EquitySum(23, 32)), Line(kMain, Equity(23)), Line(kMain, EquitySum(24, 26)),
      Line(kDetail, Equity(24)), Line(kDetail, Equity(25)), Line(kDetail, Equity(26)),
      Line(kMain, Equity(27)), Line(kMain, EquitySum(28, 30)), Line(kDetail, EquityPair(28, 29)),
      Line(kDetail, Equity(28)), Line(kDetail, Equity(29)), Line(kDetail, Equity(30)),
      Line(kMain, Equity(31)), Line(kMain, Equity(32)), Line(kTotal, EquitySum(1, 32)), Break(),
  });
}

FormPage ProfitAndLossLines() {
  using box::Account, box::AccountSum, box::AccountPair, box::DistributionShown;
  const auto main = [](int n) { return Line(kMain, Account(n)); };
  const auto detail = [](int n) { return Line(kDetail, Account(n)); };
  const auto shown = [](int column, int n) { return Line(column, DistributionShown(n)); };
  return Lines({
      Caption(), Caption(), Caption(), Caption(),
      main(1), main(2), main(3),
      // 4. supplies
      Line(kMain, AccountSum(4, 9)), Line(kDetail, AccountPair(4, 5)), detail(4), detail(5),
      Line(kDetail, AccountPair(6, 7)), detail(6), detail(7), detail(8), detail(9), Break(),
      // 5. other operating income, 6. staff costs
      Line(kMain, AccountSum(10, 12)), Line(kDetail, AccountPair(10, 11)), detail(10), detail(11),
      detail(12), Line(kMain, AccountSum(13, 19)), detail(13), detail(14), detail(15), detail(16),
      detail(17), detail(18), detail(19), Break(),
      // 7 to 12 and the operating result
      main(20), main(21), main(22), main(23), Line(kMain, AccountSum(24, 27)),
      Line(kDetail, AccountPair(24, 25)), detail(24), detail(25), Line(kDetail, AccountPair(26, 27)),
      detail(26), detail(27), main(28), Line(kMain, AccountSum(1, 28)), Break(),
      // 13. financial income
      Line(kMain, AccountSum(29, 33)), Line(kDetail, AccountPair(29, 30)), detail(29), detail(30),
      Line(kDetail, AccountPair(31, 32)), detail(31), detail(32), Caption(), detail(33),
      Line(kDetail, AccountSum(29, 32)), Break(),
      // 14 to 17
      Line(kMain, AccountSum(34, 36)), detail(34), detail(35), detail(36), main(37), main(38),
      Line(kMain, AccountSum(39, 46)), Line(kDetail, AccountSum(39, 42)), detail(39), detail(40),
      detail(41), detail(42), Line(kDetail, AccountSum(43, 46)), detail(43), detail(44), detail(45),
      detail(46), Break(),
      // 18, the results
      Line(kMain, AccountSum(47, 49)), detail(47), detail(48), detail(49),
      Line(kMain, AccountSum(29, 49)), Line(kMain, AccountSum(1, 49)), main(50),
      Line(kMain, AccountSum(1, 50)), Caption(), Break(),
      // the distribution of the result: its base
      Caption(), Caption(), shown(kMain, 1), shown(kMain, 2), shown(kMain, 3),
      Line(kMain, box::DistributionBase()), Break(),
      // its application
      Caption(), Line(kMain, box::DistributionToReserves()), shown(kDetail, 4), shown(kDetail, 5),
      shown(kDetail, 6), shown(kMain, 7), shown(kMain, 8), shown(kMain, 9), shown(kMain, 10),
      Line(kMain, box::DistributionRemainder()), shown(kMain, 11),
      Line(kMain, box::DistributionBase()), Caption(), Break(),
  });
}

bool VISSO3(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "b ");
  return DrawFormLines(ps, BalanceSheetLines(), s);
}

bool VISSO7(PrintSession& ps, const CompanySnapshot& s) {
  PositionBeforeBlock(ps, "pe");
  return DrawFormLines(ps, ProfitAndLossLines(), s);
}

void DrawFormPage(PrintSession& ps, std::string_view code) {
  using Drawer = bool (*)(PrintSession&, const CompanySnapshot&);
  struct Page {
    std::string_view code;
    Drawer first, then;  // `then` drawn after `first` unless End stopped it
  };
  static constexpr Page kPages[] = {
      {"1 ", VISSO1, nullptr},  {"2 ", VISSO2, nullptr},  {"3 ", VISSO3, nullptr},
      {"7 ", VISSO7, nullptr},  {"12", VISSO12, VISSO14}, {"15", VISSO15, nullptr},
      {"16", VISSO16, nullptr}, {"17", VISSO17, nullptr}, {"21", VISSO21, nullptr},
      {"22", VISSO22, nullptr}, {"23", VISSO23, nullptr}, {"24", VISSO24, nullptr},
      {"26", VISSO26, nullptr},
  };
  RunContext& ctx = ps.ctx();
  for (const Page& p : kPages) {
    if (p.code != code) continue;
    const CompanySnapshot s = LoadCompanySnapshot(ctx, ctx.g.MNUMERO);
    if (p.first(ps, s) && p.then != nullptr) p.then(ps, s);
  }
}

}  // namespace talvera
