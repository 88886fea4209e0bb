// The numeric-screen engine: what a screen shows, which cells and fields it
// redraws when a field is left (fed by the field, changed by the
// recalculation, or after every field of the field's group), refusals,
// pre-conditions, forms read in turn, and when the arrays become real.
#include "shell/numeric_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/run_context.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

constexpr SectionRow kRow{"ZZ", 1};
constexpr char kMarker[] = "#############";

// A screen over six values: fields 3 (10,36), 1 (8,36; group 1) and 2
// (9,36; group 2) in the first form, field 6 (11,36) in the second,
// entered when `enter6_`.  The recalculation puts value 1 back to 1,000
// and refuses it above that, makes value 4 twice value 1 (codes 0 and 1)
// and value 3 value 2 + 1 (code 2).
class NumericScreenTest : public ::testing::Test {
 protected:
  NumericScreenTest() {
    values_[1] = 10;
    values_[2] = 20;
    values_[5] = 50;
  }

  NumericScreen Screen() {
    NumericScreen s;
    s.labels = {{3, 30, "PANTALLA"}};
    s.arrays = {{kRow, values_}};
    s.fields = {{ElementOf(kRow, 3), 10, 36, kAmountMask, 0, 3, 0, 3},
                {ElementOf(kRow, 1), 8, 36, kAmountMask, 0, 1, 0, 1},
                {ElementOf(kRow, 2), 9, 36, kAmountMask, 0, 2, 0, 2},
                {ElementOf(kRow, 6), 11, 36, kAmountMask, 7, 3, 1, 3}};
    s.cells = {
        {Figure::Sum(kRow, {1, 2}), 8, 66},  // fed by 1 and 2
        {Figure::Element(kRow, 4), 9, 66},   // changed by code 1
        {Figure::Element(kRow, 5), 10, 66, "99,999.99", Scheme::kTitle, AfterGroups({2})},
        {Figure::Constant(7), 11, 66, kAmountMask, Scheme::kNormal},  // shown once
    };
    s.recalculate = [this](int code) {
      codes_.push_back(code);
      if (code == 1 && values_[1] > 1000) {
        values_[1] = 1000;
        return false;
      }
      if (code <= 1) values_[4] = 2 * values_[1];
      if (code == 2) values_[3] = values_[2] + 1;
      return true;
    };
    s.when = [this](int code) { return code == 7 && enter6_; };
    return s;
  }

  Outcome Run(const std::string& keys) {
    return d_.Run(keys, [this](RunContext& c) {
      result_ = RunNumericScreen(c, Screen(), [this](RunContext&) { ++accepts_; });
    });
  }

  // Before the next key, kMarker in every cell of column 66 and in field 3.
  void Mark() {
    d_.keys().Call([this] {
      for (int row : {8, 9, 10, 11}) d_.ctx().con.Say(row, 66, kMarker);
      d_.ctx().con.Say(10, 36, kMarker);
    });
  }
  // The cells of column 66 (rows 8-11) and field 3, before the next key.
  void Capture(std::vector<std::string>* out) {
    d_.keys().Call([this, out] {
      for (int row : {8, 9, 10, 11}) out->push_back(d_.Text(row, 66, 13));
      out->push_back(d_.Text(10, 36, 13));
    });
  }

  Driver d_;
  Amounts<6> values_;
  std::vector<int> codes_;
  bool enter6_ = true;
  PageResult result_ = PageResult::kAbandoned;
  int accepts_ = 0;
};

TEST_F(NumericScreenTest, ShowsLabelsFieldsAndCellsAfterTheRecalculation) {
  ASSERT_EQ(Run(""), Outcome::kKeysRanOut);
  EXPECT_EQ(codes_, std::vector<int>{0});
  EXPECT_EQ(d_.Text(3, 30, 8), "PANTALLA");
  EXPECT_EQ(d_.Text(8, 36, 13), "        10.00");
  EXPECT_EQ(d_.Text(8, 66, 13), "        30.00");
  EXPECT_EQ(d_.Text(9, 66, 13), "        20.00") << "value 4 after the recalculation";
  EXPECT_EQ(d_.Text(10, 66, 9), "    50.00") << "its own mask";
  EXPECT_EQ(d_.Text(11, 66, 13), "         7.00");
  const Attr title = d_.ctx().con.colours(Scheme::kTitle).normal;
  const Attr normal = d_.ctx().con.colours(Scheme::kNormal).normal;
  EXPECT_EQ(d_.AttrAt(3, 30), title);
  EXPECT_EQ(d_.AttrAt(8, 70), title);
  EXPECT_EQ(d_.AttrAt(11, 70), normal);
  EXPECT_EQ(d_.Text(23, 4, 12), "¿ CORRECTO ?");
}

TEST_F(NumericScreenTest, RedrawsTheCellsAFieldFeedsOrTheRecalculationChanges) {
  std::vector<std::string> after1, after2;
  d_.Type("+{Enter}5");
  Mark();
  d_.Type("{Enter}");  // field 1 left: code 1
  Capture(&after1);
  d_.Type("7");
  Mark();
  d_.Type("{Enter}");  // field 2 left: code 2, the last field of the first form
  Capture(&after2);
  ASSERT_EQ(Run(""), Outcome::kKeysRanOut);
  EXPECT_EQ(after1, (std::vector<std::string>{"        25.00",  // fed: 5 + 20
                                              "        10.00",  // value 4 changed: 2 × 5
                                              kMarker, kMarker, kMarker}));
  EXPECT_EQ(after2,
            (std::vector<std::string>{"        12.00",  // fed: 5 + 7
                                      kMarker,          // value 4 unchanged
                                      "    50.00####",  // after every field of group 2 (9 wide)
                                      kMarker, "         8.00"}));  // field 3 changed: 7 + 1
  EXPECT_EQ(d_.AttrAt(10, 40), d_.ctx().con.colours(Scheme::kNormal).unselected);
  EXPECT_EQ(codes_, (std::vector<int>{0, 3, 1, 2}));
}

TEST_F(NumericScreenTest, AFieldWithoutValidationRecalculatesAndRedrawsNothing) {
  std::vector<std::string> cells;
  d_.Type("+{Enter}5");
  Mark();
  d_.Type("{Enter}");
  Capture(&cells);
  ASSERT_EQ(d_.Run([this](RunContext& c) {
    NumericScreen s = Screen();
    s.fields[1].validated = false;  // field 1
    RunNumericScreen(c, s, {});
  }),
            Outcome::kKeysRanOut);
  EXPECT_EQ(cells, std::vector<std::string>(5, kMarker));
  EXPECT_EQ(values_[1], 5);
  EXPECT_EQ(codes_, (std::vector<int>{0, 3})) << "only field 3 was validated";
}

TEST_F(NumericScreenTest, ARefusedFieldKeepsTheCursorWithTheValuePutBack) {
  std::vector<std::string> cells;
  d_.Type("+{Enter}2000{Enter}");
  Capture(&cells);
  ASSERT_EQ(Run(""), Outcome::kKeysRanOut);
  EXPECT_EQ(d_.Cursor().row, 8) << "still in field 1";
  EXPECT_EQ(values_[1], 1000);
  EXPECT_EQ(cells[0], "     1,020.00");
  EXPECT_EQ(cells[1], "        20.00") << "value 4 not recomputed for a refused value";
}

TEST_F(NumericScreenTest, ReadsTheFormsInTurnAndSkipsAFieldItsPreConditionRefuses) {
  ASSERT_EQ(Run("+{Enter}{Enter}{Enter}4{Enter}{Enter}"), Outcome::kReturned);
  EXPECT_EQ(result_, PageResult::kAcceptedEdited);
  EXPECT_EQ(values_[6], 4) << "field 6, read in the second form";
  EXPECT_EQ(accepts_, 1);

  enter6_ = false;
  ASSERT_EQ(Run("+{Enter}{Enter}{Enter}{Enter}"), Outcome::kReturned);
  EXPECT_EQ(result_, PageResult::kAcceptedEdited) << "the second form has no field to enter";
  EXPECT_EQ(accepts_, 2);
}

TEST_F(NumericScreenTest, TheArraysBecomeRealOnlyWhenAcceptedAfterAnEdit) {
  ASSERT_EQ(Run("{Enter}"), Outcome::kReturned);
  EXPECT_EQ(result_, PageResult::kAcceptedShown);
  ASSERT_EQ(Run("+{Enter}5{Enter}{Enter}{Enter}-"), Outcome::kReturned);
  EXPECT_EQ(result_, PageResult::kDiscarded);
  ASSERT_EQ(Run("+5{Esc}"), Outcome::kReturned);
  EXPECT_EQ(result_, PageResult::kAbandoned);
  EXPECT_EQ(accepts_, 0);
}

}  // namespace
}  // namespace talvera::testing
