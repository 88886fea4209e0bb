// The journal of the installation's files replaced together (the transfer
// from the previous year writes its tables, indexes and settings that way,
// platform/file_set.h).  A replacement whose workstation died in the middle
// is undone before a table of the installation is opened.
#ifndef TALVERA_STORE_INSTALLATION_JOURNAL_H_
#define TALVERA_STORE_INSTALLATION_JOURNAL_H_

namespace talvera {

inline constexpr char kReplacementJournal[] = "TRASPASO.JNL";

}  // namespace talvera

#endif  // TALVERA_STORE_INSTALLATION_JOURNAL_H_
