// Company rows written and read directly in an installation's SOCEMPRE, and
// a driver pointed at an installation, for tests that run the program's own
// start-up (which opens the tables itself) on an Installation.
//
//   Installation inst;
//   AddCompanies(inst, {{5, "ABACO SA"}, {7, "BETA SL", "L "}});
//   Driver d;
//   UseInstallation(d, inst);
//   d.Type("x");
//   ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kReturned);
#ifndef TALVERA_TESTS_SUPPORT_COMPANY_ROWS_H_
#define TALVERA_TESTS_SUPPORT_COMPANY_ROWS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "support/installation.h"

namespace talvera::testing {

// One row of SOCEMPRE written by a test.
struct TestCompany {
  int number = 0;
  std::string name;
  std::string estado = "  ";
  std::string cuenta = "  ";
  std::string memoria = "  ";
  std::string caracter = "  ";
  Date perini = Date::FromYmd(2016, 1, 1);
  Date perfin = Date::FromYmd(2016, 12, 31);
};

// Makes the driver's run context a workstation of the installation (its
// tables are not opened: start-up does that).
void UseInstallation(Driver& d, const Installation& inst);

// Appends the company rows to SOCEMPRE in the order given (the table's
// template is moved into place first when the table is not there yet).
void AddCompanies(const Installation& inst, const std::vector<TestCompany>& companies);

// A field of a company's row as it is in the file now ("?" when there is no
// such company).
std::string CompanyField(const Installation& inst, int number, std::string_view field);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_COMPANY_ROWS_H_
