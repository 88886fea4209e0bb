#include "model/declaration.h"

namespace talvera {

void TakeResultsOfTheYear(Declaration& d) {
  pe::TakeResultOfTheYear(d.A_RESU1, d.A_PASI1, d.A_DIST1);
  pe::TakeResultOfTheYear(d.A_RESU2, d.A_PASI2, d.A_DIST2);
}

}  // namespace talvera
