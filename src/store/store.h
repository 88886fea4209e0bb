// Store: the four tables of one workstation and the operations on them that
// every screen shares.
//
// The tables are opened at start-up in the work areas 1 to 4 (SOCTEXTO,
// SOCEMPRE, SOCCARAC, SOCDATOS) and stay open for the whole run.  One of them
// is "current", as the screens select it; the deleted-row switch of the run
// (`dbf.deleted_visible`) is shared by the four.
#ifndef TALVERA_STORE_STORE_H_
#define TALVERA_STORE_STORE_H_

#include <string>

#include "platform/dbf_table.h"
#include "platform/status.h"

namespace talvera {

struct RunContext;

enum class Area { kTexto = 1, kEmpre = 2, kCarac = 3, kDatos = 4 };
// The four work areas in order.
inline constexpr Area kAllAreas[] = {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos};

struct Store {
  DbfContext dbf;  // deleted rows hidden unless a screen makes them visible
  DbfTable TEXTO, EMPRE, CARAC, DATOS;
  Area current = Area::kEmpre;

  DbfTable& table(Area area);
  DbfTable& Current() { return table(current); }
};

// Opens the table of work area `area` in the installation directory: when
// its file is missing, its ".RES" template is moved into place first (not
// for SOCTEXTO); the index is read, or built when missing or out of date.
// The Status names the file that could not be opened.
Status OpenInstallationTable(RunContext& ctx, Area area);

// Opens the four tables in the order of their work areas (SOCTEXTO,
// SOCEMPRE, SOCCARAC, SOCDATOS), each through the error window when it
// cannot be opened, and leaves EMPRE current.
void OpenTables(RunContext& ctx);

// Writes pending changes and closes the four tables.
Status CloseTables(RunContext& ctx);

// Flushes every open table to disk.
Status FlushTables(RunContext& ctx);

// Positions EMPRE on the company with that number (rows marked deleted are
// never found); false (EMPRE at its end) when there is none.
bool LocateCompany(RunContext& ctx, int number);

// F_DATOSINI: loads the numeric sections and derived globals of the company
// into ctx.decl, leaves EMPRE current, returns true.  Writes nothing.
bool F_DATOSINI(RunContext& ctx, int number);

}  // namespace talvera

#endif  // TALVERA_STORE_STORE_H_
