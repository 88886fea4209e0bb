// Store: the four tables of one workstation and the operations on them that
// every screen shares.
//
// The tables are opened at start-up in the work areas 1 to 4 (SOCTEXTO,
// SOCEMPRE, SOCCARAC, SOCDATOS) and stay open for the whole run; the
// deleted-row switch of the run (`dbf.deleted_visible`) is shared by the
// four.
//
// A store operation works on a StoreAccess: the tables, the company whose
// rows it reads or writes, the error policy that decides what a failed step
// does, and whether a save flushes the tables.  It knows nothing of the
// console or of the run's globals, so a test calls it with tables and a
// policy of its own:
//
//   Recorder failures;                      // an ErrorPolicy (error_policy.h)
//   StoreAccess at{tables, 7, failures};
//   SaveNumericSection(at, "B ", rows);
//
// The screens reach it through the shell's Db(ctx) (shell/db.h), which
// passes the run's tables, the open company and the error window.
#ifndef TALVERA_STORE_STORE_H_
#define TALVERA_STORE_STORE_H_

#include <string>

#include "platform/dbf_table.h"
#include "platform/status.h"
#include "store/error_policy.h"

namespace talvera {

enum class Area { kTexto = 1, kEmpre = 2, kCarac = 3, kDatos = 4 };
// The four work areas in order.
inline constexpr Area kAllAreas[] = {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos};

struct Store {
  DbfContext dbf;  // deleted rows hidden unless a screen makes them visible
  DbfTable TEXTO, EMPRE, CARAC, DATOS;

  DbfTable& table(Area area);

  // While one save spans several sections or tables (OneSave,
  // sections.h): the sections' writes leave their rows in the tables'
  // batches for it to commit together, and the state fields to blank and
  // the flush wait for it too.
  int open_saves = 0;
  unsigned pending_state_fields = 0;
};

// What one store operation works on.
struct StoreAccess {
  Store& tables;
  int company = 0;  // the company whose rows are read or written
  ErrorPolicy& on_error;
  bool flush_saves = false;  // the saves flush the four tables (MMEMDOS "-")
};

// Opens the table of work area `area` in the installation directory
// `install_dir`: when its file is missing, its ".RES" template is moved
// into place first (not for SOCTEXTO); the index is read, or built when
// missing or out of date.  The Status names the file that could not be
// opened.
Status OpenInstallationTable(Store& tables, const std::string& install_dir, Area area);

// Opens the four tables in the order of their work areas (SOCTEXTO,
// SOCEMPRE, SOCCARAC, SOCDATOS), each through the error policy when it
// cannot be opened.
void OpenTables(const StoreAccess& at, const std::string& install_dir);

// Writes pending changes and closes the four tables.
Status CloseTables(Store& tables);

// Flushes every open table to disk.
Status FlushTables(Store& tables);

// Positions EMPRE on the company `at.company` (rows marked deleted are never
// found); false (EMPRE at its end) when there is none.
bool LocateCompany(const StoreAccess& at);

// Rolls forward the saves that dead workstations left in journals for the
// table of `area` (DbfTable::RecoverAbandoned), so that nothing read or
// written from here on can be undone by them later.
void RecoverAbandonedSaves(const StoreAccess& at, Area area);
// The same for SOCEMPRE, SOCCARAC and SOCDATOS: when a company is opened
// or taken over.
void RecoverAbandonedSaves(const StoreAccess& at);

}  // namespace talvera

#endif  // TALVERA_STORE_STORE_H_
