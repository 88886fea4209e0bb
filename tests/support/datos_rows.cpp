/*
 * Reads a company's section rows back from SOCDATOS through a read-only table of its own. It
 * matches EMPRESA and APARTADO and copies the 70 numeric fields of each matching row into a
 * DatosRow.
 */
#include "support/datos_rows.h"

#include <gtest/gtest.h>

#include "platform/dbf_table.h"
#include "store/table_structures.h"

namespace talvera::testing {

std::vector<DatosRow> DatosRows(const Installation& inst, int company, std::string_view code) {
  std::vector<DatosRow> rows;
  DbfTable table;
  const Status opened = table.Open(inst.File(SocdatosTable().file), DbfOpenMode::kReadOnly);
  EXPECT_TRUE(opened.ok()) << opened.ToString();
  // A failed open is recorded as a test failure and yields no rows.
  if (!opened.ok()) return rows;
  const Status s = table.Scan([&](uint32_t, const DbfRecordView& row) {
    // APARTADO is compared as stored text, so the code must carry its padding, as in "B ".
    if (static_cast<int>(row.Number("EMPRESA")) != company || row.Text("APARTADO") != code) {
      return true;
    }
    DatosRow out;
    for (int n = 1; n <= 70; ++n)
      out.values[static_cast<size_t>(n - 1)] = row.Number(DatosValueField(n));
    rows.push_back(out);
    return true;
  });
  EXPECT_TRUE(s.ok()) << s.ToString();
  EXPECT_TRUE(table.Close().ok());
  return rows;
}

}  // namespace talvera::testing
