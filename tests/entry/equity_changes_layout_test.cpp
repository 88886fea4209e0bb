// The layout of every page of the statement of changes in equity, one test
// per page: with every element of "EC" stored, a distinct amount is typed
// into every field of the page, then every field, every computed line and
// (in block 4) every row total on screen and every stored value are
// checked against the statement's layout, written out here.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "entry/equity_changes.h"
#include "shell/run_context.h"
#include "store/store.h"
#include "support/amount_text.h"
#include "support/datos_rows.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera::testing {
namespace {

constexpr int kComponents = 11;
constexpr int kMovements = 10;
// Screen row of movement rows 1 to 10, and the computed lines.
constexpr std::array<int, kMovements + 1> kRow = {0, 7, 8, 9, 11, 13, 14, 16, 17, 18, 19};
struct Subtotal {
  int row, from, to;
};
constexpr Subtotal kSubtotals[] = {{10, 1, 3}, {12, 5, 6}, {15, 7, 9}, {20, 1, 10}};
constexpr std::array<int, 4> kColumn = {0, 36, 51, 66};

struct Page {
  int block, half;
};
void PrintTo(const Page& p, std::ostream* os) { *os << "block " << p.block << " half " << p.half; }

// ACAMBI in cents, element 0 unused.
using Statement = std::array<Cents, 221>;

int Index(int half, int component, int r) { return r + 10 * (component - 1) + 110 * (half - 1); }

// The element as (row of "EC", value): 1-60, 61-110, 111-170, 171-220.
std::pair<int, int> Where(int i) {
  if (i <= 60) return {1, i};
  if (i <= 110) return {2, i - 60};
  if (i <= 170) return {3, i - 110};
  return {4, i - 170};
}

// Accepting a first half: row 1 of each component of the block in the
// second half becomes its closing balance in the first.
void Carry(Statement& s, int block) {
  const int last = block == 4 ? 11 : 3 * block;
  for (int k = 3 * (block - 1) + 1; k <= last; ++k) {
    Cents closing = 0;
    for (int r = 1; r <= kMovements; ++r) closing += s[static_cast<size_t>(Index(1, k, r))];
    s[static_cast<size_t>(Index(2, k, 1))] = closing;
  }
}

class EquityLayoutTest : public OpenCompanyTest, public ::testing::WithParamInterface<Page> {
 protected:
  EquityLayoutTest() : OpenCompanyTest(7, "SIETE S.L.") {}
};

TEST_P(EquityLayoutTest, EveryFieldAndComputedLineOfThePage) {
  const Page p = GetParam();
  // Element i is stored as 1000 + i euros and i mod 100 cents.
  Statement s{};
  std::map<int, double> rows[5];
  for (int i = 1; i <= 220; ++i) {
    s[static_cast<size_t>(i)] = (1000 + i) * 100 + i % 100;
    const auto [row, value] = Where(i);
    rows[row][value] = Euros(s[static_cast<size_t>(i)]);
  }
  for (int row = 1; row <= 4; ++row) AddDatosRow(ctx(), 7, "EC", rows[row]);
  ctx().g.MNUMERO = 7;
  F_DATOSINI(ctx(), 7);

  // The pages before this one are accepted as shown; each first half
  // carries its closing balances.
  const int before = 2 * (p.block - 1) + (p.half - 1);
  for (int b = 1; b < p.block; ++b) Carry(s, b);
  if (p.half == 2) Carry(s, p.block);

  const int field_columns = p.block == 4 ? 2 : 3;
  auto component = [&](int column) { return 3 * (p.block - 1) + column; };
  std::string keys = AcceptPages(before) + "+";
  int nth = 0;
  for (int r = 1; r <= kMovements; ++r) {
    for (int column = 1; column <= field_columns; ++column) {
      s[static_cast<size_t>(Index(p.half, component(column), r))] = PrimeAmount(++nth);
      keys += AmountKeys(PrimeAmount(nth));
    }
  }
  Screen shown;
  ws_.Type(keys);
  ws_.keys().Call([&] { shown = ctx().con.screen(); });
  ws_.Type("{Enter}" + AcceptPages(8 - before - 1));
  ASSERT_EQ(ws_.Run([](RunContext& c) { ENTRACAM(c); }), Outcome::kReturned) << ws_.Dump();

  // Movement row r of a column: its component, or in block 4's third
  // column the total of the row over the eleven components.
  auto value = [&](int column, int r) {
    if (column <= field_columns) return s[static_cast<size_t>(Index(p.half, component(column), r))];
    Cents total = 0;
    for (int k = 1; k <= kComponents; ++k) total += s[static_cast<size_t>(Index(p.half, k, r))];
    return total;
  };
  for (int column = 1; column <= 3; ++column) {
    SCOPED_TRACE("column " + std::to_string(kColumn[column]));
    auto cell = [&](int row) { return shown.RowText(row, kColumn[column], 13); };
    for (int r = 1; r <= kMovements; ++r) {
      EXPECT_EQ(cell(kRow[r]), Shown(value(column, r))) << "movement row " << r;
    }
    for (const Subtotal& t : kSubtotals) {
      Cents sum = 0;
      for (int r = t.from; r <= t.to; ++r) sum += value(column, r);
      EXPECT_EQ(cell(t.row), Shown(sum)) << "row " << t.row << ": rows " << t.from << "-" << t.to;
    }
  }

  // The first halves after this page carry too; everything is stored.
  for (int b = p.half == 1 ? p.block : p.block + 1; b <= 4; ++b) Carry(s, b);
  const std::vector<DatosRow> stored = DatosRows(inst_, 7, "EC");
  ASSERT_EQ(stored.size(), 4u);
  for (int i = 1; i <= 220; ++i) {
    const auto [row, v] = Where(i);
    EXPECT_EQ(stored[static_cast<size_t>(row - 1)].value(v), Euros(s[static_cast<size_t>(i)]))
        << "ACAMBI " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, EquityLayoutTest,
                         ::testing::Values(Page{1, 1}, Page{1, 2}, Page{2, 1}, Page{2, 2},
                                           Page{3, 1}, Page{3, 2}, Page{4, 1}, Page{4, 2}),
                         [](const ::testing::TestParamInfo<Page>& info) {
                           return "Block" + std::to_string(info.param.block) + "Half" +
                                  std::to_string(info.param.half);
                         });

}  // namespace
}  // namespace talvera::testing
