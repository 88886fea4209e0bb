// Identification page 3 (F_DATOS3): regime and flags, staff figures, date of
// formulation and the text of the cause, kept in section "I3".
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "entry/identification.h"
#include "entry/identification_i3.h"
#include "entry/regime_windows.h"
#include "platform/cp850_literal.h"
#include "shell/entry_protocol.h"
#include "shell/get_engine.h"
#include "shell/page_text.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "store/deleted_rows.h"

namespace talvera {
namespace {

// "[+] Sí", "[+]  Sí.", "[+] Sí. Obligatorio para entrar datos"
constexpr auto& kYes = "[+] Sí"_cp850;
constexpr auto& kYesDot = "[+]  Sí."_cp850;
constexpr auto& kYesMandatory = "[+] Sí. Obligatorio para entrar datos"_cp850;
constexpr char kSpecialRate[] = "[1] art.29.1 LIS /[2] Disp.Trans. 22 LIS";
constexpr auto& kFormulationHelp = "Fecha de formulación en antefirma"_cp850;
constexpr auto& kEnvironmentHelp = "[+] Sí se acompaña Informe Medioambiental"_cp850;
constexpr char kCauseHelp[] = "Texto de la causa";

// A flag of the first form: its position, element, rule and help.
struct FlagField {
  int row, col, element;
  char kind;
  const char* help;
};

// Form 1 after the regime, in the order the cursor takes them.
const FlagField kFlags[] = {
    {7, 24, 7, '1', kYes},           {8, 24, 16, '1', kYes},          {9, 24, 4, '1', kYesDot},
    {10, 24, 22, '3', kSpecialRate}, {12, 24, 3, '1', kYesMandatory}, {13, 24, 8, '1', kYes},
    {7, 50, 9, '1', kYes},           {8, 50, 10, '1', kYes},          {9, 50, 11, '1', kYes},
    {10, 50, 12, '1', kYes},         {11, 50, 13, '1', kYes},         {12, 50, 14, '1', kYes},
    {13, 50, 15, '1', kYes},         {7, 76, 2, '1', kYesMandatory},  {8, 76, 5, '1', kYes},
    {9, 76, 17, '1', kYes},          {10, 76, 18, '1', kYes},         {11, 76, 20, '1', kYes},
    {12, 76, 21, '1', kYes},         {13, 76, 23, '1', kYes},
};

// The staff columns of rows 16 (2015) and 17 (2016), the elements they show
// and what they are.
constexpr int kStaffCols[] = {10, 17, 24, 35, 42, 49, 56};
constexpr int kStaff2015[] = {2, 4, 5, 6, 7, 8, 9};
constexpr int kStaff2016[] = {1, 3, 10, 11, 12, 13, 14};
constexpr const char* kStaffHelp[] = {
    "Plantilla media personal FIJO",
    "Plantilla media personal NO FIJO",
    "Plantilla media personal DISCAPACITADO",
    "Plantilla HOMBRES final ejercicio FIJO",
    "Plantilla HOMBRES final ejercicio NO FIJO",
    "Plantilla MUJERES final ejercicio FIJO",
    "Plantilla MUJERES final ejercicio NO FIJO",
};

Condition FlagRule(std::string& flag, char kind) {
  return [&flag, kind](RunContext& ctx) { return F_REGIM(ctx, flag, kind); };
}

void AddFlagForm(RunContext& ctx, RegimeField& regime) {
  I3Data& d = regime.data;
  F_GET(
      ctx, 6, 24, FieldRef(d.AREGIM(1), "AREGIM"), "#",
      [&regime](RunContext& c) { return F_WHEREGIM(c, regime); },
      [&regime](RunContext& c) { return F_VALREGIM(c, regime.data.AREGIM(1), regime); });
  for (const FlagField& f : kFlags) {
    std::string& flag = d.AREGIM(f.element);
    F_GET(ctx, f.row, f.col, FieldRef(flag, "AREGIM"), "#", WhenHelp(1, f.help),
          FlagRule(flag, f.kind));
  }
}

void AddStaffForm(RunContext& ctx, I3Data& d) {
  for (const auto& [row, elements, year] :
       {std::tuple{16, kStaff2015, "2015: "}, std::tuple{17, kStaff2016, "2016: "}}) {
    for (size_t i = 0; i < std::size(kStaffCols); ++i) {
      F_GET(ctx, row, kStaffCols[i], FieldRef(d.APERSO(elements[i]), "APERSO"), "!!!!!!",
            WhenHelp(1, std::string(year) + kStaffHelp[i]));
    }
  }
}

void AddFormulationForm(RunContext& ctx, I3Data& d) {
  F_GET(ctx, 16, 70, FieldRef(d.M_FECHAFIR, "M_FECHAFIR"), {}, WhenHelp(1, kFormulationHelp));
  F_GET(ctx, 17, 77, FieldRef(d.AREGIM(19), "AREGIM"), "#", WhenHelp(1, kEnvironmentHelp),
        FlagRule(d.AREGIM(19), '1'));
}

void AddCauseForm(RunContext& ctx, I3Data& d) {
  for (int n = 1; n <= kAnodatCount; ++n) {
    F_GET(ctx, 19 + n, 2, FieldRef(d.ANODAT(n), "ANODAT"), "@!", WhenHelp(1, kCauseHelp));
  }
}

}  // namespace

bool F_DATOS3(RunContext& ctx) {
  ctx.g.MOPCION = " ";
  DeletedRowsScope visible(ctx.db, true);
  I3Data data = LoadI3(ctx);
  RegimeField regime(data);
  EntryPage page;
  page.draw = [&data](RunContext& c) {
    F_TITULO(c, "NO");
    ShowRegimeNames(c, data);
  };
  page.forms = {
      [&regime](RunContext& c) { AddFlagForm(c, regime); },
      [&regime, &data](RunContext& c) {
        CloseRegimeTable(c, regime);
        AddStaffForm(c, data);
      },
      [&data](RunContext& c) { AddFormulationForm(c, data); },
      [&data](RunContext& c) { AddCauseForm(c, data); },
  };
  const PageResult result = RunEntryPage(ctx, page);
  CloseRegimeTable(ctx, regime);
  if (result == PageResult::kAcceptedEdited) {
    SetRegimeGlobals(ctx.decl, data);
    SaveI3(ctx, data);
  }
  return PageAccepted(result);
}

}  // namespace talvera
