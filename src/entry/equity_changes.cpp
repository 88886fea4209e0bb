#include "entry/equity_changes.h"

#include <array>
#include <string>
#include <vector>

#include "entry/amount_pages.h"
#include "shell/entry_protocol.h"
#include "shell/get_engine.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr int kBlocks = 4;
constexpr int kMovements = 10;
constexpr int kTotalsBlock = 4;

// Screen row of each movement row 1 to 10.
constexpr std::array<int, kMovements + 1> kMovementRow = {0, 7, 8, 9, 11, 13, 14, 16, 17, 18, 19};
// Screen column of each column 1 to 3 of a block.
constexpr std::array<int, 4> kColumn = {0, 36, 51, 66};

// A computed line: `row` shows the sum of movement rows from..to.
struct EquitySum {
  int row;
  int from;
  int to;
  bool always = false;
};
constexpr std::array<EquitySum, 4> kSums = {{
    {10, 1, 3},         // adjusted opening balance
    {12, 5, 6},         // operations with partners (capital)
    {15, 7, 9},         // other operations with partners
    {20, 1, 10, true},  // closing balance
}};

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
int FieldColumns(int block) { return block == kTotalsBlock ? 2 : 3; }

// The movement row shown on a screen row; 0 for a row without a field.
int MovementOnRow(int row) {
  for (int r = 1; r <= kMovements; ++r) {
    if (kMovementRow[r] == row) return r;
  }
  return 0;
}

// The computed lines of one column after leaving movement row `movement`
// (0: all of them).
void DrawSums(RunContext& ctx, ChangesInEquity& a, int block, int column, int half, int movement) {
  for (const EquitySum& s : kSums) {
    if (movement != 0 && !s.always && (movement < s.from || movement > s.to)) continue;
    SayAmount(ctx, s.row, kColumn[column], ec::ColumnSum(a, block, column, half, {s.from, s.to}));
  }
}

void DrawRowTotals(RunContext& ctx, ChangesInEquity& a, int half) {
  for (int r = 1; r <= kMovements; ++r) {
    SayAmount(ctx, kMovementRow[r], kColumn[3], ec::ColumnValue(a, kTotalsBlock, 3, half, r));
  }
}

// Step 1 and 2 of a page: its text (or page digit) and labels, then the
// computed lines of the three columns.
void DrawPage(RunContext& ctx, ChangesInEquity& values, std::string_view key, int block, int half) {
  if (half == 1) {
    F_TITULO(ctx, key);
    ctx.con.SetColour(Scheme::kTitle);
  } else {
    ctx.con.SetColour(Scheme::kTitle);
    ctx.con.Say(3, 59, std::to_string(2 * block));
  }
  for (const RowLabel& label : kLabels) {
    ctx.con.Say(label.row, 1, label.letter[half - 1]);
    ctx.con.Say(label.row, 30, label.year[half - 1]);
  }
  for (int column = 1; column <= 3; ++column) F_CAMB1(ctx, values, block, column, half, 0);
}

void AddFields(RunContext& ctx, ChangesInEquity& values, int block, int half) {
  for (int r = 1; r <= kMovements; ++r) {
    const int row = kMovementRow[r];
    for (int column = 1; column <= FieldColumns(block); ++column) {
      F_GET(ctx, row, kColumn[column], values[CambiIndex(half, ec::Component(block, column), r)],
            kAmountMask, {}, [&values, block, column, half, row](RunContext& c) {
              return F_CAMB1(c, values, block, column, half, row);
            });
    }
  }
}

// Row 1 of the second half = the closing balance (rows 1-10) of the first,
// for each component of the block.
void CarryClosingBalances(ChangesInEquity& ACAMBI, int block) {
  ec::CarryClosingBalances(ACAMBI, ec::BlockComponents(block));
}

// The four rows of "EC": ACAMBI 1-60, 61-110, 111-170 and 171-220 (`A` is
// ChangesInEquity for loading, const for writing).
template <typename A>
std::vector<NumericRowOf<A>> ChangesRows(A& ACAMBI) {
  std::vector<NumericRowOf<A>> rows;
  for (const ec::StoredRange& r : ec::kRows) rows.push_back({Slice(ACAMBI, r.first, r.count)});
  return rows;
}

void SaveChanges(RunContext& ctx, const ChangesInEquity& ACAMBI) {
  SaveNumericSection(ctx, "EC", ChangesRows(ACAMBI));
}

}  // namespace

void LoadChanges(RunContext& ctx, ChangesInEquity& ACAMBI) {
  LoadNumericSection(ctx, "EC", ChangesRows(ACAMBI));
}

void ENTRACAM(RunContext& ctx) {
  ChangesInEquity ACAMBI;
  LoadChanges(ctx, ACAMBI);
  std::vector<PageStep> pages;
  for (int block = 1; block <= kBlocks; ++block) {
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
  ChangesInEquity copy;
  EntryPage p;
  p.draw = [&](RunContext& c) {
    copy = ACAMBI;
    DrawPage(c, copy, key, block, half);
  };
  p.forms = {[&](RunContext& c) { AddFields(c, copy, block, half); }};
  p.accept = [&](RunContext&) { ACAMBI = copy; };
  p.amount_page = true;
  const bool accepted = PageAccepted(RunEntryPage(ctx, p));
  if (accepted && half == 1) CarryClosingBalances(ACAMBI, block);
  return accepted;
}

bool F_CAMB1(RunContext& ctx, ChangesInEquity& values, int block, int column, int half, int row) {
  ctx.con.SetColour(Scheme::kTitle);
  const int movement = MovementOnRow(row);
  DrawSums(ctx, values, block, column, half, movement);
  if (block == kTotalsBlock) {
    DrawRowTotals(ctx, values, half);
    if (column != 3) DrawSums(ctx, values, block, 3, half, movement);
  }
  ctx.con.SetColour(Scheme::kNormal);
  return true;
}

}  // namespace talvera
