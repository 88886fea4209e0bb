#include "support/installation.h"

#include <filesystem>
#include <stdexcept>

#include "store/installation.h"
#include "store/store.h"
#include "store/table_structures.h"

namespace talvera::testing {
namespace {

void Check(const Status& s, std::string_view what) {
  if (!s.ok()) throw std::runtime_error(std::string(what) + ": " + s.ToString());
}

}  // namespace

std::string DeliveredTextsSource() {
  return std::string(TALVERA_SOURCE_DIR) + "/data/soctexto.txt";
}

namespace {

// One installation built per test process; each Installation copies it
// (building syncs every file it writes, copying does not need to).
const std::string& BuiltDrive() {
  static const TempDir dir;  // removed when the process ends
  static const bool built = [] {
    Check(BuildInstallation(dir.path(), DeliveredTextsSource()), "building the installation");
    return true;
  }();
  (void)built;
  return dir.path();
}

}  // namespace

Installation::Installation()
    : drive_dir_(dir_.path()), install_dir_(dir_.path() + "/" + kInstallDirName) {
  std::error_code error;
  std::filesystem::copy(BuiltDrive(), drive_dir_, std::filesystem::copy_options::recursive, error);
  if (error) throw std::runtime_error("copying the installation: " + error.message());
}

Workstation::Workstation(const Installation& inst, bool colour) : Driver(colour) {
  RunContext& c = ctx();
  c.paths = InstallPaths::At(inst.install_dir());
  for (Area area : {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos}) {
    Check(OpenInstallationTable(c.db, inst.install_dir(), area), "opening a table");
  }
}

Workstation::~Workstation() { (void)CloseTables(ctx().db); }

void AddCompany(RunContext& ctx, int number, std::string_view name,
                const std::map<std::string, std::string>& fields) {
  DbfTable& t = ctx.db.EMPRE;
  Check(t.AddRec(0, {{"NUMERO", number}, {"NOMBRE", std::string(name)}}), "adding a company");
  for (const auto& [field, value] : fields) {
    const int n = t.FieldNumber(field);
    if (n > 0 && t.field(n).type == 'D' && value.size() == 8) {
      // A date field given as "yyyymmdd".
      const Date date = Date::FromYmd(std::stoi(value.substr(0, 4)), std::stoi(value.substr(4, 2)),
                                      std::stoi(value.substr(6, 2)));
      Check(t.SetField(field, date), "setting " + field);
    } else {
      Check(t.SetField(field, value), "setting " + field);
    }
  }
  Check(t.UnlockAll(), "adding a company");
}

void AddDatosRow(RunContext& ctx, int company, std::string_view code,
                 const std::map<int, double>& values) {
  DbfTable& t = ctx.db.DATOS;
  Check(t.AddRec(0, {{"EMPRESA", company}, {"APARTADO", std::string(code)}}), "adding a row");
  for (const auto& [n, value] : values) {
    Check(t.SetField(DatosValueField(n), value), "setting value " + std::to_string(n));
  }
  Check(t.UnlockAll(), "adding a row");
}

void AddCaracRow(RunContext& ctx, int company, std::string_view code, std::string_view text) {
  DbfTable& t = ctx.db.CARAC;
  Check(
      t.AddRec(
          0, {{"EMPRESA", company}, {"APARTADO", std::string(code)}, {"TEXTO", std::string(text)}}),
      "adding a row");
  Check(t.UnlockAll(), "adding a row");
}

void DeleteRow(RunContext& ctx, Area area, uint32_t recno) {
  DbfTable& t = ctx.db.table(area);
  Check(t.GoTo(recno), "going to a row");
  Check(t.RecLock(0), "locking a row");
  Check(t.Delete(), "deleting a row");
  Check(t.UnlockAll(), "deleting a row");
}

}  // namespace talvera::testing
