#include "accounts/accounts_data.h"

#include "shell/run_context.h"
#include "shell/db.h"
#include "store/deleted_rows.h"
#include "store/sections.h"
#include "store/store.h"

namespace talvera {

CompanyRecord ReadCompanyRecord(RunContext& ctx) {
  CompanyRecord r;
  if (!LocateCompany(Db(ctx))) return r;
  const DbfTable& t = ctx.db.EMPRE;
  auto text = [&](std::string_view name) { return std::string(t.Text(name)); };
  r.NIF = text("NIF");
  r.NOMBRE = text("NOMBRE");
  r.CODIGVIA = text("CODIGVIA");
  r.NOMBRVIA = text("NOMBRVIA");
  r.NUMERVIA = text("NUMERVIA");
  r.ESCALVIA = text("ESCALVIA");
  r.PISOVIA = text("PISOVIA");
  r.PUERTVIA = text("PUERTVIA");
  r.MUNIC = text("MUNIC");
  r.CODIGPOS = text("CODIGPOS");
  r.PROVI = text("PROVI");
  r.TELEFONO = text("TELEFONO");
  r.CNAE = text("CNAE");
  r.TOMO = text("TOMO");
  r.FOLIO = text("FOLIO");
  r.HOJA = text("HOJA");
  r.PERINI = t.DateValue("PERINI");
  r.PERFIN = t.DateValue("PERFIN");
  return r;
}

std::vector<std::string> SectionTexts(RunContext& ctx, std::string_view code) {
  return LiveTextRows(Db(ctx), code);
}

bool LoadMemoria(RunContext& ctx, std::string_view code, MemoriaValues& AMEMO1,
                 MemoriaValues& AMEMO2) {
  return LoadNumericSection(Db(ctx), code, {{Values(AMEMO1)}, {Values(AMEMO2)}});
}

std::string CompanyDigits(int number) {
  std::string digits = std::to_string(number);
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

}  // namespace talvera
