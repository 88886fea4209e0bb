#include "tax/deductions.h"

#include <string>
#include <string_view>

#include "model/deductions.h"
#include "shell/db.h"
#include "shell/numeric_screen.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "store/sections.h"
#include "tax/tax_base.h"

namespace talvera {
namespace {

constexpr std::string_view kMask = "99999,999.99";
constexpr std::string_view kRateMask = "99.99";
// The summary A_DEDUC as the screens show it (a copy taken when the
// screen opens), bound like a section row.
constexpr SectionRow kSummaryRow{"$D", 1};
// Recalculation code of every amount field with a validation rule.
constexpr int kRecalculate = 1;

// The text block of each screen: the "D " sequence holds the loss screen,
// its cooperative variant, then one block per later screen in the order
// they run.
enum Block {
  kLosses = 0,
  kCooperativeLosses,
  kD1Page1,
  kD1Page2,
  kD2Page1,
  kD2Page2,
  kD2Page3,
  kD3Page,
  kD7Page,
  kD8Page,
  kD4Page,
  kD6Page,
};

// One deduction screen while it is built: the section's working array and
// the engine's table.
class Builder {
 public:
  Builder(int section, Amounts<70>& values, Amounts<33>& summary)
      : row_(DeductionRow(section)) {
    s.arrays = {{row_, values}, {kSummaryRow, summary}};
  }

  // An amount field (or a percentage with kRateMask) of value n.
  void Field(int n, int row, int col, int form = 0, std::string_view mask = kMask) {
    s.fields.push_back({ElementOf(row_, n), row, col, mask, 0, kRecalculate, form});
  }
  // A field without a validation rule: leaving it recomputes nothing.
  void PlainField(int n, int row, int col, int form = 0) {
    ScreenField f{ElementOf(row_, n), row, col, kMask, 0, 0, form};
    f.validated = false;
    s.fields.push_back(f);
  }
  // Values from..to in pairs on rows from `row` on: the first of each pair
  // at column 40, the second at 66.
  void Pairs(int from, int to, int row, int form = 0) {
    for (int i = 0; from + i <= to; ++i) Field(from + i, row + i / 2, i % 2 == 0 ? 40 : 66, form);
  }
  // Values from..to down one column from `row` on.
  void Column(int from, int to, int row, int col, int form = 0) {
    for (int n = from; n <= to; ++n) Field(n, row++, col, form);
  }
  void Cell(Figure f, int row, int col) { s.cells.push_back({std::move(f), row, col, kMask}); }
  Figure Value(int n) const { return Figure::Element(row_, n); }
  Figure Sum(int from, int to) const { return Figure::Sum(row_, {from, to}); }
  static Figure Summary(int n) { return Figure::Element(kSummaryRow, n); }

  NumericScreen s;

 private:
  SectionRow row_;
};

// "D5", not a cooperative: the losses by period of origin and the further
// amount; their total.
void LossesPage(Builder& b) {
  b.Pairs(1, 20, 6);
  b.Field(d5::kFurther, 17, 40);
  b.Cell(b.Value(d5::kTotal), 16, 66);
}

// "D5" of a cooperative: the negative quotas by period of origin.
void CooperativeLossesPage(Builder& b) {
  b.Pairs(1, 16, 6);
  b.Field(17, 14, 66);
  b.Field(d5::kCooperativeFurther, 16, 40);
  b.Cell(b.Value(d5::kCooperativeTotal), 15, 66);
}

void D1Page1(Builder& b) {
  b.Pairs(2, 7, 6);
  b.Field(8, 9, 66);
  b.Cell(b.Sum(2, 8), 10, 66);
}

void D1Page2(Builder& b) {
  b.Pairs(9, 24, 6);
  const int then[][3] = {{27, 14, 40}, {30, 14, 66}, {25, 15, 40}, {26, 15, 66},
                         {28, 16, 40}, {29, 16, 66}, {31, 17, 40}, {32, 17, 66}};
  for (const auto& [n, row, col] : then) b.Field(n, row, col, 1);
  b.Cell(b.Sum(9, 32), 18, 66);
}

// The second family's lines of "D1" (the summary's element 3) and of "D2".
void D2SecondFamilyCells(Builder& b, int sum_row) {
  b.Cell(Builder::Summary(sum::kSecondFamilyD1), 5, 66);
  b.Cell(b.Sum(1, 51), sum_row, 66);
  b.Cell(Builder::Summary(sum::kSecondFamilyD1) + b.Sum(1, 51), sum_row + 1, 66);
}

void D2Page1(Builder& b) {
  b.PlainField(d2::kRaisesLimit, 6, 26);
  b.Column(1, 12, 8, 40);
  b.Column(13, 24, 8, 66, 1);
  D2SecondFamilyCells(b, 20);
}

void D2Page2(Builder& b) {
  b.Column(25, 35, 8, 13);
  b.Column(36, 46, 8, 40, 1);
  b.Column(47, 51, 8, 66, 2);
  D2SecondFamilyCells(b, 19);
}

void D2Page3(Builder& b) {
  b.Column(54, 61, 8, 40);
  for (int n = d2::kThirdFamily.from; n <= d2::kThirdFamily.to; ++n) {
    b.Cell(b.Value(n), 8 + n - d2::kThirdFamily.from, 66);
  }
  b.Cell(b.Sum(54, 61), 16, 40);
  b.Cell(b.Sum(63, 70), 16, 66);
}

void D3Page(Builder& b) {
  b.Pairs(1, 12, 5);
  b.PlainField(d3::kFurther, 12, 55);
  b.Pairs(14, 27, 14, 1);
  b.Cell(b.Sum(1, 12), 11, 66);
  b.Cell(b.Sum(14, 27), 21, 66);
}

// A line of percentage deductions: base at 23, percentage at 38,
// deduction at 44.
void RateLine(Builder& b, int base, int rate, int deduction, int row, int form = 0) {
  b.Field(base, row, 23, form);
  b.Field(rate, row, 38, form, kRateMask);
  b.Field(deduction, row, 44, form);
}

void D7Page(Builder& b) {
  for (int l = 1; l <= 7; ++l) {
    RateLine(b, l, l + d7::kGroupARateOffset, l + d7::kGroupADeductionOffset, 5 + l);
  }
  b.Field(d7::kGroupAPercentage, 14, 38, 0, kRateMask);
  for (int l = 41; l <= 42; ++l) {
    RateLine(b, l, l + d7::kGroupBRateOffset, l + d7::kGroupBDeductionOffset, l - 25);
  }
  b.Field(d7::kGroupBPercentage, 19, 38, 0, kRateMask);
  b.Field(d7::kGroupC, 20, 23);
  b.Cell(b.Sum(1, 7), 13, 23);
  b.Cell(b.Sum(12, 18), 13, 44);
  b.Cell(b.Sum(41, 42), 18, 23);
  b.Cell(b.Sum(46, 47), 18, 44);
}

void D8Page(Builder& b) {
  for (int l = 1; l <= 12; ++l) {
    RateLine(b, l, l + d8::kRateOffset, l + d8::kDeductionOffset, l <= 10 ? 5 + l : 6 + l);
  }
  b.Field(13, 19, 23, 1);
  b.Field(14, 20, 23, 1);
  b.Cell(b.Sum(1, 10), 16, 23);
  b.Cell(b.Sum(15, 24), 16, 44);
  b.Cell(b.Sum(25, 26), 19, 44);
  b.Cell(b.Sum(13, 14), 21, 23);
}

void D4Page(Builder& b) {
  b.PlainField(d4::kRaisesLimit, 5, 48);
  b.Column(8, 22, 6, 35);
  b.Column(1, 7, 14, 66, 1);
  b.Cell(b.Sum(1, 22), 21, 66);
}

void D6Page(Builder& b) {
  for (int l = d6::kLines.from; l <= d6::kLines.to; ++l) {
    const int row = l - 7;
    b.Field(l, row, 16);
    b.Field(l + d6::kFirstReductionOffset, row, 29);
    b.Field(l + d6::kSecondReductionOffset, row, 44);
    b.s.cells.push_back({d6::RemainderFigure(l), row, 67, kMask});
  }
  b.PlainField(d6::kFurther1, 13, 29);
  b.PlainField(d6::kFurther2, 13, 44);
}

// F_DEDUC: section "D" + `section` with an array of `count` values; `block`
// is the screen's text block in the "D " sequence.  False when escaped or
// discarded; the section is written only when the screen was accepted
// after being made editable, and only its first `count` values.
bool F_DEDUC(RunContext& ctx, int section, int count, Block block) {
  Declaration& d = ctx.decl;
  const bool cooperative = d.M_REGTRIBU == "4";
  const std::string code = "D" + std::to_string(section);
  Amounts<70> v;
  LoadNumericSection(Db(ctx), code, {{Slice(v, 1, count)}});
  Amounts<33> summary = d.A_DEDUC;

  Builder b(section, v, summary);
  switch (block) {
    case kLosses: LossesPage(b); break;
    case kCooperativeLosses: CooperativeLossesPage(b); break;
    case kD1Page1: D1Page1(b); break;
    case kD1Page2: D1Page2(b); break;
    case kD2Page1: D2Page1(b); break;
    case kD2Page2: D2Page2(b); break;
    case kD2Page3: D2Page3(b); break;
    case kD3Page: D3Page(b); break;
    case kD7Page: D7Page(b); break;
    case kD8Page: D8Page(b); break;
    case kD4Page: D4Page(b); break;
    case kD6Page: D6Page(b); break;
  }
  // The derived values each routine keeps: the pending total of "D5"
  // (F_DEDUC_5) and the 80 % of the third family (F_DEDUC_21); the other
  // routines only refresh the sums shown, which are figures of the screen.
  b.s.recalculate = [&v, section, cooperative](int) {
    if (section == 5) d5::RecalculatePending(v, cooperative);
    if (section == 2) d2::RecalculateThirdFamily(v);
    return true;
  };
  if (block == kLosses) {
    b.s.key = "D ";
  } else {
    PositionAfterBlocks(ctx, "D ", block);
    b.s.key = "NO";
  }

  const PageResult result = RunNumericScreen(ctx, b.s, [&](RunContext& c) {
    SaveTaxSection(c, code, {{Slice(v, 1, count)}});
    RefreshSummary(section, v, d.A_DEDUC);
    RaiseDeductionFlags(d, FlagsRaisedBySave(section, v, cooperative));
  });
  return PageAccepted(result);
}

}  // namespace

bool F_SOCDEDUC(RunContext& ctx) {
  const bool cooperative = ctx.decl.M_REGTRIBU == "4";
  struct Screen {
    int section;
    int count;
    Block block;
  };
  const Screen screens[] = {
      {5, 30, cooperative ? kCooperativeLosses : kLosses},
      {1, 32, kD1Page1}, {1, 32, kD1Page2},
      {2, 70, kD2Page1}, {2, 70, kD2Page2}, {2, 70, kD2Page3},
      {3, 32, kD3Page}, {7, 60, kD7Page}, {8, 40, kD8Page}, {4, 24, kD4Page}, {6, 40, kD6Page},
  };
  for (const Screen& s : screens) {
    if (!F_DEDUC(ctx, s.section, s.count, s.block)) break;
  }
  return true;
}

}  // namespace talvera
