#include "forms/form_viewer.h"

#include <string>
#include <string_view>
#include <vector>

#include "forms/form_pages.h"
#include "forms/internet_file.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "shell/db.h"
#include "shell/equity_changes_page.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/page_text.h"
#include "shell/print_session.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/store.h"

namespace talvera {
namespace {

constexpr char kMark = '\xAF';  // »
constexpr int kMarkCol = 16;
constexpr int kTextCol = 17;
constexpr int kPageCol = 18;

struct MenuEntry {
  int row;
  std::string_view code;  // the page code
  std::string_view text;  // code page 850
  bool (*applies)(const Declaration&);
};

bool Always(const Declaration&) { return true; }

// The page menu, rows 5 to 20.
const MenuEntry kMenu[] = {
    {5, "1 ", "[1 ] Carátula Declaración"_cp850, Always},
    {6, "2 ", "[2 ] Administr., Participaciones", Always},
    {7, "3 ", "[3 ] Balance                    (Pág. 3, 4, 5 y 6)"_cp850, Always},
    {8, "7 ", "[7 ] Pérdidas y Ganancias       (Pág. 7, 8 y 19)"_cp850, Always},
    {9, "10", "[10] Estado de Cambios          (Pág. 10 y 11)"_cp850, Always},
    {10, "12", "[12] Liquidación                (Pág. 12, 13 y 14)"_cp850, Always},
    {11, "15", "[15] Compensaciones/Deducciones  (I)",
     [](const Declaration& d) { return d.M_REGDEDU1 == "+"; }},
    {12, "16", "[16] Compensaciones/Deducciones  (II)",
     [](const Declaration& d) { return d.M_REGDEDU2 == "+" || d.M_REGDEDU3 == "+"; }},
    {13, "17", "[17] Compensaciones/Deducciones  (III)",
     [](const Declaration& d) {
       return d.M_REGDEDU4 == "+" || d.M_REGDEDU5 == "+" || d.M_REGDEDU6 == "+";
     }},
    {14, "21", "[21] Grupos", [](const Declaration& d) { return d.M_REGGRUPO == "+"; }},
    {15, "22", "[22] Reser.Canarias/Cooperativas",
     [](const Declaration& d) { return d.M_REGTRIBU == "4" || d.M_REGDEDU7 == "+"; }},
    {16, "23", "[23] Fusiones, Escisiones, Canjes",
     [](const Declaration& d) { return d.M_REGFUSIO == "+"; }},
    {17, "24", "[24] Agrup.Inter.Econ./UTE",
     [](const Declaration& d) { return d.M_REGTRIBU == "3"; }},
    {18, "26", "[26] Tributación Conjunta"_cp850,
     [](const Declaration& d) { return d.M_REGCONJU == "+"; }},
    {20, "P ", "[P ] Preparación Fichero Internet"_cp850, Always},
};

const MenuEntry* EntryOf(std::string_view code) {
  for (const MenuEntry& e : kMenu) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

// Draws the menu (step 1) and returns MMENU: "1 2 3 7 1012" and the codes
// of the optional pages that apply.
std::string DrawMenu(PrintSession& ps) {
  RunContext& ctx = ps.ctx();
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78,
           ps.printing() ? " 1.8.- I.SOCIEDADES VISUALIZAR POR IMPRESORA "
                         : " 1.8.- I.SOCIEDADES VISUALIZAR POR PANTALLA ");
  std::string menu;
  for (const MenuEntry& e : kMenu) {
    const bool applies = e.applies(ctx.decl);
    if (applies) ctx.con.Say(e.row, kMarkCol, std::string(1, kMark));
    ctx.con.Say(e.row, kTextCol, e.text);
    if (applies && e.code != "P ") menu += e.code;
  }
  return menu;
}

// Step 2: the page asked on row 23; "+" and "-" end the field at once.
std::string AskPage(PrintSession& ps, const std::string& choices) {
  RunContext& ctx = ps.ctx();
  ctx.g.MMENSAJE = ps.printing() ? std::string("/ [+ ] Por Pantalla / [00] Todas con \"") + kMark + "\""
                                 : std::string("/ [+ ] Por Impresora");
  std::string MPAGINA = "  ";
  ctx.con.set_confirm(false);
  for (Key key : {Key{'+'}, Key{'-'}}) ctx.con.Bind(key, F_SETMENU);
  SoundWarning(ctx);
  ClearMessageLine(ctx);
  ShowMessage(ctx, "¿ PAGINA ?   [  ]  [- ] Salir "_cp850 + ctx.g.MMENSAJE);
  F_GET(ctx, kMessageRow, kPageCol, FieldRef(MPAGINA), "!!", {},
        [&MPAGINA, &choices](RunContext& c) { return F_MENU(c, MPAGINA, choices); });
  READ(ctx);
  for (Key key : {Key{'+'}, Key{'-'}}) ctx.con.Unbind(key);
  RestoreConfirm(ctx);
  return MPAGINA;
}

void DrawPage(PrintSession& ps, std::string_view code) {
  if (EntryOf(code) == nullptr) return;
  if (code == "10") {
    VISSO10(ps, "10");
  } else {
    DrawFormPage(ps, code);
  }
}

std::string NombreVis(RunContext& ctx) {
  return "Empresa : " + Str(ctx.g.MNUMERO, 3) + " " + ctx.g.MNOMBRE;
}

std::string PageMessage(std::string_view code) {
  return code == "00" ? "TODAS LAS PAGINAS" : "PAGINA " + std::string(code);
}

void Show(PrintSession& ps, const std::string& code) {
  RunContext& ctx = ps.ctx();
  ctx.g.MMENSAJE = PageMessage(code);
  ClearMessageLine(ctx);
  ps.MLIN = 0;
  ctx.con.Clear(3, 1, 3, 78);
  ShowMessage(ctx, "VISUALIZANDO " + ctx.g.MMENSAJE + "  / [Fin] FINALIZA");
  ps.MLIN = 2;
  DrawPage(ps, code);
}

void Print(PrintSession& ps, const std::string& code, const std::string& menu) {
  RunContext& ctx = ps.ctx();
  ctx.g.MMENSAJE = PageMessage(code);
  ClearMessageLine(ctx);
  ps.MLIN = 0;
  ShowMessage(ctx, "IMPRIMIENDO " + ctx.g.MMENSAJE);
  if (!ps.BeginPrinting()) return;
  std::vector<std::string> pages;
  if (code == "00") {
    for (size_t i = 0; i + 1 < menu.size(); i += 2) pages.push_back(menu.substr(i, 2));
  } else {
    pages.push_back(code);
  }
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) ps.PageSeparator();
    ps.Heading(NombreVis(ctx) + "  " + PageMessage(pages[i]));
    DrawPage(ps, pages[i]);
  }
  ps.EndPrinting();
}

}  // namespace

void VISUASOC(RunContext& ctx) {
  PrintSession ps(ctx);
  ps.SetScreenMode();
  for (;;) {
    const std::string menu = DrawMenu(ps);
    const std::string choices = menu + (ps.printing() ? "00P " : "P ");
    const std::string page = AskPage(ps, choices);
    const std::string_view answer = Trim(page);
    if (answer == "-") break;
    if (answer == "+") {
      ps.printing() ? ps.SetScreenMode() : ps.SetPrinterMode();
      continue;
    }
    if (page == "P ") {
      ps.SetScreenMode();
      INTDIREC(ctx);
      break;
    }
    if (ps.printing() && !ps.WaitUntilPrinterReady()) continue;
    ps.printing() ? Print(ps, page, menu) : Show(ps, page);
  }
  ctx.mem.MMEMLASER = "-";
  ctx.g.MMENSAJE.clear();
}

}  // namespace talvera
