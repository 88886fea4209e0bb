// TestInstallation: a ready installation on a temporary drive, as it is
// delivered (texts table, templates, folders), for tests that run start-up,
// the menus and the company screens, or the real program.
//
//   TestInstallation inst;
//   inst.AddCompanies({{5, "ABACO SA"}, {7, "BETA SL", "L "}});
//   Driver d;
//   inst.Attach(d);
//   d.Type("{Enter}");
//   ASSERT_EQ(d.Run(StartUp), Outcome::kReturned);
#ifndef TALVERA_TESTS_SUPPORT_TEST_INSTALLATION_H_
#define TALVERA_TESTS_SUPPORT_TEST_INSTALLATION_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/date.h"
#include "platform/dos_path.h"
#include "support/temp_dir.h"

namespace talvera::testing {

class Driver;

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

class TestInstallation {
 public:
  // Builds the installation DRIVE/TALV16 from data/soctexto.txt.
  TestInstallation();

  const std::string& drive() const { return drive_.path(); }
  // The installation directory.
  const std::string& dir() const { return dir_; }
  // The host path of a file of the installation directory.
  std::string File(std::string_view name) const { return dir_ + "/" + std::string(name); }
  InstallPaths paths() const { return InstallPaths::At(dir_); }
  // Makes the driver's run context a workstation of this installation.
  void Attach(Driver& d) const;

  // Appends company rows to SOCEMPRE (moving its template into place first
  // when the table is not there yet), in the order given.
  void AddCompanies(const std::vector<TestCompany>& companies) const;
  // A field of a company's row as it is in the file now ("?" when there is
  // no such company).
  std::string CompanyField(int number, std::string_view field) const;
  // Overwrites a character field of a company's row, as another workstation
  // would (under the row's lock).
  void SetCompanyField(int number, std::string_view field, std::string_view value) const;

 private:
  TempDir drive_;
  std::string dir_;
};

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_TEST_INSTALLATION_H_
