// Section "I3" of SOCCARAC: identification page 3 (regime and flags, staff
// figures, date of formulation, text of the cause), and the codec of its
// fixed character layout.
//
// Row 1, 77 characters (positions 1-based):
//   1-14   AREGIM 1 to 14 (one character each)
//   15-38  APERSO 1 to 4 (six characters each)
//   39-42  M_HOJASREG
//   43-44  M_TIPOCOOP, two digits right-aligned (20, 25, 30 or 35)
//   45     M_TIPOTRAN: transparency type with regime 3, cooperative kind with 4
//   46-54  AREGIM 15 to 23
//   55-57  three spaces
//   58-63  M_PARTNOAF, 6 characters with 2 decimals
//   64-69  M_PARTPROF, likewise
//   70-77  M_FECHAFIR as "dd-mm-yy"
// Row 2, 60 characters: APERSO 5 to 14, six characters each.
// Rows 3 and 4, present only when not blank: ANODAT 1 and 2 (64 characters).
#ifndef TALVERA_ENTRY_IDENTIFICATION_I3_H_
#define TALVERA_ENTRY_IDENTIFICATION_I3_H_

#include <array>
#include <string>
#include <vector>

#include "platform/date.h"

namespace talvera {

struct RunContext;

inline constexpr int kAregimCount = 23;
inline constexpr int kApersoCount = 14;
inline constexpr int kApersoWidth = 6;
inline constexpr int kAnodatCount = 2;
inline constexpr int kAnodatWidth = 64;
inline constexpr int kI3Row1Width = 77;
inline constexpr int kI3Row2Width = 60;

// The working data of page 3.  The arrays are numbered from 1 as the
// program numbers them: AREGIM(16) is character 47 of row 1.
struct I3Data {
  std::array<std::string, kAregimCount> aregim;  // one character each
  std::array<std::string, kApersoCount> aperso;  // six characters each
  std::array<std::string, kAnodatCount> anodat;  // 64 characters each
  std::string M_HOJASREG = std::string(4, ' ');
  double M_TIPOCOOP = 0;
  std::string M_TIPOTRAN = " ";
  double M_PARTNOAF = 0;
  double M_PARTPROF = 0;
  Date M_FECHAFIR;

  // A blank page: blank flags, staff and texts, zeros and an empty date.
  I3Data();

  // REQUIRES: 1 <= n <= the array's size.
  std::string& AREGIM(int n) { return aregim[static_cast<size_t>(n - 1)]; }
  const std::string& AREGIM(int n) const { return aregim[static_cast<size_t>(n - 1)]; }
  std::string& APERSO(int n) { return aperso[static_cast<size_t>(n - 1)]; }
  const std::string& APERSO(int n) const { return aperso[static_cast<size_t>(n - 1)]; }
  std::string& ANODAT(int n) { return anodat[static_cast<size_t>(n - 1)]; }
  const std::string& ANODAT(int n) const { return anodat[static_cast<size_t>(n - 1)]; }
  // The flag as one character (a blank for an empty text).
  char Flag(int n) const { return AREGIM(n).empty() ? ' ' : AREGIM(n)[0]; }

  bool operator==(const I3Data&) const = default;
};

// Reads the page from the texts of the section's rows in order (a row that
// is marked deleted passed as an empty text).  `present` says whether the
// section has a row that is not deleted.  Row 1 gives the flags, staff 1-4
// and the single values, row 2 staff 5-14, rows 3 and 4 the cause texts;
// what is missing reads as blanks, zeros and an empty date.  Then AREGIM 1
// that is not a digit becomes "0", and a missing section or a formulation
// date of 30-03-16 (last year's default) gives M_HOJASREG "8   " and the
// date 30-03-17.
I3Data DecodeI3(const std::vector<std::string>& rows, bool present);

// The rows of the section for the page: row 1, row 2, and each cause text
// that is not blank.
std::vector<std::string> EncodeI3(const I3Data& data);

// Reads the open company's "I3" rows (deleted ones seen as blank) and
// decodes them.
I3Data LoadI3(RunContext& ctx);

// Writes the encoded rows over the section's rows in order (recalling the
// deleted ones, the first included, appending when the section has no
// more), marks every further "I3" row of the company deleted, releases the
// locks, blanks ESTADO, CUENTA and MEMORIA and flushes when MMEMDOS is "-".
void SaveI3(RunContext& ctx, const I3Data& data);

// Sets the regime globals of the declaration from the page: M_REGTRIBU
// (AREGIM 1), M_REGGRUPO (2), M_REGCONJU (3), M_REGFUSIO ("+" when AREGIM
// 15 is "+", else one space), M_REDUDIME by the reduced-rate rule, and
// M_TIPOTRAN and M_TIPOCOOP as stored.
void SetRegimeGlobals(RunContext& ctx, const I3Data& data);

}  // namespace talvera

#endif  // TALVERA_ENTRY_IDENTIFICATION_I3_H_
