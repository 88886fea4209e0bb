// The layout tables of the lists: fields numbered in layout order, laid end
// to end in their rows, and shown on the entry's line without overlapping.
#include <gtest/gtest.h>

#include <string>

#include "shell/list_editor_engine.h"

namespace talvera {
namespace {

constexpr const char* kLists[] = {"I2", "I4", "P1", "P2", "P3", "P4", "T1", "VI"};

// Columns a field takes on screen.
int ShownWidth(const ListField& f) {
  if (f.number() || f.line_mask() != "@!") return static_cast<int>(f.line_mask().size());
  return f.width;
}

TEST(ListLayouts, FieldsFollowEachOtherInTheirRows) {
  for (const char* code : kLists) {
    SCOPED_TRACE(code);
    const ListSpec* spec = FindListSpec(code);
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->code, code);
    int next[3] = {0, 1, 1};  // next free position of rows 1 and 2
    for (size_t i = 0; i < spec->fields.size(); ++i) {
      const ListField& f = spec->fields[i];
      EXPECT_EQ(f.var, static_cast<int>(i) + 1);
      ASSERT_TRUE(f.row == 1 || f.row <= spec->rows_per_entry);
      EXPECT_EQ(f.first, next[f.row]) << "A_VAR" << f.var;
      next[f.row] = f.first + f.width;
      EXPECT_LE(next[f.row] - 1, 78) << "A_VAR" << f.var;
      if (!f.accepted.empty()) {
        EXPECT_EQ(f.accepted.size() % static_cast<size_t>(f.width), 0u) << "A_VAR" << f.var;
      }
    }
    EXPECT_FALSE(spec->field(1).number()) << "the first field is text";
    EXPECT_GT(spec->field(1).col, 0);
  }
}

TEST(ListLayouts, TheLineShowsItsFieldsLeftToRightWithoutOverlapping) {
  for (const char* code : kLists) {
    SCOPED_TRACE(code);
    const ListSpec* spec = FindListSpec(code);
    ASSERT_NE(spec, nullptr);
    int free_col = 1;
    for (const ListField* f : spec->LineFields()) {
      EXPECT_GE(f->col, free_col) << "A_VAR" << f->var;
      free_col = f->col + ShownWidth(*f);
      EXPECT_LE(free_col - 1, 78) << "A_VAR" << f->var;
    }
    EXPECT_EQ(spec->LineFields().front()->var, 1) << "the first field comes first";
  }
}

TEST(ListLayouts, UnknownListsAreNotFound) {
  EXPECT_EQ(FindListSpec("I3"), nullptr);
  EXPECT_EQ(FindListSpec(""), nullptr);
}

}  // namespace
}  // namespace talvera
