// Rows of section "I3" for tests: row 1 and row 2 with every position
// distinct, and a cause text.
#ifndef TALVERA_TESTS_SUPPORT_I3_ROWS_H_
#define TALVERA_TESTS_SUPPORT_I3_ROWS_H_

#include <string>

namespace talvera {

// Row 1 with every position distinct (characters 1-77).
inline std::string CraftedI3Row1() {
  return std::string("1+ +X6 ++ + + ") +  // 1-14   AREGIM 1-14 (6 carried)
         "    12    11     3     2" +     // 15-38  APERSO 1-4
         "5A  " +                         // 39-42  M_HOJASREG
         "25" +                           // 43-44  M_TIPOCOOP
         "4" +                            // 45     M_TIPOTRAN
         "+ + +  2+" +                    // 46-54  AREGIM 15-23
         "   " +                          // 55-57
         "  1.50" + " 12.25" +            // 58-69  M_PARTNOAF, M_PARTPROF
         "15-04-17";                      // 70-77  M_FECHAFIR
}
inline std::string CraftedI3Row2() {
  return "     1    20    21    22    23     4    30    31    32    33";
}
// A cause text of 64 characters.
inline std::string I3Cause(const std::string& text) { return text + std::string(64 - text.size(), ' '); }

}  // namespace talvera

#endif  // TALVERA_TESTS_SUPPORT_I3_ROWS_H_
