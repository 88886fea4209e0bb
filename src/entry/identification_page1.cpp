// Identification page 1 (F_DATOS1): the company's own row in SOCEMPRE and,
// for a new company, the allocation of its number.
#include <string>
#include <string_view>
#include <vector>

#include "entry/identification.h"
#include "entry/renta.h"
#include "model/proration.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "shell/db.h"
#include "shell/entry_protocol.h"
#include "shell/failure.h"
#include "shell/get_engine.h"
#include "shell/key_handlers.h"
#include "shell/nif.h"
#include "shell/page_text.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/datosini.h"
#include "store/deleted_rows.h"
#include "store/locks.h"
#include "store/sections.h"
#include "store/store.h"

namespace talvera {
namespace {

// The fields of the company row that page 1 edits, named as the program's
// globals (MDECLANIF is the field NIF).
struct CompanyData {
  std::string MDELEG, MADMIN, MCODIGADM, MPERIODO, MCNAE, MDECLANIF, MNOMBRE;
  std::string MCODIGVIA, MNOMBRVIA, MNUMERVIA, MESCALVIA, MPISOVIA, MPUERTVIA, MTELEFONO;
  std::string MMUNIC, MPROVI, MCODIGPOS, MTOMO, MFOLIO, MHOJA;
  Date MPERINI, MPERFIN;
};

// A text field of the row: its variable, its column in SOCEMPRE and width.
struct TextColumn {
  std::string CompanyData::*var;
  const char* field;
  int width;
};

const TextColumn kTextColumns[] = {
    {&CompanyData::MNOMBRE, "NOMBRE", 35},     {&CompanyData::MDECLANIF, "NIF", 10},
    {&CompanyData::MDELEG, "DELEG", 20},       {&CompanyData::MADMIN, "ADMIN", 20},
    {&CompanyData::MCODIGADM, "CODIGADM", 5},  {&CompanyData::MPERIODO, "PERIODO", 1},
    {&CompanyData::MCNAE, "CNAE", 4},          {&CompanyData::MCODIGVIA, "CODIGVIA", 2},
    {&CompanyData::MNOMBRVIA, "NOMBRVIA", 30}, {&CompanyData::MNUMERVIA, "NUMERVIA", 3},
    {&CompanyData::MESCALVIA, "ESCALVIA", 2},  {&CompanyData::MPISOVIA, "PISOVIA", 2},
    {&CompanyData::MPUERTVIA, "PUERTVIA", 2},  {&CompanyData::MTELEFONO, "TELEFONO", 10},
    {&CompanyData::MCODIGPOS, "CODIGPOS", 5},  {&CompanyData::MMUNIC, "MUNIC", 25},
    {&CompanyData::MPROVI, "PROVI", 20},       {&CompanyData::MTOMO, "TOMO", 6},
    {&CompanyData::MFOLIO, "FOLIO", 6},        {&CompanyData::MHOJA, "HOJA", 8},
};

// A field of forms 1, 4, 5 and 6: position, variable, mask and help.
struct PlainField {
  int row, col;
  std::string CompanyData::*var;
  const char* mask;
  const char* help;  // null: none (the line is only cleared)
};

const std::vector<PlainField> kForm1 = {
    {6, 24, &CompanyData::MDELEG, "!!!!!!!!!!!!!!!!!!!!", nullptr},
    {7, 24, &CompanyData::MADMIN, "!!!!!!!!!!!!!!!!!!!!", nullptr},
    {8, 24, &CompanyData::MCODIGADM, "99999", nullptr},
};
const std::vector<PlainField> kForm4 = {
    {15, 2, &CompanyData::MCODIGVIA, "!!", "Código Vía"_cp850},
    {15, 9, &CompanyData::MNOMBRVIA, "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", "Nombre Vía"_cp850},
    {15, 40, &CompanyData::MNUMERVIA, "!!!", "Número Casa"_cp850},
    {15, 48, &CompanyData::MESCALVIA, "!!", "Escalera"},
    {15, 54, &CompanyData::MPISOVIA, "!!", "Piso"},
    {15, 60, &CompanyData::MPUERTVIA, "!!", "Puerta"},
    {15, 67, &CompanyData::MTELEFONO, "!!!!!!!!!!", "Teléfono"_cp850},
};
const std::vector<PlainField> kForm5 = {
    {18, 2, &CompanyData::MMUNIC, "!!!!!!!!!!!!!!!!!!!!!!!!!", "Municipio"},
    {18, 29, &CompanyData::MPROVI, "!!!!!!!!!!!!!!!!!!!!", "Provincia"},
    {18, 51, &CompanyData::MCODIGPOS, "99999", "Código Postal"_cp850},
};
const std::vector<PlainField> kForm6 = {
    {21, 37, &CompanyData::MTOMO, "!!!!!!", "Tomo"},
    {21, 45, &CompanyData::MFOLIO, "!!!!!!", "Folio"},
    {21, 53, &CompanyData::MHOJA, "!!!!!!!!", "Hoja"},
};

constexpr auto& kPeriodHelp = "1 : Año Natural / 2: No Natural / 3: <12 meses"_cp850;
// "Dato obligatorio . Cálculo Automático del N.I.F." (after "Dato obligatorio")
constexpr auto& kNifHelp = " . Cálculo Automático del N.I.F."_cp850;

constexpr std::string_view kNumberPrompt = "Alta Número      (-) Salir / (+) Correlativo"_cp850;
// "  ¡ YA EXISTE ESTE NUMERO !", "  ¡ NUMERO DEMASIADO ALTO !"
constexpr std::string_view kNumberExists = "  ¡ YA EXISTE ESTE NUMERO !"_cp850;
constexpr std::string_view kNumberTooHigh = "  ¡ NUMERO DEMASIADO ALTO !"_cp850;
constexpr char kReservedMark[] = "R ";

CompanyData BlankCompany(RunContext& ctx) {
  CompanyData row;
  for (const TextColumn& c : kTextColumns) row.*c.var = std::string(c.width, ' ');
  row.MPERINI = ctx.g.MSOCPERINI;
  row.MPERFIN = ctx.g.MSOCPERFIN;
  row.MPERIODO = "1";
  return row;
}

// The open company's row (MREGISLIS).
CompanyData ReadCompany(RunContext& ctx) {
  DbfTable& t = ctx.db.EMPRE;
  Must(ctx, [&] { return t.GoTo(static_cast<uint32_t>(ctx.g.MREGISLIS)); });
  CompanyData row;
  for (const TextColumn& c : kTextColumns) row.*c.var = std::string(t.Text(c.field));
  row.MPERINI = t.DateValue("PERINI");
  row.MPERFIN = t.DateValue("PERFIN");
  return row;
}

void AddPlainFields(RunContext& ctx, CompanyData& row, const std::vector<PlainField>& fields) {
  for (const PlainField& f : fields) {
    F_GET(ctx, f.row, f.col, FieldRef(row.*f.var), f.mask,
          WhenHelp(f.help != nullptr ? 1 : 0, f.help != nullptr ? f.help : ""));
  }
}

void AddPeriodForm(RunContext& ctx, CompanyData& row) {
  F_GET(ctx, 6, 69, FieldRef(row.MPERINI, "MPERINI"), {}, WhenHelp(0, ""),
        [&row](RunContext& c) { return row.MPERINI.year() == c.g.MSOCPERINI.year(); });
  F_GET(ctx, 7, 69, FieldRef(row.MPERFIN, "MPERFIN"), {}, WhenHelp(0, ""), [&row](RunContext&) {
    return PeriodEndHolds(row.MPERINI, row.MPERFIN);
  });
  F_GET(ctx, 8, 72, FieldRef(row.MPERIODO, "MPERIODO"), "#", WhenHelp(1, kPeriodHelp),
        [&row](RunContext& c) { return F_MENU(c, row.MPERIODO, "123"); });
  F_GET(ctx, 9, 69, FieldRef(row.MCNAE, "MCNAE"), "!!!!", WhenHelp(0, ""));
}

// PgDn and PgUp while the declarant form is edited: with the NIF still
// blank they only sound the warning, so the mandatory fields cannot be
// skipped; otherwise they end the form once the field being left is valid.
void GuardedPageKey(RunContext& ctx, const CompanyData& row) {
  if (IsBlank(row.MDECLANIF)) {
    SoundWarning(ctx);
    return;
  }
  if (!ActiveFieldValid(ctx)) return;
  EndForm(ctx);
}

void BindPageKeys(RunContext& ctx, const CompanyData& row) {
  for (Key key : {kPgDn, kPgUp}) {
    ctx.con.Bind(key, [&row](RunContext& c) { GuardedPageKey(c, row); });
  }
}

void UnbindPageKeys(RunContext& ctx) {
  ctx.con.Unbind(kPgDn);
  ctx.con.Unbind(kPgUp);
}

void AddDeclarantForm(RunContext& ctx, CompanyData& row) {
  BindPageKeys(ctx, row);
  F_GET(ctx, 12, 2, FieldRef(row.MDECLANIF, "MDECLANIF"), "!!!!!!!!!!", WhenHelp(3, kNifHelp),
        [&row](RunContext& c) { return !IsBlank(row.MDECLANIF) && F_NIF(c, row.MDECLANIF); });
  F_GET(ctx, 12, 13, FieldRef(row.MNOMBRE, "MNOMBRE"), std::string(35, '!'), WhenHelp(3, ""),
        [&row](RunContext&) { return !IsBlank(row.MNOMBRE); });
}

EntryPage Page1(CompanyData& row, bool is_new) {
  EntryPage page;
  page.draw = [](RunContext& c) { F_TITULO(c, "I "); };
  page.forms = {
      [&row](RunContext& c) { AddPlainFields(c, row, kForm1); },
      [&row](RunContext& c) { AddPeriodForm(c, row); },
      [&row](RunContext& c) { AddDeclarantForm(c, row); },
      [&row](RunContext& c) {
        UnbindPageKeys(c);
        AddPlainFields(c, row, kForm4);
      },
      [&row](RunContext& c) { AddPlainFields(c, row, kForm5); },
      [&row](RunContext& c) { AddPlainFields(c, row, kForm6); },
  };
  page.edit_at_once = is_new;
  return page;
}

// ---- The number of a new company ------------------------------------------------

// The highest company number in use (deleted rows are no companies), 0
// when there is none.
int HighestCompanyNumber(RunContext& ctx) {
  DeletedRowsScope hidden(ctx.db, false);
  DbfTable& t = ctx.db.EMPRE;
  Must(ctx, [&] { return t.GoBottom(); });
  return t.Eof() ? 0 : static_cast<int>(t.Number("NUMERO"));
}

// The number typed at "Alta Número", or what "+" (999) and "-" (-1) give.
int AskNumber(RunContext& ctx, std::string_view message) {
  for (Key key : {Key{'+'}, Key{'-'}}) ctx.con.Bind(key, F_SETMENU);
  SoundWarning(ctx);
  ClearMessageLine(ctx);
  ShowMessage(ctx, std::string(kNumberPrompt) + std::string(message));
  F_GET(ctx, kMessageRow, 17, FieldRef(ctx.g.MNUMERO, "MNUMERO"), "999", {},
        [](RunContext& c) { return c.g.MNUMERO > 0 && c.g.MNUMERO < kNewCompanyNumber; });
  READ(ctx);
  for (Key key : {Key{'+'}, Key{'-'}}) ctx.con.Unbind(key);
  return ctx.g.MNUMERO;
}

// Appends the new company's row, already reserved for this workstation:
// NUMERO and CARACTER "R " in the same append, so nobody sees it otherwise.
void AppendCompany(RunContext& ctx, int number) {
  DbfTable& t = ctx.db.EMPRE;
  Must(ctx, [&] { return t.AddRec(0, {{"NUMERO", number}, {"CARACTER", kReservedMark}}); });
  ctx.g.MNUMERO = number;
  ctx.g.MREGISLIS = t.RecNo();
  // Written now; the row stays locked and the company claimed, as the
  // reservation of a company opened at the prompt is, until the
  // declaration menu is left.
  Must(ctx, [&] { return t.GoTo(t.RecNo()); });
  ClaimCompany(Db(ctx, number));
}

// Step 5 of the page for a new company: asks for the number until one is
// allocated (true) or the user leaves with "-" (false, no row created).
bool AllocateNumber(RunContext& ctx) {
  std::string_view message;
  for (;;) {
    const int asked = AskNumber(ctx, message);
    if (asked == -1) {
      ctx.con.Clear(1, 1, 1, 78);
      return false;
    }
    ctx.con.Clear(1, 21, 1, 78);
    LockAllocation(Db(ctx));
    int number = asked;
    message = {};
    if (asked == kNewCompanyNumber) {
      number = HighestCompanyNumber(ctx) + 1;
      if (number >= kNewCompanyNumber) message = kNumberTooHigh;
    } else if (LocateCompany(Db(ctx, asked))) {
      message = kNumberExists;
    }
    if (!message.empty()) {
      SoundWarning(ctx);
      UnlockAllocation(Db(ctx));
      continue;
    }
    AppendCompany(ctx, number);
    UnlockAllocation(Db(ctx));
    ctx.decl = EmptyDeclaration();
    return true;
  }
}

// ---- Saving ------------------------------------------------------------------------

// Step 7: the page's fields into the company row, the state fields blanked.
void SaveCompany(RunContext& ctx, const CompanyData& row) {
  Must(ctx, [&] { return ctx.db.EMPRE.GoTo(static_cast<uint32_t>(ctx.g.MREGISLIS)); });
  const Db db(ctx);
  UpdateCompanyRow(db, [&](DbfTable& t) {
    for (const TextColumn& c : kTextColumns) {
      Must(ctx, [&] { return t.SetField(c.field, row.*c.var); });
    }
    Must(ctx, [&] { return t.SetField("PERINI", row.MPERINI); });
    Must(ctx, [&] { return t.SetField("PERFIN", row.MPERFIN); });
    PutStateFields(db, kAllStateFields, "  ");
  });
  ctx.g.MNOMBRE = row.MNOMBRE;
  ctx.g.MPERINI = row.MPERINI;
  ctx.g.MPERFIN = row.MPERFIN;
  FlushIfWanted(db);
  ShowCompanyLine(ctx);
}

}  // namespace

bool F_DATOS1(RunContext& ctx) {
  ctx.g.MOPCION = " ";
  const bool is_new = ctx.g.MNUMERO == kNewCompanyNumber;
  CompanyData row = is_new ? BlankCompany(ctx) : ReadCompany(ctx);
  const PageResult result = RunEntryPage(ctx, Page1(row, is_new));
  UnbindPageKeys(ctx);
  if (!PageAccepted(result)) return false;
  if (is_new && !AllocateNumber(ctx)) return false;
  if (result == PageResult::kAcceptedShown) return true;
  SaveCompany(ctx, row);
  return true;
}

}  // namespace talvera
