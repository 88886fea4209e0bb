// The ready installation: what the program needs in its installation
// directory before its first start, built from the sources of the delivery.
//
// On a drive folder D it makes:
//
//   D/TALV16/SOCTEXTO.DBF, .NDX  the texts table, from the texts source
//   D/TALV16/SOCEMPRE.RES        empty templates of the three data tables,
//   D/TALV16/SOCCARAC.RES        moved into place by the first start
//   D/TALV16/SOCDATOS.RES
//   D/TALV16/SOCMEMOR.RES        the delivered settings (DeliveredSettings)
//   D/TALV16/SOCSOLO1.NEG        marker copied to SOCSOLO1.POS by the
//                                settings screen
//   D/TALV16/MEMORIAS, CERTIFIC  folders of the deposit text exports
//   D/AEAT/200, D/D2_2016        folders of the filing file and the deposit
//
// Building over an existing installation rewrites only the texts table and
// the templates: the data tables (.DBF, .NDX) and SOCMEMOR.MEM are never
// touched, so a rebuild keeps the user's data.
#ifndef TALVERA_STORE_INSTALLATION_H_
#define TALVERA_STORE_INSTALLATION_H_

#include <string>
#include <vector>

#include "platform/status.h"
#include "store/texts_source.h"

namespace talvera {

// Name of the installation directory on the drive.
inline constexpr char kInstallDirName[] = "TALV16";

// Writes SOCTEXTO.DBF with `records` and builds SOCTEXTO.NDX in `dir`,
// replacing both.  REQUIRES: no workstation has the table open.
Status WriteTextsTable(const std::string& dir, const std::vector<TextRecord>& records);

// Builds (or refreshes) the installation on `drive_dir` as described above,
// with the texts read from `texts_source` (data/soctexto.txt).
Status BuildInstallation(const std::string& drive_dir, const std::string& texts_source);

// The same in the installation directory `install_dir` of any name: its
// parent is the drive that gets AEAT/200 and D2_2016.
Status BuildInstallationAt(const std::string& install_dir, const std::string& texts_source);

}  // namespace talvera

#endif  // TALVERA_STORE_INSTALLATION_H_
