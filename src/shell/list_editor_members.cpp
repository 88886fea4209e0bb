// The members of a transparent entity ("T1"): each member's share of the
// base M_BASETRAN follows its percentage; the part of the base left to
// unidentified members is shown on row 19; saving gives the transparency
// shares of residents, non-residents and unidentified members.
#include <vector>

#include "model/special_regime_rules.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"
#include "shell/list_editor_engine.h"
#include "shell/run_context.h"

namespace talvera {
namespace {

constexpr int kShareVar = 4;
constexpr int kPercentageVar = 5;
constexpr int kResidenceVar = 7;
constexpr int kUnidentifiedRow = 19;
constexpr int kShareCol = 57;
constexpr int kPercentageCol = 70;
constexpr std::string_view kUnidentifiedCaption = "SOCIOS NO IDENTIFICADOS";

double Percentage(const ListState& list, int n) {
  return Round(list.Var(kPercentageVar, n).number, 4);
}

// The percentages of the list, each rounded to 4 decimals.
double TotalPercentage(const ListState& list) {
  double total = 0;
  for (int n = 1; n <= list.M_LEN; ++n) total += Percentage(list, n);
  return Round(total, 4);
}

double ShareOf(const RunContext& ctx, double percentage) {
  return t1::Share(ctx.decl.M_BASETRAN, percentage);
}

std::vector<double> Percentages(const ListState& list) {
  std::vector<double> out;
  for (int n = 1; n <= list.M_LEN; ++n) out.push_back(Percentage(list, n));
  return out;
}

double Clamped(double percentage) {
  return percentage < 0 ? 0 : percentage > 100 ? 100 : percentage;
}

}  // namespace

void ComputeShares(RunContext& ctx, ListState& list) {
  for (int n = 1; n <= list.M_LEN; ++n) {
    list.Var(kShareVar, n).number = ShareOf(ctx, Percentage(list, n));
  }
}

void ShowUnidentified(RunContext& ctx, const ListState& list) {
  const double remainder = t1::UnidentifiedPercentage(Percentages(list));
  const double unidentified = t1::UnidentifiedShare(ctx.decl.M_BASETRAN, Percentages(list));
  Console& con = ctx.con;
  const Scheme was = con.colour();
  con.SetColour(Scheme::kTitle);
  con.Say(kUnidentifiedRow, 24, kUnidentifiedCaption);
  con.Say(kUnidentifiedRow, kShareCol, ShownText(list.spec.field(kShareVar), {{}, unidentified}));
  con.Say(kUnidentifiedRow, kPercentageCol, Transform(remainder, "999.9999"));
  con.SetColour(was);
}

bool F_VALTRAN1(RunContext& ctx, ListState& list, int row) {
  const double percentage = Percentage(list, list.M_NUM);
  if (percentage < 0 || percentage > 100 || TotalPercentage(list) > 100) {
    SoundWarning(ctx);
    return false;
  }
  ListValue& share = list.Var(kShareVar, list.M_NUM);
  share.number = ShareOf(ctx, percentage);
  ctx.con.Say(row, kShareCol, ShownText(list.spec.field(kShareVar), share));
  ShowUnidentified(ctx, list);
  return true;
}

void SetMemberShares(RunContext& ctx, const ListState& list) {
  double residents = 0;
  double non_residents = 0;
  for (int n = 1; n <= list.M_LEN; ++n) {
    if (list.FirstFieldEmpty(n)) continue;  // not written
    const std::string& residence = list.Var(kResidenceVar, n).text;
    if (residence == "R") residents += Percentage(list, n);
    if (residence == "X") non_residents += Percentage(list, n);
  }
  Declaration& d = ctx.decl;
  d.M_RESITRAN = Clamped(Round(residents, 4));
  d.M_NORETRAN = Clamped(Round(non_residents, 4));
  if (d.M_RESITRAN + d.M_NORETRAN > 100) d.M_NORETRAN = Round(100 - d.M_RESITRAN, 4);
  d.M_NOIDTRAN = Round(100 - d.M_RESITRAN - d.M_NORETRAN, 4);
}

}  // namespace talvera
