#include "accounts/accounts_viewer.h"

#include <string>
#include <string_view>

#include "accounts/accounts_data.h"
#include "accounts/accounts_pages.h"
#include "accounts/deposit.h"
#include "platform/cp850_literal.h"
#include "platform/number_text.h"
#include "shell/equity_changes_page.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/print_session.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/store.h"

namespace talvera {
namespace {

constexpr char kMark = '\xAF';  // »
constexpr int kPageCol = 19;

struct MenuLine {
  int row;
  char page;
  const char* text;  // code page 850
};
constexpr MenuLine kMenu[] = {
    {6, '1', "[1] Balance"},
    {7, '2', "[2] Pérdidas y Ganancias"_cp850},
    {8, '3', "[3] Estado de Cambios"},
    {9, 'M', "[M] Páginas de la Memoria Anual"_cp850},
    {10, 'I', "[I] Informe de Gestión"_cp850},
    {11, 'C', "[C] Certificación de Junta"_cp850},
    {12, 'R', "[R] Relación de Administradores"_cp850},
    {16, 'S', "[S] Depósito Digital: Soporte"_cp850},
    {17, 'T', "[T] Depósito Digital: Telemático"_cp850},
};

struct ViewerState {
  bool has_report = false;       // "IG" rows
  bool has_certificate = false;  // "CJ" rows
};

// The pages that can be chosen, in the order "0" prints them.
std::string Pages(const ViewerState& s) {
  return std::string("123M") + (s.has_report ? "I" : "") + (s.has_certificate ? "C" : "") + "R";
}

void DrawMenu(PrintSession& ps, const ViewerState& s) {
  RunContext& ctx = ps.ctx();
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78,
           ps.printing() ? " 1.9.- CUENTAS VISUALIZAR POR IMPRESORA "
                         : " 1.9.- CUENTAS VISUALIZAR POR PANTALLA ");
  for (const MenuLine& line : kMenu) {
    const bool marked = line.page == 'I'   ? s.has_report
                        : line.page == 'C' ? s.has_certificate
                        : line.page != 'S' && line.page != 'T';
    if (marked) ctx.con.Say(line.row, 16, std::string(1, kMark));
    ctx.con.Say(line.row, 17, line.text);
  }
}

// Step 3: the page asked on row 23; "+" and "-" end the field at once.
std::string AskPage(PrintSession& ps, const std::string& choices) {
  RunContext& ctx = ps.ctx();
  const std::string suffix = ps.printing()
                                 ? std::string("/ [+] Por Pantalla / [0] Todas con \"") + kMark + "\""
                                 : std::string("/ [+] Por Impresora");
  std::string MPAGINA = " ";
  ctx.con.set_confirm(false);
  for (Key key : {Key{'+'}, Key{'-'}}) ctx.con.Bind(key, F_SETMENU);
  ClearMessageLine(ctx);
  SoundWarning(ctx);
  ShowMessage(ctx, "¿ PAGINA ?    [ ]  [-] Salir "_cp850 + suffix);
  F_GET(ctx, kMessageRow, kPageCol, FieldRef(MPAGINA), "!", {},
        [&MPAGINA, &choices](RunContext& c) { return F_MENU(c, MPAGINA, choices); });
  READ(ctx);
  for (Key key : {Key{'+'}, Key{'-'}}) ctx.con.Unbind(key);
  RestoreConfirm(ctx);
  return MPAGINA;
}

std::string PageMessage(char page) {
  switch (page) {
    case '0': return "TODAS LAS PAGINAS";
    case 'M': return "MEMORIA ANUAL";
    case 'I': return "INFORME DE GESTION";
    case 'C': return "CERTIFICADO DE JUNTA";
    case 'R': return "RELACION DE ADMINISTRADORES";
    default: return std::string("PAGINA ") + page;
  }
}

void DrawPage(PrintSession& ps, char page) {
  switch (page) {
    case '1': VISCU1(ps); break;
    case '2': VISCU2(ps); break;
    case '3': VISSO10(ps, "3"); break;
    case 'M': F_VISCUM1(ps); break;
    case 'I': VISCUI(ps); break;
    case 'C': VISCUC(ps); break;
    case 'R': VISCUR(ps); break;
    default: break;
  }
}

// "PRESENTACION  [ ]  [1] Soporte Digital / [2] Telemática" into MDEPODIGI.
void AskPresentation(PrintSession& ps) {
  RunContext& ctx = ps.ctx();
  const bool printing = ps.printing();
  ctx.g.MDEPODIGI =
      AskOneChar(ctx, "PRESENTACION  [ ]  [1] Soporte Digital / [2] Telemática"_cp850, 19, "12");
  printing ? ps.SetPrinterMode() : ps.SetScreenMode();
}

std::string NombreVis(RunContext& ctx) {
  return "Empresa : " + Str(ctx.g.MNUMERO, 3) + " " + ctx.g.MNOMBRE;
}

void Show(PrintSession& ps, char page) {
  RunContext& ctx = ps.ctx();
  ctx.con.Clear(3, 1, 3, 78);
  ClearMessageLine(ctx);
  ShowMessage(ctx, "VISUALIZANDO " + PageMessage(page) + "  / [Fin] FINALIZA");
  ps.MLIN = 2;
  DrawPage(ps, page);
}

void Print(PrintSession& ps, char page, const ViewerState& s) {
  RunContext& ctx = ps.ctx();
  ClearMessageLine(ctx);
  ShowMessage(ctx, "IMPRIMIENDO " + PageMessage(page));
  if (!ps.BeginPrinting()) return;
  const std::string pages = page == '0' ? Pages(s) : std::string(1, page);
  for (size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) ps.PageSeparator();
    // Every page of a "0" run is headed "PAGINA " and its code.
    ps.Heading(NombreVis(ctx) + "  " +
               (page == '0' ? std::string("PAGINA ") + pages[i] : PageMessage(page)));
    DrawPage(ps, pages[i]);
  }
  ps.EndPrinting();
}

}  // namespace

void VISUACUE(RunContext& ctx) {
  PrintSession ps(ctx);
  ps.SetScreenMode();
  ps.M_CTAS = true;
  ctx.g.MDEPODIGI = " ";
  for (;;) {
    ViewerState s;
    s.has_report = !SectionTexts(ctx, "IG").empty();
    s.has_certificate = !SectionTexts(ctx, "CJ").empty();
    DrawMenu(ps, s);
    const std::string choices = Pages(s) + "ST" + (ps.printing() ? "0" : "");
    const char page = AskPage(ps, choices)[0];
    if (page == '-') break;
    if (page == '+') {
      ps.printing() ? ps.SetScreenMode() : ps.SetPrinterMode();
      continue;
    }
    if (page == 'S' || page == 'T') {
      ctx.g.MDEPODIGI = page == 'S' ? "1" : "2";
      DEPOSDIG(ctx);
      break;
    }
    if (page == 'C' || page == '0') AskPresentation(ps);
    if (ps.printing() && !ps.WaitUntilPrinterReady()) continue;
    ps.printing() ? Print(ps, page, s) : Show(ps, page);
  }
  ctx.mem.MMEMLASER = "-";
}

}  // namespace talvera
