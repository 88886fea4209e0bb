// Globals: the named variables of one run that every routine shares.
//
// They live in the run context (one per workstation), never in real global
// storage, so tests can run two workstations side by side.
#ifndef TALVERA_SHELL_GLOBALS_H_
#define TALVERA_SHELL_GLOBALS_H_

#include <string>

#include "platform/date.h"
#include "platform/keys.h"
#include "platform/screen.h"

namespace talvera {

struct Globals {
  Date MFECHA;                                 // date of the run
  double MLONG = 66;                           // page length used by printing
  int MCURSOR = 1;                             // cursor shape 1 to 4
  Date MSOCPERINI = Date::FromYmd(2016, 1, 1);  // fiscal year handled
  Date MSOCPERFIN = Date::FromYmd(2016, 12, 31);
  Date MPERINI = Date::FromYmd(2016, 1, 1);    // period of the open company
  Date MPERFIN = Date::FromYmd(2016, 12, 31);
  int MNUMERO = 0;                             // open company; 0 none, 999 new
  std::string MOPCION = " ";                   // last answer at a prompt
  std::string MMENSAJE;                        // appended to the next prompt line
  std::string MPASA = "+";                     // "+" show only, "-" edit
  bool M_GRABA = false;                        // some page of the entry was accepted with edits
  Key M_ULTIMA_T = kNoKey;                     // last key remembered by a key handler
  std::string MNOMBRE = std::string(35, ' ');  // name of the open company
  long MREGIS = 0;
  long MREGISLIS = 0;                          // row number of the open company in SOCEMPRE
  std::string MMARCO = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";  // ╔═╗║╝═╚║
  std::string MBORRAR = std::string(9, ' ');
  ScreenRegion MPANTAMENU;                     // the empty main frame
  std::string MDEPODIGI = " ";                 // deposit presentation: "1" support, "2" telematic
};

}  // namespace talvera

#endif  // TALVERA_SHELL_GLOBALS_H_
