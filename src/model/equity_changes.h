// Section "EC", the statement of changes in equity: ACAMBI, its rows, and
// the sums of its movement rows.
//
// ACAMBI holds 220 amounts: for half h (1: the year before the previous
// one closed into the previous year, 2: the previous year into the current
// one), component k (1 to 11, the columns of equity) and movement row r (1
// to 10) the element r + 10 (k − 1) + 110 (h − 1).  It is stored as four
// rows: ACAMBI 1-60, 61-110, 111-170 and 171-220, element i of each range
// in value i − first + 1 of its row.
#ifndef TALVERA_MODEL_EQUITY_CHANGES_H_
#define TALVERA_MODEL_EQUITY_CHANGES_H_

#include <array>

#include "model/amounts.h"
#include "model/figure.h"

namespace talvera {

// The statement's amounts.
using ChangesInEquity = Amounts<220>;

// The index in ACAMBI of movement row `row` of component `component` in
// half `half`.
constexpr int CambiIndex(int half, int component, int row) {
  return row + 10 * (component - 1) + 110 * (half - 1);
}

namespace ec {

inline constexpr int kHalves = 2;
inline constexpr int kComponents = 11;
inline constexpr int kMovements = 10;

// The rows of "EC": the range of ACAMBI each holds from its value 1.
inline constexpr std::string_view kCode = "EC";
struct StoredRange {
  int first;  // the element in value 1
  int count;
};
inline constexpr std::array<StoredRange, 4> kRows = {{{1, 60}, {61, 50}, {111, 60}, {171, 50}}};

// Where element i of ACAMBI is stored.  REQUIRES: 1 <= i <= 220.
SectionValue ElementValue(int i);
// Element i of ACAMBI as a figure.
Figure Element(int i);

// Sums of movement rows of one component (or of the row totals).
inline constexpr Range kOpening{1, 3};         // the adjusted opening balance
inline constexpr Range kPartnerCapital{5, 6};  // operations with partners
inline constexpr Range kOtherPartners{7, 9};
inline constexpr Range kClosing{1, kMovements};  // the closing balance

// Σ of movement rows `rows` of a component in a half.
double ComponentSum(const ChangesInEquity& a, int half, int component, Range rows);
// The total of movement row r of a half over the eleven components.
double RowTotal(const ChangesInEquity& a, int half, int r);
// Σ of the row totals of movement rows `rows` of a half.
double TotalsSum(const ChangesInEquity& a, int half, Range rows);

// The same as figures over ACAMBI.
Figure ComponentSumFigure(int half, int component, Range rows);
Figure RowTotalFigure(int half, int r);
Figure TotalsSumFigure(int half, Range rows);

// The statement is shown in four blocks of three columns: block b holds
// components 3 (b − 1) + 1 to 3 (b − 1) + 3, except block 4, which holds
// components 10 and 11 and, in its third column, the total of each row
// over the eleven components.
inline constexpr int kBlocks = 4;
inline constexpr int kTotalsBlock = 4;
// True for column 3 of block 4.
constexpr bool IsTotalsColumn(int block, int column) {
  return block == kTotalsBlock && column == 3;
}
// The component shown in column 1 to 3 of a block.  REQUIRES: not the
// totals column.
constexpr int Component(int block, int column) { return 3 * (block - 1) + column; }
// The components a block holds.
constexpr Range BlockComponents(int block) {
  return {Component(block, 1), block == kTotalsBlock ? kComponents : Component(block, 3)};
}

// Movement row r of a column of a block: its component's element, or in
// the totals column the row total.
double ColumnValue(const ChangesInEquity& a, int block, int column, int half, int r);
// Σ of movement rows `rows` of a column of a block (of the row totals in
// the totals column).
double ColumnSum(const ChangesInEquity& a, int block, int column, int half, Range rows);
Figure ColumnValueFigure(int block, int column, int half, int r);
Figure ColumnSumFigure(int block, int column, int half, Range rows);

// Accepting a first half: row 1 of the second half of each of `components`
// becomes the closing balance (rows 1-10) of its first half.
void CarryClosingBalances(ChangesInEquity& a, Range components);

}  // namespace ec
}  // namespace talvera

#endif  // TALVERA_MODEL_EQUITY_CHANGES_H_
