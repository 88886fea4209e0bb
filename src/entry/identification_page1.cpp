// Identification page 1 (F_DATOS1): the company's own row in SOCEMPRE and,
// for a new company, the allocation of its number.
#include <string>
#include <string_view>
#include <vector>

#include "entry/identification.h"
#include "entry/renta.h"
#include "model/proration.h"
#include "platform/cp850_literal.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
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
// when there is none.  A NUMERO that is no company number is damage of
// SOCEMPRE, reported as such (StoreFailure).
int HighestCompanyNumber(RunContext& ctx) {
  DeletedRowsScope hidden(ctx.db, false);
  DbfTable& t = ctx.db.EMPRE;
  Must(ctx, [&] { return t.GoBottom(); });
  if (t.Eof()) return 0;
  int number = 0;
  if (!StoredInt(t.Number("NUMERO"), &number) || number < 0) {
    throw StoreFailure{Status::Corruption(
        t.path(), "record " + std::to_string(t.RecNo()) + ": NUMERO " +
                      std::string(Trim(t.Text("NUMERO"))) + " is no company number")};
  }
  return number;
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

// The company line on row 1 and the globals of the row just saved.
void ShowNewRow(RunContext& ctx, const CompanyData& row) {
  ctx.g.MNOMBRE = row.MNOMBRE;
  ctx.g.MPERINI = row.MPERINI;
  ctx.g.MPERFIN = row.MPERFIN;
  ShowCompanyLine(ctx);
}

// The whole row of a new company: every field of page 1, and CARACTER "R "
// (reserved for this workstation).
std::vector<DbfAssign> CompanyRow(int number, const CompanyData& row) {
  std::vector<DbfAssign> values = {{"NUMERO", number}, {"CARACTER", kReservedMark}};
  for (const TextColumn& c : kTextColumns) values.push_back({c.field, row.*c.var});
  values.push_back({"PERINI", row.MPERINI});
  values.push_back({"PERFIN", row.MPERFIN});
  return values;
}

// Appends the new company's row whole, in one append: nobody ever sees it
// numbered without its name, and a workstation killed meanwhile leaves
// either no row or the whole one.  The row stays locked and the company
// claimed, as the reservation of a company opened at the prompt is, until
// the declaration menu is left.
void AppendCompany(RunContext& ctx, int number, const CompanyData& row) {
  DbfTable& t = ctx.db.EMPRE;
  const std::vector<DbfAssign> values = CompanyRow(number, row);
  for (const DbfAssign& v : values) {
    if (!t.CheckValue(v.field, v.value).ok()) {
      throw RefusedValue{std::string(BaseName(t.path())), "", 0, 0, std::string(v.field), 0};
    }
  }
  Must(ctx, [&] { return t.AddRec(0, values); });
  ctx.g.MNUMERO = number;
  ctx.g.MREGISLIS = t.RecNo();
  Must(ctx, [&] { return t.GoTo(t.RecNo()); });  // written now
  ClaimCompany(Db(ctx, number));
}

// Step 5 of the page for a new company: asks for the number until one is
// allocated and the row appended (true) or the user leaves with "-" (false,
// no row created).  The allocation lock is held only while the number is
// tested and the row appended, never while a message or window waits.
bool AllocateNumber(RunContext& ctx, const CompanyData& row) {
  std::string_view message;
  for (;;) {
    const int asked = AskNumber(ctx, message);
    if (asked == -1) {
      ctx.con.Clear(1, 1, 1, 78);
      return false;
    }
    ctx.con.Clear(1, 21, 1, 78);
    message = {};
    bool allocated = false;
    const bool done = SaveAsUnit(ctx, [&] {
      LockAllocation(Db(ctx));
      int number = asked;
      if (asked == kNewCompanyNumber) {
        number = HighestCompanyNumber(ctx) + 1;
        if (number >= kNewCompanyNumber) message = kNumberTooHigh;
      } else if (LocateCompany(Db(ctx, asked))) {
        message = kNumberExists;
      }
      if (message.empty()) {
        AppendCompany(ctx, number, row);
        allocated = true;
      }
      UnlockAllocation(Db(ctx));
    });
    if (!done) {
      ctx.g.MNUMERO = kNewCompanyNumber;
      continue;
    }
    if (!allocated) {
      SoundWarning(ctx);
      continue;
    }
    ctx.decl = EmptyDeclaration();
    return true;
  }
}

// ---- Saving ------------------------------------------------------------------------

// Step 7: the page's fields into the company row, the state fields blanked.
// False when it could not be saved (nothing was written).
bool SaveCompany(RunContext& ctx, const CompanyData& row) {
  const bool saved = SaveAsUnit(ctx, [&] {
    DbfTable& t = ctx.db.EMPRE;
    for (const TextColumn& c : kTextColumns) {
      if (!t.CheckValue(c.field, row.*c.var).ok()) {
        throw RefusedValue{std::string(BaseName(t.path())), "", 0, 0, c.field, 0};
      }
    }
    Must(ctx, [&] { return t.GoTo(static_cast<uint32_t>(ctx.g.MREGISLIS)); });
    const Db db(ctx);
    UpdateCompanyRow(db, [&](DbfTable& row_table) {
      for (const TextColumn& c : kTextColumns) {
        Must(ctx, [&] { return row_table.SetField(c.field, row.*c.var); });
      }
      Must(ctx, [&] { return row_table.SetField("PERINI", row.MPERINI); });
      Must(ctx, [&] { return row_table.SetField("PERFIN", row.MPERFIN); });
      PutStateFields(db, kAllStateFields, "  ");
    });
    FlushIfWanted(db);
  });
  if (saved) ShowNewRow(ctx, row);
  return saved;
}

}  // namespace

bool F_DATOS1(RunContext& ctx) {
  ctx.g.MOPCION = " ";
  const bool is_new = ctx.g.MNUMERO == kNewCompanyNumber;
  CompanyData row = is_new ? BlankCompany(ctx) : ReadCompany(ctx);
  for (;;) {
    const PageResult result = RunEntryPage(ctx, Page1(row, is_new));
    UnbindPageKeys(ctx);
    if (!PageAccepted(result)) return false;
    if (is_new) {
      // The row is appended whole with the number.
      if (!AllocateNumber(ctx, row)) return false;
      FlushIfWanted(Db(ctx));
      ShowNewRow(ctx, row);
      return true;
    }
    if (result == PageResult::kAcceptedShown) return true;
    // A save that could not be made puts the user back in the page.
    if (SaveCompany(ctx, row)) return true;
  }
}

}  // namespace talvera
