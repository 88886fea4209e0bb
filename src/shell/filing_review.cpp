#include "shell/filing_review.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/cp850_literal.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/windows.h"
#include "shell/db.h"

namespace talvera {
namespace {

constexpr int kHeaderRow = 5;
constexpr int kFirstRow = 6;
constexpr int kPerPage = 8;  // two rows each, rows 6-21
constexpr int kWhatCol = 2;
constexpr int kWhereCol = 6;
constexpr int kAnswerCol = 19;
constexpr std::string_view kQuestion = "¿ REVISADO ?  [ ]  [+] Continuar / [-] Volver"_cp850;
constexpr std::string_view kMore = " / [Intro] Más"_cp850;

std::string_view Title(CheckFor moment) {
  switch (moment) {
    case CheckFor::kFinishing:
      return " REVISION ANTES DE ACABAR LA DECLARACION ";
    case CheckFor::kFilingFile:
      return " REVISION ANTES DEL FICHERO PARA INTERNET ";
    case CheckFor::kDeposit:
      return " REVISION ANTES DEL DEPOSITO DIGITAL ";
  }
  return {};
}

void DrawPage(RunContext& ctx, CheckFor moment, const std::vector<Finding>& findings, int page,
              int pages) {
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78, Title(moment));
  const size_t count = findings.size();
  ctx.con.Say(kHeaderRow, kWhatCol,
              "Falta o no cuadra (" + std::to_string(count) + (count == 1 ? " aviso)" : " avisos)") +
                  ", y dónde se arregla :"_cp850);
  if (pages > 1) {
    ctx.con.Say(kHeaderRow, 66, "Hoja " + std::to_string(page + 1) + " de " + std::to_string(pages));
  }
  int row = kFirstRow;
  const size_t first = static_cast<size_t>(page * kPerPage);
  for (size_t i = first; i < std::min(count, first + kPerPage); ++i) {
    ctx.con.Say(row, kWhatCol, "\xAF " + findings[i].what);  // "» "
    ctx.con.SetColour(Scheme::kTitle);
    ctx.con.Say(row + 1, kWhereCol, findings[i].where);
    ctx.con.SetColour(Scheme::kNormal);
    row += 2;
  }
}

}  // namespace

bool ShowFindings(RunContext& ctx, CheckFor moment, const std::vector<Finding>& findings) {
  const ScreenRegion before = ctx.con.screen().SaveAll();
  const int pages = static_cast<int>((findings.size() + kPerPage - 1) / kPerPage);
  std::string answer;
  for (int page = 0;; page = (page + 1) % pages) {
    DrawPage(ctx, moment, findings, page, pages);
    const bool more = page + 1 < pages;
    answer = AskOneChar(ctx, std::string(kQuestion) + (more ? std::string(kMore) : std::string()),
                        kAnswerCol, more ? " +-" : "+-");
    if (answer != " ") break;
  }
  ctx.con.screen().Restore(before);
  return answer == "+";
}

bool ReviewBeforeFiling(RunContext& ctx, CheckFor moment) {
  const int company = ctx.g.MNUMERO;
  CheckFacts facts;
  facts.fiscal_year = ctx.g.MSOCPERINI.year();
  if (moment == CheckFor::kDeposit) {
    facts.deposit_file_present = DosFileExists(ctx, DepositFileName(company), nullptr);
  }
  const std::vector<Finding> findings =
      CheckDeclaration(LoadCompanySnapshot(ctx, company), moment, facts);
  return findings.empty() || ShowFindings(ctx, moment, findings);
}

}  // namespace talvera
