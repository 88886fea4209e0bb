#include "store/store.h"

#include <string>

#include "platform/dos_path.h"
#include "platform/file_set.h"
#include "platform/file_system.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/installation_journal.h"
#include "store/table_structures.h"

namespace talvera {
namespace {

const TableDefinition& DefinitionOf(Area area) {
  return *InstallationTables()[static_cast<size_t>(area) - 1];
}

// The host path of an installation file: the existing file when there is
// one (in any case), otherwise the name as the program writes it.
std::string InstallFile(const RunContext& ctx, const std::string& name, bool* exists) {
  const std::string path = ctx.paths.install_dir + "/" + name;
  std::string actual;
  *exists = ResolveExisting(path, &actual).ok();
  return *exists ? actual : path;
}

}  // namespace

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

Status OpenInstallationTable(RunContext& ctx, Area area) {
  const TableDefinition& def = DefinitionOf(area);
  // Files left half replaced by a workstation that died are put back first.
  const std::string& install_dir = ctx.paths.install_dir;
  Status undone = UndoUnfinishedReplacement(install_dir + "/" + kReplacementJournal);
  if (!undone.ok()) return undone;
  bool exists = false;
  const std::string path = InstallFile(ctx, def.file, &exists);
  if (!exists && !def.template_file.empty()) {
    bool template_exists = false;
    const std::string res = InstallFile(ctx, def.template_file, &template_exists);
    // The template is moved, not copied: the delivered empty table becomes
    // the installation's table.
    if (template_exists) {
      Status s = RenameFile(res, path);
      if (!s.ok()) return s;
    }
  }
  DbfTable& table = ctx.db.table(area);
  Status s = table.Open(path, DbfOpenMode::kShared, &ctx.db.dbf);
  if (!s.ok()) return s;
  bool index_exists = false;
  const std::string ndx = InstallFile(ctx, def.index_file, &index_exists);
  s = table.UseIndex(ndx, def.key);
  if (!s.ok()) (void)table.Close();  // the Status to report is the index's
  return s;
}

void OpenTables(RunContext& ctx) {
  for (Area area : kAllAreas) {
    Must(ctx, [&] { return OpenInstallationTable(ctx, area); });
  }
  ctx.db.current = Area::kEmpre;
}

Status CloseTables(RunContext& ctx) {
  Status first;
  for (Area area : kAllAreas) {
    Status s = ctx.db.table(area).Close();
    if (first.ok()) first = s;
  }
  return first;
}

Status FlushTables(RunContext& ctx) {
  for (Area area : kAllAreas) {
    DbfTable& table = ctx.db.table(area);
    if (!table.is_open()) continue;
    Status s = table.Flush();
    if (!s.ok()) return s;
  }
  return Status::Ok();
}

}  // namespace talvera
