#include "accounts/accounts_entry.h"

#include <array>

#include "accounts/accounts_data.h"
#include "accounts/memoria_entry.h"
#include "model/amounts.h"
#include "model/text_rows.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/text_forms.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/entry_protocol.h"
#include "shell/get_engine.h"
#include "shell/numeric_screen.h"
#include "shell/page_text.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/windows.h"
#include "store/sections.h"
#include "store/settings.h"

namespace talvera {
namespace {

constexpr std::string_view kTitle = " 1.6.- OTROS DATOS CUENTAS ANUALES ";

struct MenuLine {
  int row;
  std::string_view text;  // code page 850
};
constexpr std::array<MenuLine, 4> kOptions = {{
    {8, "[1] Memoria Anual : Cuadros normalizados"},
    {10, "[2] Informe de Gestión"_cp850},
    {12, "[3] Certificación Junta"_cp850},
    {14, "[4] Datos Presentante para Instancia de Cuentas"},
}};

void DrawMenu(RunContext& ctx) {
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78, kTitle);
  for (const MenuLine& option : kOptions) ctx.con.Say(option.row, 17, option.text);
}

// ---- Management report ---------------------------------------------------------

constexpr int kReportRows[kReportLines] = {10, 11, 13, 14, 16, 17, 19, 20};

void DrawReport(RunContext& ctx) {
  DrawAccountsScreen(ctx, " 1.6.2.- INFORME DE GESTION ");
  const std::vector<std::string> texts = ReadTextRun(ctx, "IG");
  const auto text = [&](size_t record) {
    return record < texts.size() ? texts[record] : std::string();
  };
  // The records after the 6 that follow the key: the introduction, the two
  // figures and the headings of the four paragraphs.
  Console& con = ctx.con;
  con.Say(5, 1, text(7));
  con.Say(7, 1, text(8));
  con.Say(8, 1, text(9));
  const int heading_rows[] = {9, 12, 15, 18};
  for (size_t i = 0; i < 4; ++i) con.Say(heading_rows[i], 1, text(10 + i));
  const Declaration& d = ctx.decl;
  con.SetColour(Scheme::kTitle);
  con.Say(7, 55, Transform(SumOfRounded({d.A_RESU1[1], d.A_RESU1[2]}), kAmountMask));
  con.Say(8, 55, Transform(d.A_DIST1[1], kAmountMask));
  con.SetColour(Scheme::kNormal);
}

// ---- Presenter -------------------------------------------------------------------

struct PresenterField {
  int label_row, label_col;
  std::string_view label;  // code page 850
  std::string Settings::*setting;
  size_t width;
  std::string_view mask;
};
const std::array<PresenterField, 9> kPresenter = {{
    {7, 10, "Nombre    :", &Settings::MMEMPRENOM, 40, "@!"},
    {7, 63, "NIF :", &Settings::MMEMPRENIF, 9, "@!"},
    {9, 10, "Domicilio :", &Settings::MMEMPREDIR, 30, "@!"},
    {9, 54, "Número   :"_cp850, &Settings::MMEMPRENUM, 4, "@!"},
    {11, 10, "Municipio :", &Settings::MMEMPREMUN, 30, "@!"},
    {11, 54, "C.Postal :", &Settings::MMEMPRECOD, 5, "99999"},
    {13, 10, "Provincia :", &Settings::MMEMPREPRO, 20, "@!"},
    {13, 54, "Teléfono :"_cp850, &Settings::MMEMPRETEL, 9, "999999999"},
    {15, 10, "C.Electró.:"_cp850, &Settings::MMEMPRECOR, 50, ""},
}};

}  // namespace

void DrawAccountsScreen(RunContext& ctx, std::string_view title) {
  Console& con = ctx.con;
  con.SetColour(Scheme::kTitle);
  con.Say(3, 1, std::string(78, kShade));
  F_CENTRA(ctx, 3, 1, 78, title);
  con.SetColour(Scheme::kNormal);
  con.Clear(5, 1, 21, 78);
}

void SaveAccountsTexts(RunContext& ctx,
                       const std::vector<std::pair<std::string_view, std::vector<std::string>>>&
                           sections) {
  // One save of every section, whose locks go before any window.
  SaveAsUnit(ctx, [&] {
    const Db db(ctx);
    OneSave save(ctx.db);
    MarkDeclarationChanged(db, kMemoria);
    for (const auto& [code, lines] : sections) {
      SeekSection(db, Area::kCarac, code);
      for (const std::string& line : lines) WriteSectionText(db, code, line);
      ReleaseLocks(db, Area::kCarac);
    }
    save.Commit(db);
  });
}

void ENTRACUE(RunContext& ctx) {
  ctx.g.MMENSAJE.clear();
  ctx.mem.MMEMLASER = "-";
  for (;;) {
    DrawMenu(ctx);
    const char option = F_OPCION(ctx, "1234-", ctx.g.MMENSAJE)[0];
    if (option == '-') return;
    switch (option) {
      case '1':
        // Esc on a table ends only that table.
        for (std::string_view code : memo::kSections) F_CUEMEMOR(ctx, code);
        break;
      case '2':
        F_CUEINFOR(ctx);
        break;
      case '3':
        F_CUECERTI(ctx);
        break;
      case '4':
        F_CUEPRESE(ctx);
        break;
      default:
        break;
    }
  }
}

bool F_CUEINFOR(RunContext& ctx) {
  ManagementReport report = ManagementReport::Decode(SectionTexts(ctx, "IG"));
  auto& lines = report.lines;
  EntryPage page;
  page.draw = DrawReport;
  page.forms = {[&](RunContext& c) {
    for (size_t i = 0; i < lines.size(); ++i) F_GET(c, kReportRows[i], 5, lines[i]);
  }};
  if (RunEntryPage(ctx, page) != PageResult::kAcceptedEdited) return false;
  SaveAccountsTexts(ctx, {{"IG", report.Encode()}});
  return true;
}

bool F_CUEPRESE(RunContext& ctx) {
  std::array<std::string, kPresenter.size()> values;
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = PadRight(ctx.mem.*kPresenter[i].setting, kPresenter[i].width);
  }
  EntryPage page;
  page.draw = [](RunContext& c) {
    DrawAccountsScreen(c, " 1.6.4.- DATOS PRESENTANTE PARA INSTANCIA DE CUENTAS ");
    c.con.Say(5, 10, "DATOS DEL PRESENTADOR :");
    for (const PresenterField& f : kPresenter) c.con.Say(f.label_row, f.label_col, f.label);
  };
  page.forms = {[&](RunContext& c) {
    for (size_t i = 0; i < values.size(); ++i) {
      const PresenterField& f = kPresenter[i];
      F_GET(c, f.label_row, f.label_col + static_cast<int>(f.label.size()) + 1, values[i], f.mask);
    }
  }};
  page.edit_at_once = IsBlank(ctx.mem.MMEMPRENOM);
  if (RunEntryPage(ctx, page) != PageResult::kAcceptedEdited) return false;
  const Settings before = ctx.mem;
  bool changed = false;
  for (size_t i = 0; i < values.size(); ++i) {
    std::string& setting = ctx.mem.*kPresenter[i].setting;
    if (PadRight(setting, kPresenter[i].width) != values[i]) changed = true;
    setting = values[i];
  }
  if (!changed) return false;
  if (!SaveSettingsFile(ctx)) {
    // The file kept its old values: so do the settings in use.
    ctx.mem = before;
    return false;
  }
  return true;
}

}  // namespace talvera
