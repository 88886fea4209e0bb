#include "tax/joint_taxation.h"

#include "model/special_regime_rules.h"
#include "shell/db.h"
#include "shell/numeric_screen.h"
#include "shell/run_context.h"
#include "store/sections.h"
#include "tax/tax_base.h"

namespace talvera {
namespace {

constexpr std::string_view kMask = "99999,999.99";
constexpr std::string_view kPercentMask = "999.99";
// Recalculation codes: the total (rows 6 and 7), or territory t as 10 + t.
constexpr int kTotalCode = 1;
constexpr int kTerritoryCode = 10;

}  // namespace

bool F_SOCCONJU(RunContext& ctx) {
  tr::Values stored;
  LoadNumericSection(Db(ctx), "TR", {{Values(stored)}});
  tr::Values v = tr::Opened(stored);

  NumericScreen s;
  s.key = "TR";
  s.arrays = {{tr::kRow, v}};
  s.fields = {{ElementOf(tr::kRow, tr::kVolume), 6, 49, kMask, 0, kTotalCode, 0},
              {ElementOf(tr::kRow, tr::kSubtracted), 7, 49, kMask, 0, kTotalCode, 0}};
  s.cells = {{Figure::Element(tr::kRow, tr::kTotalVolume), 8, 49, kMask},
             {Figure::Element(tr::kRow, tr::kLeftToThisAdministration), 14, 49, kMask},
             {Figure::Element(tr::kRow, tr::kThisAdministrationPercentage), 14, 63, kPercentMask}};
  for (int t = 1; t <= 4; ++t) {
    s.fields.push_back({ElementOf(tr::kRow, tr::Volume(t)), 9 + t, 49, kMask, 0, kTerritoryCode + t, 1});
    s.cells.push_back({Figure::Element(tr::kRow, tr::Percentage(t)), 9 + t, 63, kPercentMask});
  }
  s.recalculate = [&v](int code) {
    if (code >= kTerritoryCode) {
      tr::Recalculate(v, tr::Mode::kTerritory, code - kTerritoryCode);
    } else {
      tr::Recalculate(v, tr::Mode::kTotal, 0);
    }
    return true;
  };
  const PageResult result = RunNumericScreen(ctx, s, [&v](RunContext& c) {
    const tr::Values out = tr::Stored(v);
    SaveTaxSection(c, "TR", {{Values(out)}});
  });
  return PageAccepted(result);
}

}  // namespace talvera
