/*
 * Derives both years' results and reaches the seven page flags by number, so a save can raise them
 * from a flag set.
 */
#include "model/declaration.h"

#include <cassert>

namespace talvera {

void TakeResultsOfTheYear(Declaration& d) {
  pe::TakeResultOfTheYear(d.A_RESU1, d.A_PASI1, d.A_DIST1);
  pe::TakeResultOfTheYear(d.A_RESU2, d.A_PASI2, d.A_DIST2);
}

std::string& DeductionFlag(Declaration& d, int k) {
  switch (k) {
    case 1:
      return d.M_REGDEDU1;
    case 2:
      return d.M_REGDEDU2;
    case 3:
      return d.M_REGDEDU3;
    case 4:
      return d.M_REGDEDU4;
    case 5:
      return d.M_REGDEDU5;
    case 6:
      return d.M_REGDEDU6;
    default:
      assert(k == 7);
      return d.M_REGDEDU7;
  }
}

void RaiseDeductionFlags(Declaration& d, const DeductionFlags& raised) {
  for (int k = 1; k <= 7; ++k) {
    // Index 0 of `raised` is never read, and false entries leave a flag as it was.
    if (raised[static_cast<size_t>(k)]) DeductionFlag(d, k) = "+";
  }
}

}  // namespace talvera
