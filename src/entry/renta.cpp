#include "entry/renta.h"

#include <string>

#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/locks.h"
#include "store/store.h"

namespace talvera {
namespace {

constexpr std::string_view kCompanyPrompt = "¿ EMPRESA ?       (.) Buscar / (-) Salir / "_cp850;
constexpr std::string_view kChooseHint = "ELIJA DECLARACION";
// "(+) Alta  ¡ NO EXISTE !" and " ¡ NO EXISTE !"
constexpr std::string_view kAltaMissing = "(+) Alta  ¡ NO EXISTE !"_cp850;
constexpr std::string_view kMissing = " ¡ NO EXISTE !"_cp850;
// "(+) Alta  ¡ RESERVADA !" and " ¡ EMPRESA RESERVADA !"
constexpr std::string_view kAltaReserved = "(+) Alta  ¡ RESERVADA !"_cp850;
constexpr std::string_view kReserved = " ¡ EMPRESA RESERVADA !"_cp850;
// A company left reserved by a workstation that is no longer running.
constexpr std::string_view kAbandonedPrompt =
    "RESERVADA POR UN PUESTO QUE YA NO ESTA ACTIVO  [ ]  [+] Abrir / [-] Salir";
constexpr int kAbandonedAnswerCol = 52;

// The search window and its list: five rows from row 15, the window's
// message line (row 21) for "¿ CONTINUAR ?"; row 20 is the frame of the
// window's message band, which blanking the list leaves in place.
constexpr int kWinTop = 8, kWinLeft = 35, kWinBottom = 22, kWinRight = 79;
constexpr int kListTop = 15, kListBottom = 19, kListLeft = 36, kListRight = 78;
constexpr int kPerScreen = 5;
constexpr int kNumberCol = 37, kNameCol = 43;
constexpr int kNameWidth = 35;
// "Número Nombre ", "¿ CONTINUAR ? [ ]  [-] Salir", "¡ NO HAY EMPRESAS !"
constexpr std::string_view kListHeader = "Número Nombre "_cp850;
constexpr std::string_view kContinuePrompt = "¿ CONTINUAR ? [ ]  [-] Salir"_cp850;
constexpr std::string_view kNoCompanies = "¡ NO HAY EMPRESAS !"_cp850;
constexpr int kContinueRow = 21, kContinueAnswerCol = 58;

const Key kMenuKeys[] = {'+', '-', '.'};

bool HintShown(const RunContext& ctx) { return ctx.g.MMENSAJE.rfind("(+)", 0) == 0; }

// Steps 1 and 2: the number typed, or what "+", "-" and "." stand for.
void AskCompanyNumber(RunContext& ctx) {
  ctx.con.set_confirm(false);
  for (Key key : kMenuKeys) ctx.con.Bind(key, F_SETMENU);
  SoundWarning(ctx);
  ShowMessage(ctx, std::string(kCompanyPrompt) + ctx.g.MMENSAJE);
  F_GET(ctx, kMessageRow, 17, FieldRef(ctx.g.MNUMERO, "MNUMERO"), "999", {}, [](RunContext& c) {
    if (c.g.MNUMERO > 0 && c.g.MNUMERO < kNewCompanyNumber) return true;
    SoundWarning(c);
    return false;
  });
  READ(ctx);
  for (Key key : kMenuKeys) ctx.con.Unbind(key);
  RestoreConfirm(ctx);
  F_CIERCUAD(ctx);  // the search window, when one is open
  ClearMessageLine(ctx);
}

// Step 8: the reserved company becomes the open one.
void OpenCompany(RunContext& ctx) {
  DbfTable& empre = ctx.db.EMPRE;
  ctx.g.MREGISLIS = empre.RecNo();
  ctx.g.MNOMBRE = std::string(empre.Text("NOMBRE"));
  ctx.g.MPERINI = empre.DateValue("PERINI");
  ctx.g.MPERFIN = empre.DateValue("PERFIN");
  ShowCompanyLine(ctx);
  ctx.g.MMENSAJE.clear();
  F_DATOSINI(ctx, ctx.g.MNUMERO);
}

// A company marked "R " by a workstation that has ended: the user may open
// it ("+"), taking the reservation over.  True when it is now reserved for
// this workstation.
bool TakeOver(RunContext& ctx) {
  const std::string option = ctx.g.MOPCION;  // what F_RENTA returns
  const bool open = AskOneChar(ctx, kAbandonedPrompt, kAbandonedAnswerCol, "+-") == "+";
  ctx.g.MOPCION = option;
  ClearMessageLine(ctx);
  Reservation taken = Reservation::kInUse;
  // A failure on the way never waits with the row locked (SaveAsUnit).
  if (open) SaveAsUnit(ctx, [&] { taken = TakeOverCompany(Db(ctx)); });
  return taken == Reservation::kReserved;
}

// The one-character answer at "¿ CONTINUAR ?": true to go on (blank).
bool AskContinue(RunContext& ctx) {
  SoundWarning(ctx);
  ctx.con.Say(kContinueRow, kNameCol, kContinuePrompt);
  std::string answer = " ";
  ctx.con.set_confirm(false);
  F_GET(ctx, kContinueRow, kContinueAnswerCol, FieldRef(answer), "#", {},
        [&answer](RunContext& c) { return F_MENU(c, answer, " -"); });
  READ(ctx);
  RestoreConfirm(ctx);
  return answer != "-";
}

// Blanks the list from `row` down, the message line of the window included.
void BlankListFrom(RunContext& ctx, int row) {
  if (row <= kListBottom) ctx.con.Clear(row, kListLeft, kListBottom, kListRight);
  ctx.con.Clear(kContinueRow, kListLeft, kContinueRow, kListRight);
}

void ShowNoCompanies(RunContext& ctx) {
  BlankListFrom(ctx, kListTop);
  ctx.con.Say(kListTop, kNameCol, kNoCompanies);
}

// The companies whose names begin with `prefix`, in number order.
struct Match {
  int number;
  std::string name;
};

std::vector<Match> FindCompanies(RunContext& ctx, std::string_view prefix) {
  std::vector<Match> matches;
  DbfTable& empre = ctx.db.EMPRE;
  Must(ctx, [&] { return empre.GoTop(); });
  while (!empre.Eof()) {
    const std::string_view name = empre.Text("NOMBRE");
    // A row whose NUMERO no int holds is no company: passed over.
    int number = 0;
    if (name.substr(0, prefix.size()) == prefix && StoredInt(empre.Number("NUMERO"), &number)) {
      matches.push_back({number, std::string(name)});
    }
    Must(ctx, [&] { return empre.Skip(1); });
  }
  return matches;
}

// Steps 4 to 6: the matches five at a time.
void ListCompanies(RunContext& ctx, const std::vector<Match>& matches) {
  if (matches.empty()) return ShowNoCompanies(ctx);
  int row = kListTop;
  for (size_t i = 0; i < matches.size(); ++i) {
    ctx.con.Say(row, kNumberCol, Transform(matches[i].number, "9999"));
    ctx.con.Say(row, kNameCol, std::string_view(matches[i].name).substr(0, kNameWidth));
    ++row;
    if ((i + 1) % kPerScreen != 0) continue;
    if (!AskContinue(ctx)) return;
    if (i + 1 == matches.size()) return ShowNoCompanies(ctx);
    row = kListTop;
  }
  BlankListFrom(ctx, row);
}

}  // namespace

std::string F_RENTA(RunContext& ctx) {
  Globals& g = ctx.g;
  for (;;) {
    AskCompanyNumber(ctx);
    if (g.MNUMERO == -1) {
      ctx.con.Clear(1, 1, 1, 78);
      g.MNUMERO = 0;
      g.MMENSAJE.clear();
      return "-";
    }
    if (g.MNUMERO == 0) {
      F_LOCA(ctx, "EMPRESAS");
      g.MMENSAJE = HintShown(ctx) ? std::string(kAltaHint) : std::string(kChooseHint);
      continue;
    }
    if (g.MNUMERO == kNewCompanyNumber) return "+";
    const bool hint = HintShown(ctx);
    // A failure on the way never waits with the row locked (SaveAsUnit);
    // given up, the number is taken as not found.
    Reservation reservation = Reservation::kNotFound;
    SaveAsUnit(ctx, [&] { reservation = ReserveCompany(Db(ctx, g.MNUMERO)); });
    switch (reservation) {
      case Reservation::kNotFound:
        g.MMENSAJE = hint ? kAltaMissing : kMissing;
        continue;
      case Reservation::kAbandoned:
        if (TakeOver(ctx)) {
          OpenCompany(ctx);
          return g.MOPCION;
        }
        g.MMENSAJE = hint ? kAltaReserved : kReserved;
        continue;
      case Reservation::kInUse:
        g.MMENSAJE = hint ? kAltaReserved : kReserved;
        continue;
      case Reservation::kReserved:
        OpenCompany(ctx);
        return g.MOPCION;
    }
  }
}

bool F_LOCA(RunContext& ctx, std::string_view /*what*/) {
  F_ABRECUAD(ctx, kWinTop, kWinLeft, kWinBottom, kWinRight, " LOCALIZACION DE EMPRESAS ");
  SoundWarning(ctx);
  ctx.con.Say(11, 43, "PRIMEROS DIGITOS A BUSCAR");
  ctx.con.Say(12, 36, kListHeader);
  std::string text(kNameWidth, ' ');
  ctx.g.M_ULTIMA_T = kNoKey;
  const SavedBindings esc(ctx.con, {kEsc});
  ctx.con.Bind(kEsc, F_SETVALID);
  F_GET(ctx, 13, kNameCol, FieldRef(text), std::string(kNameWidth, '!'));
  READ(ctx);
  esc.Restore(ctx.con);
  if (ctx.g.M_ULTIMA_T == kEsc) {
    F_CIERCUAD(ctx);
    return true;
  }
  ListCompanies(ctx, FindCompanies(ctx, TrimRight(text)));
  ctx.con.Clear(kContinueRow, kListLeft, kContinueRow, kListRight);
  return true;
}

}  // namespace talvera
