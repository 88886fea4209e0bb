#include "store/snapshot.h"

#include <string>

#include "platform/number_text.h"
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
void ForEachRowOf(const StoreAccess& at, Area area, F row) {
  DbfTable& t = at.tables.table(area);
  bool found = false;
  RunStep(at.on_error, [&] { return t.Seek(Str(at.company, 3), &found); });
  while (found && !t.Eof() && t.Number("EMPRESA") == at.company) {
    row(std::string(t.Text("APARTADO")));
    RunStep(at.on_error, [&] { return t.Skip(1); });
  }
}

}  // namespace

CompanySnapshot LoadCompanySnapshot(const StoreAccess& at, const Declaration& declaration,
                                    Date today) {
  CompanySnapshot s;
  s.company = at.company;
  s.declaration = declaration;
  s.today = today;
  RecoverAbandonedSaves(at);
  DeletedRowsScope hidden(at.tables, false);
  ForEachRowOf(at, Area::kDatos, [&](const std::string& code) {
    SectionValues values;
    for (int n = 1; n <= SectionValues::kSize; ++n) {
      values[n] = Round(at.tables.DATOS.Number(DatosValueField(n)), 2);
    }
    s.numeric[code].push_back(values);
  });
  ForEachRowOf(at, Area::kCarac, [&](const std::string& code) {
    s.text[code].push_back(std::string(at.tables.CARAC.Text("TEXTO")));
  });
  if (LocateCompany(at)) {
    const DbfTable& t = at.tables.EMPRE;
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
