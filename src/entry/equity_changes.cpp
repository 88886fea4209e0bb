#include "entry/equity_changes.h"

#include <array>
#include <string>
#include <vector>

#include "entry/amount_pages.h"
#include "model/equity_changes.h"
#include "shell/db.h"
#include "shell/entry_protocol.h"
#include "shell/numeric_screen.h"
#include "shell/run_context.h"
#include "store/equity_changes_rows.h"
#include "store/sections.h"

namespace talvera {
namespace {

// Screen row of each movement row 1 to 10.
constexpr std::array<int, ec::kMovements + 1> kMovementRow = {0,  7,  8,  9,  11, 13,
                                                              14, 16, 17, 18, 19};
// Screen column of each column 1 to 3 of a block.
constexpr std::array<int, 4> kColumn = {0, 36, 51, 66};

// The computed lines of every column: sums of movement rows.
const SumLine kSums[] = {
    {10, ec::kOpening},         // adjusted opening balance
    {12, ec::kPartnerCapital},  // operations with partners (capital)
    {15, ec::kOtherPartners},   // other operations with partners
    {20, ec::kClosing, true},   // closing balance
};

// The labels of a half's opening, adjusted and closing rows at columns 1
// and 30.
struct RowLabel {
  int row;
  const char* letter[2];
  const char* year[2];
};
constexpr std::array<RowLabel, 3> kLabels = {{
    {7, {"A", "C"}, {"2014", "2015"}},
    {10, {"B", "D"}, {"2015", "2016"}},
    {20, {"C", "E"}, {"2015", "2016"}},
}};

// The number of columns with fields: three, two in block 4.
int FieldColumns(int block) { return block == ec::kTotalsBlock ? 2 : 3; }

// The page (block, half) as a screen over `values` (ACAMBI's working copy).
NumericScreen ChangesScreen(ChangesInEquity& values, std::string_view key, int block, int half) {
  NumericScreen s;
  if (half == 1) {
    s.key = std::string(key);
  } else {
    s.labels.push_back({3, 59, std::to_string(2 * block)});
  }
  for (const RowLabel& label : kLabels) {
    s.labels.push_back({label.row, 1, label.letter[half - 1]});
    s.labels.push_back({label.row, 30, label.year[half - 1]});
  }
  for (const ec::StoredRange& r : ec::kRows) {
    const SectionValue first = ec::ElementValue(r.first);
    s.arrays.push_back({{first.code, first.row}, AmountsRef(values).Slice(r.first, r.count)});
  }
  for (int r = 1; r <= ec::kMovements; ++r) {
    for (int column = 1; column <= FieldColumns(block); ++column) {
      ScreenField f;
      f.value = ec::ElementValue(CambiIndex(half, ec::Component(block, column), r));
      f.row = kMovementRow[r];
      f.col = kColumn[column];
      f.group = column;
      s.fields.push_back(f);
    }
  }
  // The totals column follows every field of the block's two columns.
  const unsigned totals_after = AfterGroups({1, 2});
  for (int column = 1; column <= 3; ++column) {
    const bool totals = ec::IsTotalsColumn(block, column);
    for (const SumLine& sum : kSums) {
      ShownCell cell;
      cell.figure = ec::ColumnSumFigure(block, column, half, sum.range);
      cell.row = sum.row;
      cell.col = kColumn[column];
      if (sum.always) cell.redraw_after = totals ? totals_after : AfterGroups({column});
      s.cells.push_back(cell);
    }
    if (!totals) continue;
    for (int r = 1; r <= ec::kMovements; ++r) {
      ShownCell cell;
      cell.figure = ec::ColumnValueFigure(block, column, half, r);
      cell.row = kMovementRow[r];
      cell.col = kColumn[column];
      cell.redraw_after = totals_after;
      s.cells.push_back(cell);
    }
  }
  return s;
}

void SaveChanges(RunContext& ctx, const ChangesInEquity& ACAMBI) { SaveChanges(Db(ctx), ACAMBI); }

}  // namespace

void LoadChanges(RunContext& ctx, ChangesInEquity& ACAMBI) { LoadChanges(Db(ctx), ACAMBI); }

void ENTRACAM(RunContext& ctx) {
  ChangesInEquity ACAMBI;
  LoadChanges(ctx, ACAMBI);
  std::vector<PageStep> pages;
  for (int block = 1; block <= ec::kBlocks; ++block) {
    for (int half : {1, 2}) {
      const char* key = block == 1 ? "EC" : "NO";
      pages.push_back([&ACAMBI, key, block, half](RunContext& c) {
        return F_CAMB(c, ACAMBI, key, block, half);
      });
    }
  }
  RunEntryPages(ctx, pages, [&ACAMBI](RunContext& c) { SaveChanges(c, ACAMBI); });
}

bool F_CAMB(RunContext& ctx, ChangesInEquity& ACAMBI, std::string_view key, int block, int half) {
  ChangesInEquity copy = ACAMBI;
  const NumericScreen s = ChangesScreen(copy, key, block, half);
  const bool accepted = PageAccepted(RunNumericScreen(ctx, s, [&](RunContext&) { ACAMBI = copy; }));
  if (accepted && half == 1) ec::CarryClosingBalances(ACAMBI, ec::BlockComponents(block));
  return accepted;
}

}  // namespace talvera
