// The layout of every balance sheet page, one test per page: a distinct
// amount is typed into every field of the page (both years), then every
// field and every computed line on screen and every stored value of "B "
// are checked.  Rows, line numbers and subtotal ranges are those of the
// abbreviated balance sheet model, written out here, so that a field bound
// to the wrong line or a subtotal over the wrong range fails here.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "entry/balance.h"
#include "shell/run_context.h"
#include "store/store.h"
#include "support/amount_text.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

constexpr int kAssets = 21;
constexpr int kEquity = 32;
constexpr int kResultLine = 10;

struct Subtotal {
  int row, from, to;
};

struct BalancePage {
  int page;
  std::vector<std::pair<int, int>> lines;  // {line, screen row}, in field order
  std::vector<Subtotal> subtotals;
};

void PrintTo(const BalancePage& p, std::ostream* os) { *os << "page " << p.page; }

const BalancePage kPages[] = {
    {1,
     {{1, 8}, {2, 9}, {3, 10}, {4, 11}, {5, 13}, {6, 14}, {7, 16}, {8, 17}},
     {{6, 1, 10}, {7, 1, 2}, {12, 5, 6}, {15, 7, 8}}},
    {2,
     {{9, 7}, {10, 8}, {11, 11}, {12, 14}, {13, 15}, {14, 16}, {15, 17}},
     {{6, 1, 10}, {10, 11, 21}, {12, 12, 15}, {13, 12, 13}}},
    {3,
     {{16, 8}, {17, 9}, {18, 11}, {19, 12}, {20, 13}, {21, 14}},
     {{6, 11, 21}, {7, 16, 17}, {10, 18, 19}}},
    {4,
     {{1, 9}, {2, 10}, {3, 11}, {4, 13}, {5, 14}, {6, 15}},
     {{6, 1, 13}, {7, 1, 11}, {8, 1, 2}, {12, 4, 6}}},
    {5, {{7, 8}, {8, 9}, {9, 10}, {11, 12}, {12, 13}, {13, 14}}, {{6, 1, 13}, {7, 1, 11}}},
    {6,
     {{14, 7}, {15, 9}, {16, 10}, {17, 11}, {18, 12}, {19, 13}, {20, 14}, {21, 15}, {22, 16}},
     {{6, 14, 22}, {8, 15, 17}}},
    {7,
     {{23, 7},
      {24, 9},
      {25, 10},
      {26, 11},
      {27, 12},
      {28, 14},
      {29, 15},
      {30, 16},
      {31, 17},
      {32, 18}},
     {{6, 23, 32}, {8, 24, 26}, {13, 28, 30}}},
};

// One year of one side, in cents; element 0 unused.
using Side = std::array<Cents, kEquity + 1>;

// What "B " row r (1 to 4) holds before the test: line n is r * 1000 + n
// euros and n cents, never one of the typed amounts.
Cents StoredAmount(int r, int n) { return (r * 1000 + n) * 100 + n; }

// The amounts typed: line n gets the n-th prime in the current year and
// the (n + 32)-th in the previous one.
Cents Typed(int column, int n) { return PrimeAmount(column == 1 ? n : n + kEquity); }

// The results of the profit and loss account of each year.
constexpr Cents kResult2016 = 77777;  // 900.00 - 122.23
constexpr Cents kResult2015 = -4321;  // -43.21

Cents SumOf(const Side& s, int from, int to) {
  Cents sum = 0;
  for (int n = from; n <= to; ++n) sum += s[static_cast<size_t>(n)];
  return sum;
}

class BalanceLayoutTest : public OpenCompanyTest,
                          public ::testing::WithParamInterface<BalancePage> {
 protected:
  BalanceLayoutTest() : OpenCompanyTest(7, "SIETE S.L.") {}
};

TEST_P(BalanceLayoutTest, EveryFieldAndComputedLineOfThePage) {
  const BalancePage& p = GetParam();
  const bool assets_page = p.page <= 3;
  // The four stored rows: assets 2016, equity 2016, assets 2015, equity 2015.
  std::array<Side, 5> rows{};
  for (int r = 1; r <= 4; ++r) {
    const int lines = r % 2 == 1 ? kAssets : kEquity;
    std::map<int, double> values;
    for (int n = 1; n <= lines; ++n) {
      rows[r][static_cast<size_t>(n)] = StoredAmount(r, n);
      values[n] = Euros(StoredAmount(r, n));
    }
    AddDatosRow(ctx(), 7, "B ", values);
  }
  AddDatosRow(ctx(), 7, "PE", {{1, 900}, {20, -122.23}});
  AddDatosRow(ctx(), 7, "PE", {{1, -43.21}});
  ctx().g.MNUMERO = 7;
  F_DATOSINI(ctx(), 7);

  // Page 4 takes the result of the year before any equity page is shown.
  if (!assets_page) {
    rows[2][kResultLine] = kResult2016;
    rows[4][kResultLine] = kResult2015;
  }
  // The page's own side (rows 1 and 3, or 2 and 4) takes the typed amounts.
  const int first_row = assets_page ? 1 : 2;
  std::string keys = AcceptPages(p.page - 1) + "+";
  for (const auto& [line, row] : p.lines) {
    for (int column : {1, 2}) {
      rows[first_row + 2 * (column - 1)][static_cast<size_t>(line)] = Typed(column, line);
      keys += AmountKeys(Typed(column, line));
    }
  }
  Screen shown;
  ws_.Type(keys);
  ws_.keys().Call([&] { shown = ctx().con.screen(); });
  ws_.Type("{Enter}" + AcceptPages(7 - p.page));
  ASSERT_EQ(ws_.Run([](RunContext& c) { ENTRABAL(c); }), Outcome::kReturned) << ws_.Dump();

  for (int column : {1, 2}) {
    SCOPED_TRACE(column == 1 ? "2016, column 49" : "2015, column 65");
    const int col = column == 1 ? 49 : 65;
    const Side& side = rows[first_row + 2 * (column - 1)];
    const Side& assets = rows[1 + 2 * (column - 1)];
    const Side& equity = rows[2 + 2 * (column - 1)];
    auto cell = [&](int row) { return shown.RowText(row, col, 13); };
    for (const auto& [line, row] : p.lines) {
      EXPECT_EQ(cell(row), Shown(Typed(column, line))) << "line " << line << ", row " << row;
    }
    for (const Subtotal& s : p.subtotals) {
      EXPECT_EQ(cell(s.row), Shown(SumOf(side, s.from, s.to)))
          << "row " << s.row << ": lines " << s.from << " to " << s.to;
    }
    const Cents total_assets = SumOf(assets, 1, kAssets);
    const Cents total_equity = SumOf(equity, 1, kEquity);
    EXPECT_EQ(cell(19), Shown(assets_page ? total_assets : total_equity)) << "row 19";
    EXPECT_EQ(cell(20), Shown(assets_page ? total_equity : total_assets)) << "row 20";
    EXPECT_EQ(cell(21), Shown(total_assets - total_equity)) << "row 21";
    if (p.page == 5) {
      EXPECT_EQ(cell(11), Shown(equity[kResultLine])) << "the result of the year";
    }
  }

  // Stored: the typed side; equity line 10 the result taken on page 4.
  rows[2][kResultLine] = kResult2016;
  rows[4][kResultLine] = kResult2015;
  const std::vector<DatosRow> stored = DatosRows(inst_, 7, "B ");
  ASSERT_EQ(stored.size(), 4u);
  for (int r = 1; r <= 4; ++r) {
    const int lines = r % 2 == 1 ? kAssets : kEquity;
    for (int n = 1; n <= 70; ++n) {
      const Cents expected = n <= lines ? rows[r][static_cast<size_t>(n)] : 0;
      EXPECT_EQ(stored[static_cast<size_t>(r - 1)].value(n), Euros(expected))
          << "row " << r << ", value " << n;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, BalanceLayoutTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<BalancePage>& info) {
                           return "Page" + std::to_string(info.param.page);
                         });

}  // namespace
}  // namespace talvera::testing
