// The rows of a numeric section as they are in an installation's SOCDATOS
// file, read with a table of their own: what was really stored, whatever a
// workstation still holds in memory.
//
//   const std::vector<DatosRow> rows = DatosRows(inst, 7, "B ");
//   ASSERT_EQ(rows.size(), 4u);
//   EXPECT_EQ(rows[1].value(10), 1234.5);   // "B " row 2, value 10
#ifndef TALVERA_TESTS_SUPPORT_DATOS_ROWS_H_
#define TALVERA_TESTS_SUPPORT_DATOS_ROWS_H_

#include <array>
#include <string_view>
#include <vector>

#include "support/installation.h"

namespace talvera::testing {

// One SOCDATOS row: its 70 values.
struct DatosRow {
  std::array<double, 70> values{};
  // Value n, 1 to 70.
  double value(int n) const { return values.at(static_cast<size_t>(n - 1)); }
};

// The rows of the company's section `code` that are not marked deleted, in
// record order.
std::vector<DatosRow> DatosRows(const Installation& inst, int company, std::string_view code);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_DATOS_ROWS_H_
