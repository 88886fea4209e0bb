// Loading a declaration (F_DATOSINI): the numeric sections of a company and
// the rules by which the regime, adjustment, deduction and transparency
// globals derive from the stored sections, and the state of a declaration
// without any stored rows.
#ifndef TALVERA_STORE_DATOSINI_H_
#define TALVERA_STORE_DATOSINI_H_

#include <string>
#include <string_view>

#include "model/declaration.h"
#include "model/text_rows.h"
#include "store/sections.h"

namespace talvera {

// The layouts of the numeric sections that a declaration loads and its
// screens save, as rows of value spans; `D` is Declaration for loading and
// const Declaration for writing.
// "B ": assets, then equity and liabilities, of 2016; the same of 2015.
template <typename D>
std::vector<NumericRowOf<D>> BalanceRows(D& d) {
  static_assert(bal::kAssets2016.row == 1 && bal::kEquity2016.row == 2 &&
                bal::kAssets2015.row == 3 && bal::kEquity2015.row == 4);
  return {{Values(d.A_ACTI1)}, {Values(d.A_PASI1)}, {Values(d.A_ACTI2)}, {Values(d.A_PASI2)}};
}
// "PE": the account lines and, from value 51, the distribution; 2016, then
// 2015.
template <typename D>
std::vector<NumericRowOf<D>> AccountRows(D& d) {
  static_assert(pe::kAccount2016.row == 1 && pe::kAccount2015.row == 2);
  return {{Values(d.A_RESU1), Values(d.A_DIST1, pe::kDistributionFirstValue)},
          {Values(d.A_RESU2), Values(d.A_DIST2, pe::kDistributionFirstValue)}};
}

// The presence flags of the lists, from the sections stored now: "+" when
// one of the tax-haven lists ("P3", "P4") of `at.company` has a row,
// otherwise " " (M_REGPARAI); likewise the related-party list "VI"
// (M_REGVINCU).
std::string TaxHavensFlag(const StoreAccess& at);
std::string RelatedPartiesFlag(const StoreAccess& at);

// The declaration of a company without stored rows (what a new company
// starts with): every array zero, M_REGTRIBU "0", M_REDUDIME "0", the flags
// and M_TIPOTRAN one space, M_TIPOCOOP 0, the adjustment and transparency
// figures 0 and M_NOIDTRAN 100.
Declaration EmptyDeclaration();

// F_DATOSINI: the declaration of `at.company`, from EmptyDeclaration: the
// balance sheet and profit and loss arrays, the adjustment sums of "A2", the
// regime globals from the first "I3" row, the presence flags, the deduction
// flags and totals of "D1".."D8" and "A6", and the transparency shares of
// "T1".  Writes nothing.
Declaration LoadDeclaration(const StoreAccess& at);

}  // namespace talvera

#endif  // TALVERA_STORE_DATOSINI_H_
