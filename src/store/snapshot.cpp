#include "store/snapshot.h"

#include <string>

#include "platform/number_text.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/deleted_rows.h"
#include "store/sections.h"
#include "store/store.h"
#include "store/table_structures.h"

namespace talvera {
namespace {

// Calls `row(code)` for each row of the company in `area`, in index order
// (sections by code, the rows of a section in the order they were
// appended).  Deleted rows are passed over.
template <typename F>
void ForEachRowOf(RunContext& ctx, Area area, int company, F row) {
  DbfTable& t = ctx.db.table(area);
  bool found = false;
  Must(ctx, [&] { return t.Seek(Str(company, 3), &found); });
  while (found && !t.Eof() && t.Number("EMPRESA") == company) {
    row(std::string(t.Text("APARTADO")));
    Must(ctx, [&] { return t.Skip(1); });
  }
}

}  // namespace

CompanySnapshot LoadCompanySnapshot(RunContext& ctx, int company) {
  CompanySnapshot s;
  s.company = company;
  s.declaration = ctx.decl;
  s.today = ctx.g.MFECHA;
  DeletedRowsScope hidden(ctx, false);
  ForEachRowOf(ctx, Area::kDatos, company, [&](const std::string& code) {
    SectionValues values;
    for (int n = 1; n <= SectionValues::kSize; ++n) {
      values[n] = Round(ctx.db.DATOS.Number(DatosValueField(n)), 2);
    }
    s.numeric[code].push_back(values);
  });
  ForEachRowOf(ctx, Area::kCarac, company, [&](const std::string& code) {
    s.text[code].push_back(std::string(ctx.db.CARAC.Text("TEXTO")));
  });
  if (LocateCompany(ctx, company)) {
    const DbfTable& t = ctx.db.EMPRE;
    for (int f = 1; f <= t.FieldCount(); ++f) {
      const DbfField& field = t.field(f);
      if (field.type == 'D') {
        s.dates[field.name] = t.DateValue(f);
      } else {
        s.fields[field.name] = std::string(t.Text(field.name));
      }
    }
  }
  return s;
}

}  // namespace talvera
