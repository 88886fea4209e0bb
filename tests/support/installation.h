// A fresh ready installation for tests, and workstations that have its
// tables open.
//
//   Installation inst;                 // drive/TALV16 built in a temp folder
//   Workstation a(inst), b(inst);      // two workstations on it
//   AddCompany(a.ctx(), 7, "ALFA S.L.");
//   AddDatosRow(a.ctx(), 7, "B ", {{1, 100.5}});
//   a.ctx().g.MNUMERO = 7;
//   F_DATOSINI(a.ctx(), 7);
//
// A Workstation is a Driver (driver.h) whose run context knows the
// installation's paths and has the four tables open , so
// whole menus can be driven on it.  The Add... helpers write rows directly,
// without screens, and throw std::runtime_error when a table fails.
#ifndef TALVERA_TESTS_SUPPORT_INSTALLATION_H_
#define TALVERA_TESTS_SUPPORT_INSTALLATION_H_

#include <map>
#include <string>
#include <string_view>

#include "platform/date.h"
#include "shell/db.h"
#include "support/driver.h"
#include "support/temp_dir.h"

namespace talvera::testing {

// The texts source delivered with the program (data/soctexto.txt).
std::string DeliveredTextsSource();

class Installation {
 public:
  // Builds drive/TALV16 with BuildInstallation in a new temporary folder.
  Installation();

  const std::string& drive_dir() const { return drive_dir_; }
  const std::string& install_dir() const { return install_dir_; }
  // The path of `name` in the installation directory.
  std::string File(std::string_view name) const { return install_dir_ + "/" + std::string(name); }

 private:
  TempDir dir_;
  std::string drive_dir_;
  std::string install_dir_;
};

class Workstation : public Driver {
 public:
  // Opens the four tables of `inst` (moving the templates into place on the
  // first opening, building missing indexes).
  explicit Workstation(const Installation& inst, bool colour = true);
  ~Workstation();
};

// Appends a company row with its number and name (and more fields when
// given: {"ESTADO", "- "}).
void AddCompany(RunContext& ctx, int number, std::string_view name,
                const std::map<std::string, std::string>& fields = {});
// Appends a SOCDATOS row of a section with values by number (value n = field n + 2).
void AddDatosRow(RunContext& ctx, int company, std::string_view code,
                 const std::map<int, double>& values = {});
// Appends a SOCCARAC row of a section with its text.
void AddCaracRow(RunContext& ctx, int company, std::string_view code, std::string_view text);
// Marks the row `recno` of a table deleted.
void DeleteRow(RunContext& ctx, Area area, uint32_t recno);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_INSTALLATION_H_
