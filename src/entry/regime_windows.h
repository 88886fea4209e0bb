// The regime field of identification page 3 and its windows: the table of
// regimes shown while the code is typed, the transparency window (regime
// "3") and the cooperative window (regime "4"), and the rule of the page's
// flag fields.
//
// The windows read their own small forms with Esc as a form-ending key
// (ReadOptions::esc_ends_form): Esc there refuses the window, and the
// regime field keeps the cursor.  When a window ends, Esc is bound to
// F_ESCAPE again, as the page had it.
#ifndef TALVERA_ENTRY_REGIME_WINDOWS_H_
#define TALVERA_ENTRY_REGIME_WINDOWS_H_

#include <string_view>

#include "entry/identification_i3.h"

namespace talvera {

struct RunContext;

// What the regime field and its windows work on: the page's data (AREGIM 1,
// M_TIPOTRAN, M_TIPOCOOP) and whether the table of regimes is on screen.
struct RegimeField {
  explicit RegimeField(I3Data& d) : data(d) {}
  I3Data& data;
  bool table_open = false;
};

// Validation of a flag field: kind '1' accepts blank or "+" and sounds the
// warning for anything else; kind '3' accepts blank, "1" or "2" and refuses
// anything else silently.
bool F_REGIM(RunContext& ctx, std::string_view value, char kind);

// Pre-condition of the regime field: clears row 23, writes "Régimen s/
// Tabla" from column 4 and opens " TABLA DE REGIMENES " (rows 6-22,
// columns 40-79) listing the ten regimes on rows 9-18 from column 42; the
// window stays open while the code is typed.  Returns true.
bool F_WHEREGIM(RunContext& ctx, RegimeField& field);

// Validation of the regime field.  A code that is not a digit sounds the
// warning and is refused (the table stays).  A digit closes the table and
// writes the regime's name at row 6, column 26 (the row blanked from there);
// "3" then runs the transparency window and "4" the cooperative window, and
// the code is accepted only when that window accepts a type.
bool F_VALREGIM(RunContext& ctx, std::string_view code, RegimeField& field);

// Closes the table of regimes when it is still on screen (the form ended
// while the cursor was in the regime field).
void CloseRegimeTable(RunContext& ctx, RegimeField& field);

// The transparency window " CARACTER DE TRANSPARENCIA " (rows 6-22, columns
// 48-79): the type "1", "3", "4" or "5" chosen from " TABLA DE TIPOS ",
// then "¿VALE?".  Accepted: M_TIPOTRAN is the type and its name is written
// at row 6, column 47; true.  Refused (Esc or "-"): nothing changes, MOPCION
// is one space; false.
bool F_REGTRANS(RunContext& ctx, I3Data& data);

// Pre-condition of the transparency type: "Tipo s/Tabla" on the window's
// message line and " TABLA DE TIPOS " (rows 10-20, columns 54-79) with the
// five A_TRANS names on rows 13-17.  Returns true.
bool F_WHETRANS(RunContext& ctx);

// The cooperative window " CARACTER DE COOPERATIVA ": the kind "1" to "3"
// from the table of the three A_COOPE names, then the tax rate (20, 25, 30
// or 35; other rates sound the warning), then "¿VALE?".  Accepted:
// M_TIPOTRAN is the kind, M_TIPOCOOP the rate and the kind's name is
// written at row 6, column 47; true.  Refused: as F_REGTRANS.
bool F_REGCOOPE(RunContext& ctx, I3Data& data);

// Pre-condition of the cooperative kind: as F_WHETRANS with the A_COOPE
// names on rows 13-15.  Returns true.
bool F_WHECOOPE(RunContext& ctx);

// Writes the regime's name at row 6, column 26 and, for regime "3" with a
// transparency type, the type's name at row 6, column 47 (the row blanked
// from column 26 first).
void ShowRegimeNames(RunContext& ctx, const I3Data& data);

}  // namespace talvera

#endif  // TALVERA_ENTRY_REGIME_WINDOWS_H_
