#include "shell/equity_changes_page.h"

#include "model/equity_changes.h"
#include "shell/db.h"
#include "shell/print_session.h"
#include "shell/run_context.h"
#include "store/equity_changes_rows.h"

namespace talvera {
namespace {

constexpr int kHeadingLines = 4;
constexpr int kFirstHalfLines = 13;
// Lines a first half draws on the screen: heading, rows and sums, closing.
constexpr int kFirstHalfScreenLines = kHeadingLines + kFirstHalfLines + 1;
constexpr int kColumns[] = {36, 51, 66};

// One line of the page: the next caption and the three columns' amounts,
// each the sum of movement rows from..to.
void SumLine(PrintSession& ps, const ChangesInEquity& a, int block, int half, int from, int to) {
  for (int column = 1; column <= 3; ++column) {
    const double amount = ec::ColumnSum(a, block, column, half, {from, to});
    F_VISSO(ps, column == 1 ? 1 : 0, column == 1 ? 1 : 0, kColumns[column - 1], amount);
  }
}

}  // namespace

bool F_VISCAMB(PrintSession& ps, const ChangesInEquity& ACAMBI, int block, int half) {
  const bool on_screen = !ps.printing();
  if (!(half == 2 && ps.printing() && ps.M_CTAS)) {
    for (int i = 0; i < kHeadingLines; ++i) F_VISSO(ps, 1, 1, 0);
    if (half == 2) SkipTexts(ps, kFirstHalfLines);
  }
  for (int r = 1; r <= 10; ++r) {
    if (r == 5) SumLine(ps, ACAMBI, block, half, 5, 6);
    if (r == 7) SumLine(ps, ACAMBI, block, half, 7, 9);
    SumLine(ps, ACAMBI, block, half, r, r);
    if (r == 3) SumLine(ps, ACAMBI, block, half, 1, 3);
  }
  if (half == 2 || on_screen) SumLine(ps, ACAMBI, block, half, 1, 10);
  if (half == 2) F_VISSO(ps, 1, 1, 0);
  if (half == 1 && on_screen) SkipTexts(ps, -kFirstHalfScreenLines);
  return !F_CORTAR(ps);
}

}  // namespace talvera

namespace talvera {

void VISSO10(PrintSession& ps, std::string_view code) {
  ChangesInEquity ACAMBI;
  LoadChanges(Db(ps.ctx()), ACAMBI);
  PositionBeforeBlock(ps, "ec");
  for (int block = 1; block <= 4; ++block) {
    if (code == "3" && !F_VISCAMB(ps, ACAMBI, block, 1)) return;
    if (!F_VISCAMB(ps, ACAMBI, block, 2)) return;
  }
}

}  // namespace talvera
