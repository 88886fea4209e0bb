// The certificate of the general meeting (F_CUECERTI): the model chosen in
// a window of the eight models, then one form whose labels and fields
// follow the model.
#include <array>
#include <string>
#include <vector>

#include "accounts/accounts_data.h"
#include "accounts/accounts_entry.h"
#include "accounts/certificate.h"
#include "model/balance.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/text_forms.h"
#include "shell/entry_protocol.h"
#include "shell/get_engine.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

struct Model {
  std::string_view line;     // as the window of models shows it
  std::string_view heading;  // row 5 of the form (code page 850)
};
constexpr std::array<Model, 8> kModels = {{
    {" C1  S.A./S.L.  UNIVERSAL   NO", "Modelo C1 : S.A./S.L. Junta Universal Sin Auditoría"_cp850},
    {" C2  S.A./S.L.  UNIVERSAL   SI", "Modelo C2 : S.A./S.L. Junta Universal Con Auditoría"_cp850},
    {" C3  ANONIMA    CONVOCADA   NO",
     "Modelo C3 : Sociedad Anónima Junta Convocada Sin Auditoría"_cp850},
    {" C4  ANONIMA    CONVOCADA   SI",
     "Modelo C4 : Sociedad Anónima Junta Convocada Con Auditoría"_cp850},
    {" C5  LIMITADA   CONVOCADA   NO",
     "Modelo C5 : Sociedad Limitada Junta Convocada Sin Auditoría"_cp850},
    {" C6  LIMITADA   CONVOCADA   SI",
     "Modelo C6 : Sociedad Limitada Junta Convocada Con Auditoría"_cp850},
    {" C7  UNIPERSONAL            NO",
     "Modelo C7 : Sociedad Unipersonal              Sin Auditoría"_cp850},
    {" C8  UNIPERSONAL            SI",
     "Modelo C8 : Sociedad Unipersonal              Con Auditoría"_cp850},
}};

bool Audited(int model) { return model % 2 == 0; }
bool Convened(int model) { return model >= 3 && model <= 6; }
bool PublicConvened(int model) { return model == 3 || model == 4; }
bool LimitedConvened(int model) { return model == 5 || model == 6; }

const Date kDefaultDate = Date::FromYmd(2017, 6, 30);

// The model window and its question: the model 1..8, or 0 for "-".
int AskModel(RunContext& ctx) {
  F_ABRECUAD(ctx, 7, 38, 22, 79, " TABLA DE MODELOS ");
  ctx.con.Say(11, 40, "TIPO SOCIEDAD   JUNTA       AUDITORIA");
  for (size_t i = 0; i < kModels.size(); ++i) {
    ctx.con.Say(13 + static_cast<int>(i), 40, kModels[i].line);
  }
  const std::string answer = AskOneChar(ctx, "¿ MODELO ? [C ]   [-] Salir"_cp850, 17, "12345678-");
  F_CIERCUAD(ctx);
  return answer == "-" ? 0 : answer[0] - '0';
}

// A percentage field's rule: up to 100.
Condition Percentage(double& value) {
  return [&value](RunContext& c) {
    if (value <= 100) return true;
    SoundWarning(c);
    return false;
  };
}

// The form of model `model` over `c` and the meeting date: its labels
// (drawn by `draw`) and fields (added by `fields`) from row 7, row 6 for
// model 4.
void Form(RunContext& ctx, int model, Certificate& c, Date& meeting, bool draw_only) {
  Console& con = ctx.con;
  int row = model == 4 ? 6 : 7;
  const auto label = [&](std::string_view text) {
    if (draw_only) con.Say(row, 1, text);
  };
  const auto field = [&](int r, int col, FieldRef var, std::string_view mask = {},
                         Condition valid = {}) {
    if (!draw_only) F_GET(ctx, r, col, var, mask, {}, std::move(valid));
  };
  label("La Junta se celebró el          en"_cp850);
  field(row, 24, meeting);
  field(row, 36, c.place, "@!");
  ++row;
  if (PublicConvened(model)) {
    label("Junta Ordinaria convocada mediante anuncios en :");
    ++row;
    label("a) Diario :                 en fecha");
    field(row, 13, c.newspaper, "@!");
    field(row, 38, c.newspaper_date);
    ++row;
    label("b) Boletín Ofic.Rgtro.Merc.     \""_cp850);
    field(row, 38, c.gazette_date);
    ++row;
  }
  if (LimitedConvened(model)) {
    label("Junta Ordinaria convocada mediante :");
    ++row;
    field(row, 5, c.line4, "@!");
    ++row;
  }
  if (PublicConvened(model)) {
    label("La Junta se celebro en  ª convocatoria"_cp850);
    field(row, 24, c.convocation, "9", [&c](RunContext& cc) {
      if (c.convocation == "1" || c.convocation == "2") return true;
      SoundWarning(cc);
      return false;
    });
    ++row;
  }
  if (Convened(model)) {
    label("Con ___ socios presentes = ___% de capital");
    field(row, 5, c.present, "999");
    field(row, 28, c.present_pct, "999", Percentage(c.present_pct));
    ++row;
    label("Con ___ socios represen. = ___% de capital");
    field(row, 5, c.represented, "999");
    field(row, 28, c.represented_pct, "999", Percentage(c.represented_pct));
    ++row;
    label("Acuerdos adoptados por el  ___% de capital concurrente");
    field(row, 28, c.approving_pct, "999", Percentage(c.approving_pct));
    ++row;
  }
  if (Audited(model)) {
    label("Informe de Auditores en hojas de la ___ a la ___");
    field(row, 37, c.audit_from, "999");
    field(row, 46, c.audit_to, "999");
    ++row;
  }
  label("Aplicar el resultado en los siguientes términos :"_cp850);
  ++row;
  field(row++, 5, c.result1, "@!");
  field(row++, 5, c.result2, "@!");
  if (PublicConvened(model)) {
    label("El acta de la Junta fué aprobada :"_cp850);
    ++row;
    field(row++, 5, c.line4, "@!");
    field(row++, 5, c.line5, "@!");
  }
  label("Certificación firmada en fecha :"_cp850);
  field(row, 34, c.certificate_date);
}

}  // namespace

bool F_CUECERTI(RunContext& ctx) {
  const std::vector<std::string> cj = SectionTexts(ctx, "CJ");
  const std::vector<std::string> ce = SectionTexts(ctx, "CE");
  const bool exists = !cj.empty();
  Certificate c;
  Date meeting = kDefaultDate;
  if (exists) {
    c = Certificate::Decode(cj);
  } else {
    c.place = PadRight(ReadCompanyRecord(ctx).MUNIC, cj::kPlace.width);
    c.certificate_date = kDefaultDate;
  }
  if (!ce.empty()) meeting = MeetingDate(ce);

  DrawAccountsScreen(ctx, " 1.6.3.- CERTIFICACION DE JUNTA ");
  const int model = AskModel(ctx);
  if (model == 0) return false;
  const bool model_changed = exists && c.ModelNumber() != model;
  c.model = std::string(1, static_cast<char>('0' + model));

  const ResultLines proposal =
      ProposedResultLines(ctx.decl.A_PASI1[bal::kResultOfYear], c.result1, c.result2);
  c.result1 = proposal.line1;
  c.result2 = proposal.line2;

  EntryPage page;
  page.draw = [&](RunContext& cc) {
    cc.con.Say(5, 1, kModels[static_cast<size_t>(model - 1)].heading);
    Form(cc, model, c, meeting, true);
  };
  page.forms = {[&](RunContext& cc) { Form(cc, model, c, meeting, false); }};
  page.edit_at_once = !exists;
  const PageResult r = RunEntryPage(ctx, page);
  if (!(r == PageResult::kAcceptedEdited || (model_changed && PageAccepted(r)))) return false;

  std::vector<std::string> rows = {c.EncodeRow(), c.result1, c.result2};
  if (LimitedConvened(model)) rows.push_back(c.line4);
  if (PublicConvened(model)) {
    rows.push_back(c.line4);
    rows.push_back(c.line5);
  }
  SaveAccountsTexts(ctx, {{"CE", {MeetingRow(ce, meeting)}}, {"CJ", rows}});
  return true;
}

}  // namespace talvera
