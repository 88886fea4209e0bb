// The layout of every profit and loss page and of the distribution page,
// one test per page: a distinct amount is typed into every field (both
// years), then every field and every computed line on screen and every
// stored value of "PE" (and value 10 of the balance's equity rows) are
// checked against the lines and subtotals of the model, written out here.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "entry/profit_loss.h"
#include "shell/run_context.h"
#include "store/store.h"
#include "support/amount_text.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

constexpr int kLines = 50;
constexpr int kElements = 13;
constexpr int kResultRow = 21;

// "PE" value of distribution element e.
constexpr int Dist(int e) { return kLines + e; }

struct Subtotal {
  int row, from, to;
};

struct AccountPage {
  int page;
  std::vector<std::pair<int, int>> lines;  // {line, screen row}, in field order
  std::vector<Subtotal> subtotals;         // row 21, the result, is on every page
};

void PrintTo(const AccountPage& p, std::ostream* os) { *os << "page " << p.page; }

// {first line, first row, count}: consecutive lines on consecutive rows.
std::vector<std::pair<int, int>> Lines(std::initializer_list<std::array<int, 3>> runs) {
  std::vector<std::pair<int, int>> out;
  for (const auto& [line, row, count] : runs) {
    for (int i = 0; i < count; ++i) out.emplace_back(line + i, row + i);
  }
  return out;
}

const AccountPage kPages[] = {
    {1, Lines({{1, 6, 3}, {4, 10, 6}, {10, 18, 3}}), {{9, 4, 9}, {16, 10, 12}, {17, 10, 11}}},
    {2, Lines({{13, 8, 7}, {20, 15, 4}}), {{7, 13, 19}}},
    {3, Lines({{24, 9, 2}, {26, 12, 3}}), {{7, 24, 27}, {8, 24, 25}, {11, 26, 27}, {15, 1, 28}}},
    {4,
     Lines({{29, 9, 2}, {31, 12, 3}, {34, 16, 5}}),
     {{7, 29, 33}, {8, 29, 30}, {11, 31, 32}, {15, 34, 36}}},
    {5, Lines({{39, 9, 4}, {43, 14, 4}}), {{7, 39, 46}, {8, 39, 42}, {13, 43, 46}}},
    {6, Lines({{47, 8, 3}, {50, 13, 1}}), {{7, 47, 49}, {11, 29, 49}, {12, 1, 49}}},
};

// One year of "PE" in cents: values 1 to 63 (element 0 unused).
using Year = std::array<Cents, Dist(kElements) + 1>;

// What "PE" row r holds before the test: value v is r * 1000 + v euros and
// v cents, never one of the typed amounts.
Cents StoredAmount(int r, int v) { return (r * 1000 + v) * 100 + v; }

// Stores both "PE" rows with StoredAmount, but with `first_elements`
// as distribution element 1 of each year when given.
std::array<Year, 2> StoreAccount(RunContext& ctx, const std::array<Cents, 2>* first_elements) {
  std::array<Year, 2> years{};
  for (int r = 1; r <= 2; ++r) {
    std::map<int, double> values;
    for (int v = 1; v <= Dist(kElements); ++v) {
      Cents c = StoredAmount(r, v);
      if (v == Dist(1) && first_elements != nullptr) c = (*first_elements)[r - 1];
      years[r - 1][static_cast<size_t>(v)] = c;
      values[v] = Euros(c);
    }
    AddDatosRow(ctx, 7, "PE", values);
  }
  return years;
}

Cents SumOf(const Year& y, int from, int to) {
  Cents sum = 0;
  for (int v = from; v <= to; ++v) sum += y[static_cast<size_t>(v)];
  return sum;
}

// Σ of the values from..to, each counted as 0 when negative.
Cents SumOfPositives(const Year& y, int from, int to) {
  Cents sum = 0;
  for (int v = from; v <= to; ++v) sum += std::max<Cents>(0, y[static_cast<size_t>(v)]);
  return sum;
}

// Checks both stored "PE" rows value by value against `years`.
void ExpectStored(const Installation& inst, const std::array<Year, 2>& years) {
  const std::vector<DatosRow> pe = DatosRows(inst, 7, "PE");
  ASSERT_EQ(pe.size(), 2u);
  for (int r = 0; r < 2; ++r) {
    for (int v = 1; v <= 70; ++v) {
      const Cents expected = v <= Dist(kElements) ? years[r][static_cast<size_t>(v)] : 0;
      EXPECT_EQ(pe[static_cast<size_t>(r)].value(v), Euros(expected))
          << "row " << r + 1 << ", value " << v;
    }
  }
}

class AccountLayoutTest : public OpenCompanyTest,
                          public ::testing::WithParamInterface<AccountPage> {
 protected:
  AccountLayoutTest() : OpenCompanyTest(7, "SIETE S.L.") {}
};

TEST_P(AccountLayoutTest, EveryFieldAndComputedLineOfThePage) {
  const AccountPage& p = GetParam();
  std::array<Year, 2> years = StoreAccount(ctx(), nullptr);
  ctx().g.MNUMERO = 7;
  F_DATOSINI(ctx(), 7);

  // Line n gets the n-th prime in 2016 and the (n + 50)-th in 2015.
  auto typed = [](int column, int line) { return PrimeAmount(column == 1 ? line : line + kLines); };
  std::string keys = AcceptPages(p.page - 1) + "+";
  for (const auto& [line, row] : p.lines) {
    for (int column : {1, 2}) {
      years[column - 1][static_cast<size_t>(line)] = typed(column, line);
      keys += AmountKeys(typed(column, line));
    }
  }
  Screen shown;
  ws_.Type(keys);
  ws_.keys().Call([&] { shown = ctx().con.screen(); });
  ws_.Type("{Enter}" + AcceptPages(6 - p.page + 1));
  ASSERT_EQ(ws_.Run([](RunContext& c) { ENTRAPER(c); }), Outcome::kReturned) << ws_.Dump();

  for (int column : {1, 2}) {
    SCOPED_TRACE(column == 1 ? "2016, column 49" : "2015, column 65");
    const Year& y = years[column - 1];
    auto cell = [&](int row) { return shown.RowText(row, column == 1 ? 49 : 65, 13); };
    for (const auto& [line, row] : p.lines) {
      EXPECT_EQ(cell(row), Shown(typed(column, line))) << "line " << line << ", row " << row;
    }
    for (const Subtotal& s : p.subtotals) {
      EXPECT_EQ(cell(s.row), Shown(SumOf(y, s.from, s.to)))
          << "row " << s.row << ": lines " << s.from << " to " << s.to;
    }
    EXPECT_EQ(cell(kResultRow), Shown(SumOf(y, 1, kLines))) << "the result of the year";
  }

  // Accepting the edited page takes the results into element 1 of the
  // distribution and the remainder into element 12 (plain sums), and the
  // save puts them into value 10 of the balance's equity rows.
  std::array<Cents, 2> results{};
  for (int r = 0; r < 2; ++r) {
    Year& y = years[static_cast<size_t>(r)];
    results[static_cast<size_t>(r)] = SumOf(y, 1, kLines);
    y[Dist(1)] = results[static_cast<size_t>(r)];
    y[Dist(12)] = SumOf(y, Dist(1), Dist(3)) - SumOf(y, Dist(4), Dist(11));
  }
  ExpectStored(inst_, years);
  const std::vector<DatosRow> b = DatosRows(inst_, 7, "B ");
  ASSERT_EQ(b.size(), 4u);
  for (int r = 0; r < 4; ++r) {
    for (int v = 1; v <= 70; ++v) {
      const Cents expected = (r % 2 == 1 && v == 10) ? results[static_cast<size_t>(r / 2)] : 0;
      EXPECT_EQ(b[static_cast<size_t>(r)].value(v), Euros(expected))
          << "balance row " << r + 1 << ", value " << v;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, AccountLayoutTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<AccountPage>& info) {
                           return "Page" + std::to_string(info.param.page);
                         });

// The distribution page: elements 2 and 3 on rows 8 and 9, the
// applications 4 to 11 on rows 12 to 19; element 1 shown on row 7 (0 when
// negative), the base on row 10, the remainder on row 20 and applied plus
// remainder on row 21, at columns 50 and 66.
class DistributionLayoutTest : public OpenCompanyTest {
 protected:
  DistributionLayoutTest() : OpenCompanyTest(7, "SIETE S.L.") {}
};

TEST_F(DistributionLayoutTest, EveryFieldAndFigureOfThePage) {
  // 2016 shows a profit, 2015 a loss.
  const std::array<Cents, 2> first = {500000, -70000};
  std::array<Year, 2> years = StoreAccount(ctx(), &first);
  ctx().g.MNUMERO = 7;
  F_DATOSINI(ctx(), 7);

  const std::vector<std::pair<int, int>> fields = Lines({{2, 8, 2}, {4, 12, 8}});
  // Element e gets the e-th prime in 2016 and the (e + 20)-th in 2015;
  // the 2015 application 5 is negative.
  auto typed = [](int column, int e) {
    if (column == 2 && e == 5) return -PrimeAmount(25);
    return PrimeAmount(column == 1 ? e : e + 20);
  };
  std::string keys = AcceptPages(6) + "+";
  for (const auto& [e, row] : fields) {
    for (int column : {1, 2}) {
      years[column - 1][static_cast<size_t>(Dist(e))] = typed(column, e);
      keys += AmountKeys(typed(column, e));
    }
  }
  Screen shown;
  ws_.Type(keys);
  ws_.keys().Call([&] { shown = ctx().con.screen(); });
  ws_.Type("{Enter}");
  ASSERT_EQ(ws_.Run([](RunContext& c) { ENTRAPER(c); }), Outcome::kReturned) << ws_.Dump();

  for (int column : {1, 2}) {
    SCOPED_TRACE(column == 1 ? "2016" : "2015");
    Year& y = years[column - 1];
    auto field = [&](int row) { return shown.RowText(row, column == 1 ? 49 : 65, 13); };
    auto figure = [&](int row) { return shown.RowText(row, column == 1 ? 50 : 66, 12); };
    for (const auto& [e, row] : fields) {
      EXPECT_EQ(field(row), Shown(typed(column, e))) << "element " << e << ", row " << row;
    }
    const Cents base = SumOfPositives(y, Dist(1), Dist(3));
    const Cents applied = SumOfPositives(y, Dist(4), Dist(11));
    y[Dist(12)] = std::max<Cents>(0, base - applied);
    const std::string mask = "99999,999.99";
    EXPECT_EQ(figure(7), Shown(std::max<Cents>(0, y[Dist(1)]), mask)) << "the result";
    EXPECT_EQ(figure(10), Shown(base, mask)) << "the base";
    EXPECT_EQ(figure(20), Shown(y[Dist(12)], mask)) << "the remainder";
    EXPECT_EQ(figure(21), Shown(applied + y[Dist(12)], mask)) << "applied and remainder";
  }
  ASSERT_GT(years[0][Dist(12)], 0) << "the 2016 base exceeds its applications";
  ASSERT_EQ(years[1][Dist(12)], 0) << "the 2015 applications exceed its base";
  ExpectStored(inst_, years);
}

}  // namespace
}  // namespace talvera::testing
