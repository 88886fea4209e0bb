// Numeric screens: one engine for every entry screen of amounts.
//
// A numeric screen is a table.  It names its text block, the working arrays
// it edits (each bound to the section row it stands for), its fields (a
// value of those arrays at a row and column, with a mask, a pre-condition,
// the code its recalculation is called with, the form it belongs to and
// the group whose always-redrawn cells follow it), its shown cells (a
// figure of the arrays at a row and column, with a mask and a colour) and
// a pure recalculation over the arrays.  The engine runs the entry
// protocol (entry_protocol.h): it draws the text, the labels and, after
// the recalculation with code 0, every cell; when a field is left it runs
// the recalculation with the field's code and redraws exactly
//
//   - the cells whose figure reads the value of the field left,
//   - the cells whose figure reads a value the recalculation changed,
//   - the cells that are redrawn after every field of the field's group,
//
// and the fields whose value the recalculation changed.  The recalculation
// refuses the field by returning false (the cursor stays in it).
//
//   NumericScreen s;
//   s.key = "B ";
//   s.arrays = {{bal::kAssets2016, prov1}, {bal::kEquity2016, d.A_PASI1}};
//   s.fields = {{ElementOf(bal::kAssets2016, 1), 8, 49}};           // group 0, code 0
//   s.cells = {{Figure::Sum(bal::kAssets2016, {1, 2}), 7, 49},      // fed by line 1
//              {bal::TotalAssetsFigure(bal::kAssets2016), 19, 49, kAmountMask,
//               Scheme::kTitle, AfterGroups({0})}};                 // after every field
//   RunNumericScreen(ctx, s, [&](RunContext&) { d.A_ACTI1 = prov1; });
//
// Arrays are bound by reference: they must outlive the run.  The screen's
// amount fields have the calculator and the euro converter ("+", "/").
#ifndef TALVERA_SHELL_NUMERIC_SCREEN_H_
#define TALVERA_SHELL_NUMERIC_SCREEN_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/amounts.h"
#include "model/figure.h"
#include "shell/colours.h"
#include "shell/entry_protocol.h"

namespace talvera {

struct RunContext;

// The mask of the amount fields and cells of the entry screens.
inline constexpr std::string_view kAmountMask = "99,999,999.99";

// A set of field groups, as bits: AfterGroups({1, 2}).
constexpr unsigned AfterGroups(std::initializer_list<int> groups) {
  unsigned bits = 0;
  for (int g : groups) bits |= 1u << g;
  return bits;
}
inline constexpr unsigned kAfterEveryField = ~0u;

// A working array of the screen and the section row it stands for.
struct ScreenArray {
  SectionRow row;
  AmountsRef values;
};

struct ScreenField {
  SectionValue value;  // the value edited: it must be held by a bound array
  int row = 0;
  int col = 0;
  std::string_view mask = kAmountMask;
  int when = 0;   // pre-condition: 0 always enterable, otherwise screen.when(when)
  int code = 0;   // what the recalculation is called with when the field is left
  int form = 0;   // forms are read in ascending order, each confirmed before the next
  int group = 0;  // 0 to 31: the cells redrawn after every field of the group
  // False for a field without a validation rule: leaving it recalculates
  // and redraws nothing.
  bool validated = true;
};

struct ShownCell {
  Figure figure;
  int row = 0;
  int col = 0;
  std::string_view mask = kAmountMask;
  Scheme colour = Scheme::kTitle;
  unsigned redraw_after = 0;  // AfterGroups(...): redrawn after every field of these groups
};

// Fixed text drawn in the title colour when the screen is shown.
struct ScreenLabel {
  int row = 0;
  int col = 0;
  std::string text;
};

struct NumericScreen {
  std::string key;  // the text block (F_TITULO); empty keeps the text on the screen
  std::vector<ScreenLabel> labels;
  std::vector<ScreenArray> arrays;
  std::vector<ScreenField> fields;
  std::vector<ShownCell> cells;
  // Recomputes the derived values of the arrays; `code` is 0 before the
  // screen is shown, the field's code when a field is left.  False refuses
  // the field.  Empty: nothing to recompute.
  std::function<bool(int code)> recalculate;
  // The pre-conditions of the fields by their `when` code.
  std::function<bool(int when)> when;
  bool edit_at_once = false;
};

// Runs the screen through the entry protocol; `accept` makes its working
// arrays real when it is accepted after an edit.
PageResult RunNumericScreen(RunContext& ctx, const NumericScreen& screen,
                            const std::function<void(RunContext&)>& accept);

// A screen saved whenever it is accepted, shown or edited (the tax
// screens): runs it, then `save` as a save unit (SaveAsUnit, failure.h).
// When the save could not be made (a value refused, a failure given up)
// nothing was written and the screen runs again with its values.  False
// when the screen was left without being accepted.
bool RunAndSaveNumericScreen(RunContext& ctx, const NumericScreen& screen,
                             const std::function<void()>& save);

// The value of a cell's figure over the screen's arrays (what it shows).
double CellValue(const NumericScreen& screen, const ShownCell& cell);

}  // namespace talvera

#endif  // TALVERA_SHELL_NUMERIC_SCREEN_H_
