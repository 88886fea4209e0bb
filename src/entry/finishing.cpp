#include "entry/finishing.h"

#include <string_view>
#include <vector>

#include "entry/renta.h"
#include "model/balance.h"
#include "model/snapshot.h"
#include "model/text_rows.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/text_forms.h"
#include "shell/code_tables.h"
#include "shell/db.h"
#include "shell/entry_protocol.h"
#include "shell/filing_review.h"
#include "shell/get_engine.h"
#include "shell/page_text.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/sections.h"
#include "store/snapshot.h"

namespace talvera {
namespace {

constexpr std::string_view kMask = "99999,999.99";
constexpr int kColumn = 48;
constexpr int kOtherColumn = 63;

constexpr std::string_view kSettleFirst =
    "¡ CONFIRME LA LIQUIDACION DEL IMPUESTO DE SOCIEDADES ! ... "_cp850;
constexpr std::string_view kFinish = "¿ ACABAR ?    [ ]  [+] Si / [-] No"_cp850;
constexpr std::string_view kPrinted = "¿ IMPRESION ? [ ]  [+] Impresa / [-] Pendiente"_cp850;
constexpr std::string_view kAccountsPrinted =
    "¿ IMPRESION BALANCE/P.y G. ? [ ]  [+] Impresos / [-] Pendientes"_cp850;
constexpr std::string_view kTextsPrinted =
    "¿ IMPRESION MEM./I.G./CER. ? [ ]  [+] Impresos / [-] Pendientes"_cp850;

// The bank screen's texts.
constexpr std::string_view kBankTitle = " 1.6.- ACABAR I.SOCIEDADES : DATOS FINALES ";
constexpr std::string_view kDirectDebit = "En Internet es para Domiciliación"_cp850;
constexpr std::string_view kIban = "Código bancario IBAN  : ES"_cp850;
constexpr std::string_view kCash = "Ingreso en Efectivo   :";
constexpr std::string_view kNrc = "En Internet pago con NRC";
constexpr std::string_view kWaiver = "Renuncia a Devolución :"_cp850;
constexpr std::string_view kComplementary = "Decla. Complementaria :";
constexpr std::string_view kFlagHelp = "[+] Obligatorio si Cta.Banco en blanco";
constexpr std::string_view kReceiptHelp = "Nº de Justificante Anterior"_cp850;
constexpr std::string_view kSaving = "GUARDANDO . . . ";

void Amount(RunContext& ctx, int row, int col, double value) {
  ctx.con.Say(row, col, Transform(value, kMask));
}

// Step 2 of the tax half: the summary over the stored sections.
void DrawTaxSummary(RunContext& ctx, const CompanySnapshot& s) {
  const auto value = [&s](std::string_view code, int n) { return s.Value({code, 1, n}); };
  F_TITULO(ctx, "AC");
  ctx.con.SetColour(Scheme::kTitle);
  const Declaration& d = s.declaration;
  const int regime = d.M_REGTRIBU.empty() ? 0 : d.M_REGTRIBU[0] - '0';
  if (regime >= 0 && regime <= 9) ctx.con.Say(6, 26, A_REGIM[regime + 1]);
  if (d.M_REGTRIBU == "3" && !d.M_TIPOTRAN.empty()) {
    const int type = d.M_TIPOTRAN[0] - '0';
    if (type >= 1 && type <= 5) ctx.con.Say(6, 48, A_TRANS[type]);
  }
  Amount(ctx, 8, kColumn, value("A1", 1));
  Amount(ctx, 9, kColumn, value("L1", 1));
  ctx.con.Say(10, 58, Transform(value("L1", 7), "99"));
  Amount(ctx, 11, kColumn, value("L1", 20));
  Amount(ctx, 12, kColumn, value("L4", 1));
  Amount(ctx, 13, kColumn, value("L4", 25));
  Amount(ctx, 14, kColumn, value("L5", 2));
  Amount(ctx, 16, kColumn, value("L5", 3));
  Amount(ctx, 16, kOtherColumn, value("L5", 4));
  for (int i = 0; i < 3; ++i) {
    Amount(ctx, 17 + i, kColumn, value("L5", 5 + i));
    Amount(ctx, 17 + i, kOtherColumn, value("L5", 8 + i));
  }
  Amount(ctx, 20, kColumn, value("L5", 19));
  Amount(ctx, 20, kOtherColumn, value("L5", 20));
  ctx.con.SetColour(Scheme::kNormal);
}

bool NumericSectionStartingWith(const CompanySnapshot& s, char first) {
  for (const auto& [code, rows] : s.numeric) {
    if (!code.empty() && code[0] == first && !rows.empty()) return true;
  }
  return false;
}

// Step 7: the accounts half's summary, on the block after "AC".
void DrawAccountsSummary(RunContext& ctx, const CompanySnapshot& s) {
  PositionAfterBlocks(ctx, "AC", 1);
  F_TITULO(ctx, "NO");
  ctx.con.SetColour(Scheme::kTitle);
  const Declaration& d = s.declaration;
  Amount(ctx, 6, kColumn, bal::TotalAssets(d.A_ACTI1));
  Amount(ctx, 7, kColumn, bal::TotalAssets(d.A_ACTI2));
  Amount(ctx, 9, kColumn, d.A_PASI1[bal::kResultOfYear]);
  Amount(ctx, 10, kColumn, d.A_PASI2[bal::kResultOfYear]);
  const auto yes_no = [](bool b) { return b ? "SI" : "NO"; };
  ctx.con.Say(12, kColumn, yes_no(NumericSectionStartingWith(s, 'M')));
  ctx.con.Say(13, kColumn, yes_no(s.Present("IG")));
  ctx.con.Say(14, kColumn, yes_no(s.Present("CJ")));
  ctx.con.Say(15, kColumn, yes_no(s.Present("I4")));
  ctx.con.SetColour(Scheme::kNormal);
}

std::string Ask(RunContext& ctx, std::string_view prompt, int answer_col) {
  SoundWarning(ctx);
  return AskOneChar(ctx, prompt, answer_col, "+-");
}

}  // namespace

bool ACABAR(RunContext& ctx) {
  CompanySnapshot s = LoadCompanySnapshot(ctx, ctx.g.MNUMERO);
  const std::string estado = s.Text("ESTADO");
  if (estado != "L " && estado != "- " && estado != "+ ") {
    SoundWarning(ctx);
    MessageAndWait(ctx, kSettleFirst);
    return false;
  }
  // What is missing is read before "¿ ACABAR ?"; "-" goes back unchanged.
  if (!ReviewBeforeFiling(ctx, CheckFor::kFinishing)) return false;
  DrawTaxSummary(ctx, s);
  // The state is written at once after each answer; no lock is held while
  // the next question waits for its key.
  if (Ask(ctx, kFinish, 19) == "-") {
    SetDeclarationState(Db(ctx), kEstado, "  ");
    FlushIfWanted(Db(ctx));
    return false;
  }
  SetDeclarationState(Db(ctx), kEstado, "- ");
  if (Ask(ctx, kPrinted, 19) == "+") SetDeclarationState(Db(ctx), kEstado, "+ ");
  FlushIfWanted(Db(ctx));

  F_PREPABAN(ctx);

  s = LoadCompanySnapshot(ctx, ctx.g.MNUMERO);
  DrawAccountsSummary(ctx, s);
  if (Ask(ctx, kFinish, 19) == "-") {
    SetDeclarationState(Db(ctx), kCuenta | kMemoria, "  ");
    FlushIfWanted(Db(ctx));
    return false;
  }
  SetDeclarationState(Db(ctx), kCuenta | kMemoria, "- ");
  if (Ask(ctx, kAccountsPrinted, 34) == "+") SetDeclarationState(Db(ctx), kCuenta, "+ ");
  if (Ask(ctx, kTextsPrinted, 34) == "+") SetDeclarationState(Db(ctx), kMemoria, "+ ");
  FlushIfWanted(Db(ctx));
  return true;
}

bool F_PREPABAN(RunContext& ctx) {
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78, kBankTitle);
  const CompanySnapshot s = LoadCompanySnapshot(ctx, ctx.g.MNUMERO);
  const double state_result = s.Value({"L5", 1, 19});
  const double other_result = s.Value({"L5", 1, 20});
  const bool complementary = I3Data::Decode(s.TextRows("I3")).Flag(i3::kComplementary) == '+';
  ctx.con.Say(10, 34, kDirectDebit);
  ctx.con.Say(11, 10, kIban);

  BankData bank = BankData::Decode(s.TextRows("BA"));
  // The lines shown below the account, each two rows below the previous.
  struct Line {
    int row;
    int element;
    std::string_view help;
  };
  std::vector<Line> lines;
  int row = 11;
  if (state_result > 0 || other_result > 0) {
    row += 2;
    ctx.con.Say(row, 10, kCash);
    ctx.con.Say(row, 36, kNrc);
    lines.push_back({row, 8, kFlagHelp});
  }
  if (state_result < 0 || other_result < 0) {
    row += 2;
    ctx.con.Say(row, 10, kWaiver);
    lines.push_back({row, 9, kFlagHelp});
  }
  if (complementary) {
    row += 2;
    ctx.con.Say(row, 10, kComplementary);
    lines.push_back({row, 7, kReceiptHelp});
  }

  EntryPage page;
  page.forms = {[&bank, &lines](RunContext& c) {
    F_GET(c, 11, 36, bank.A_BANCO[1], "##", WhenHelp(1, "IBAN"));
    for (int i = 2; i <= 6; ++i) {
      F_GET(c, 11, 39 + 5 * (i - 2), bank.A_BANCO[i], "####", WhenHelp(1, "IBAN"));
    }
    for (const Line& line : lines) {
      std::string& element = bank.A_BANCO[line.element];
      if (line.element == 7) {
        F_GET(c, line.row, 34, element, std::string(13, '#'), WhenHelp(1, std::string(line.help)));
      } else {
        F_GET(c, line.row, 34, element, "#", WhenHelp(1, std::string(line.help)),
              [&element](RunContext& cc) { return F_MENU(cc, element, " +"); });
      }
    }
  }};
  page.accept = [&bank](RunContext& c) {
    ClearMessageLine(c);
    ShowMessage(c, kSaving);
    SaveTextSection(Db(c), "BA", bank.Encode(), 0);
  };
  RunEntryPage(ctx, page);
  return true;
}

}  // namespace talvera
