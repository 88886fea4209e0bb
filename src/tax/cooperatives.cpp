#include "tax/cooperatives.h"

#include "model/special_regime_rules.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/numeric_screen.h"
#include "shell/run_context.h"
#include "store/sections.h"
#include "tax/tax_base.h"
#include "store/store.h"

namespace talvera {
namespace {

constexpr std::string_view kMask = "99999,999.99";
constexpr int kCooperativeColumn = 53;
constexpr int kExtraColumn = 66;
// Recalculation codes: the results (rows 6-9), or cooperative part n as
// 100 + n (rows 12-16).
constexpr int kResultsCode = 1;
constexpr int kPartCode = 100;

// The row of cooperative part n (10, 11, 12, 14) and of its extra part.
int PartRow(int part) { return part + 2; }

// The declarant's ESTADO as stored now.
bool DeclarationUnsettled(RunContext& ctx) {
  return LocateCompany(Db(ctx)) && ctx.db.EMPRE.Text("ESTADO") == "  ";
}

}  // namespace

bool F_SOCCOOPE(RunContext& ctx) {
  co::Values v;
  LoadNumericSection(Db(ctx), "CO", {{Values(v)}});
  const double result = ctx.decl.A_DIST1[1];
  const bool save_anyway = co::ResultChanged(v, result) || DeclarationUnsettled(ctx);

  NumericScreen s;
  s.key = "CO";
  s.arrays = {{co::kRow, v}};
  const auto value = [](int n) { return ElementOf(co::kRow, n); };
  const auto cell = [](int n, int row, int col) {
    return ShownCell{Figure::Element(co::kRow, n), row, col, kMask};
  };
  // Rows 6-9: the two columns, row by row.
  const int column_rows[][3] = {{1, 5, 6}, {2, 6, 7}, {3, 7, 8}, {28, 29, 9}};
  for (const auto& [coop, extra, row] : column_rows) {
    s.fields.push_back({value(coop), row, kCooperativeColumn, kMask, 0, kResultsCode, 0});
    s.fields.push_back({value(extra), row, kExtraColumn, kMask, 0, kResultsCode, 0});
  }
  for (int part : co::kEnteredParts) {
    s.fields.push_back({value(part), PartRow(part), kCooperativeColumn, kMask, 0, kPartCode + part, 1});
    s.cells.push_back(cell(co::ExtraPartOf(part), PartRow(part), kExtraColumn));
  }
  s.cells.push_back(cell(co::kUnexplainedResult, 10, kExtraColumn));
  s.cells.push_back(cell(co::kCooperativeResult, 11, kCooperativeColumn));
  s.cells.push_back(cell(co::kExtraCooperativeResult, 11, kExtraColumn));
  s.cells.push_back(cell(co::kFreeAdjustmentsPart, 15, kCooperativeColumn));
  s.cells.push_back(cell(co::kCooperativeBase, 17, kCooperativeColumn));
  s.cells.push_back(cell(co::kExtraCooperativeBase, 17, kExtraColumn));
  s.recalculate = [&v, result](int code) {
    if (code == 0) {
      co::Recalculate(v, result, co::Mode::kOpening, 0);
    } else if (code >= kPartCode) {
      co::Recalculate(v, result, co::Mode::kParts, code - kPartCode);
    } else {
      co::Recalculate(v, result, co::Mode::kResults, 0);
    }
    return true;
  };
  for (;;) {
    const PageResult outcome = RunNumericScreen(ctx, s, {});
    if (!PageAccepted(outcome)) return false;
    if (outcome != PageResult::kAcceptedEdited && !save_anyway) return true;
    // A save that could not be made puts the user back in the screen.
    if (SaveAsUnit(ctx, [&] { SaveTaxSection(ctx, "CO", {{Values(v)}}); })) return true;
  }
}

}  // namespace talvera
