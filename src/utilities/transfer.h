// The transfer from the previous year's installation ("Traspaso desde
// 2015"): this year's SOCEMPRE, SOCCARAC and SOCDATOS are replaced by the
// declarants of the previous year's tables, their previous year's figures
// turned into this year's comparative ones (model/year_transfer.h), LIBROS.DBF
// is written and the previous year's settings are carried.
//
// All or nothing.  The transfer needs every table for itself: when another
// workstation has them open it changes nothing.  The new tables, their
// indexes, LIBROS.DBF and the settings file are first written complete
// under temporary names beside the originals and checked; only then does
// each take its place by rename, the originals kept aside until the last
// one is in (and put back if a rename fails).  A damaged previous-year
// table, a full disk or a failure anywhere before that leaves this year's
// installation exactly as it was.
//
// The previous year's tables may come from another program: fields are
// found by name in any case (a field missing reads blank or zero, unknown
// fields are ignored), the values of SOCDATOS by position (value n is field
// n + 2), rows marked deleted are not carried.
#ifndef TALVERA_UTILITIES_TRANSFER_H_
#define TALVERA_UTILITIES_TRANSFER_H_

#include <functional>
#include <string_view>

#include "platform/status.h"

namespace talvera {

struct RunContext;

// The files of the previous installation, in the folder "\" + name.
inline constexpr std::string_view kPreviousTables[] = {"SOCEMPRE.DBF", "SOCDATOS.DBF",
                                                       "SOCCARAC.DBF"};
// The table of the companies' books the transfer writes.
inline constexpr char kBooksFile[] = "LIBROS.DBF";

enum class TransferOutcome {
  kDone,    // this year's tables are the previous year's, converted
  kInUse,   // another workstation has the tables open: nothing changed
  kFailed,  // nothing changed; the Status says which file and why
};

struct TransferResult {
  TransferOutcome outcome = TransferOutcome::kDone;
  Status failure;  // kFailed: names the file (a previous one as "\TALV15\SOCDATOS.DBF")
};

// Called at each step of the transfer with the step's name ("settings",
// "companies", "books", "texts", "figures", "checked", then "rename " and
// the file before each rename); a Status that is not OK is taken as that
// step failing.  For tests.
using TransferCheckpoint = std::function<Status(std::string_view step)>;

// Runs the transfer from the folder "\" + `dir_name` (its three tables must
// exist).  The workstation's tables are closed for the time of it and
// opened again as at start-up, with deleted rows hidden; the settings of
// the run become the previous year's (MMEMDIRANT the folder's name) when
// the transfer is done.
TransferResult TransferFromPreviousYear(RunContext& ctx, std::string_view dir_name,
                                        const TransferCheckpoint& checkpoint = {});

}  // namespace talvera

#endif  // TALVERA_UTILITIES_TRANSFER_H_
