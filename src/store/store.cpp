#include "store/store.h"

#include <string>
#include <utility>

#include "platform/dos_path.h"
#include "platform/file_set.h"
#include "platform/file_system.h"
#include "store/installation_journal.h"
#include "store/table_structures.h"

namespace talvera {
namespace {

const TableDefinition& DefinitionOf(Area area) {
  return *InstallationTables()[static_cast<size_t>(area) - 1];
}

// The host path of an installation file: the existing file when there is
// one (in any case), otherwise the name as the program writes it.
std::string InstallFile(const std::string& install_dir, const std::string& name, bool* exists) {
  const std::string path = install_dir + "/" + name;
  std::string actual;
  *exists = ResolveExisting(path, &actual).ok();
  return *exists ? actual : path;
}

}  // namespace

void RunStep(ErrorPolicy& policy, const std::function<Status()>& step) {
  for (;;) {
    Status status = step();
    if (status.ok()) return;
    if (policy.OnFailure(status) == FailureAnswer::kGiveUp) throw StoreFailure{std::move(status)};
  }
}

void RecoverAbandonedSaves(const StoreAccess& at, Area area) {
  DbfTable& t = at.tables.table(area);
  if (t.is_open()) RunStep(at.on_error, [&] { return t.RecoverAbandoned(); });
}

void RecoverAbandonedSaves(const StoreAccess& at) {
  for (Area area : {Area::kEmpre, Area::kCarac, Area::kDatos}) RecoverAbandonedSaves(at, area);
}

DbfTable& Store::table(Area area) {
  switch (area) {
    case Area::kTexto:
      return TEXTO;
    case Area::kEmpre:
      return EMPRE;
    case Area::kCarac:
      return CARAC;
    case Area::kDatos:
      return DATOS;
  }
  return EMPRE;
}

Status OpenInstallationTable(Store& tables, const std::string& install_dir, Area area) {
  const TableDefinition& def = DefinitionOf(area);
  // Files left half replaced by a workstation that died are put back first.
  Status undone = UndoUnfinishedReplacement(install_dir + "/" + kReplacementJournal);
  if (!undone.ok()) return undone;
  bool exists = false;
  const std::string path = InstallFile(install_dir, def.file, &exists);
  if (!exists && !def.template_file.empty()) {
    bool template_exists = false;
    const std::string res = InstallFile(install_dir, def.template_file, &template_exists);
    // The template is moved, not copied: the delivered empty table becomes
    // the installation's table.
    if (template_exists) {
      Status s = RenameFile(res, path);
      if (!s.ok()) return s;
    }
  }
  DbfTable& table = tables.table(area);
  Status s = table.Open(path, DbfOpenMode::kShared, &tables.dbf);
  if (!s.ok()) return s;
  bool index_exists = false;
  const std::string ndx = InstallFile(install_dir, def.index_file, &index_exists);
  s = table.UseIndex(ndx, def.key);
  if (!s.ok()) (void)table.Close();  // the Status to report is the index's
  return s;
}

void OpenTables(const StoreAccess& at, const std::string& install_dir) {
  for (Area area : kAllAreas) {
    RunStep(at.on_error, [&] { return OpenInstallationTable(at.tables, install_dir, area); });
  }
}

Status CloseTables(Store& tables) {
  Status first;
  for (Area area : kAllAreas) {
    Status s = tables.table(area).Close();
    if (first.ok()) first = s;
  }
  return first;
}

Status FlushTables(Store& tables) {
  for (Area area : kAllAreas) {
    DbfTable& table = tables.table(area);
    if (!table.is_open()) continue;
    Status s = table.Flush();
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

}  // namespace talvera
