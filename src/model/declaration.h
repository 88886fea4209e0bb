// Declaration: the arrays and derived globals of the open company.
//
// Loaded by F_DATOSINI when a company is opened, cleared when a new one is
// created, edited page by page by the entry screens (on copies) and written
// back section by section.  Arrays are numbered from 1 as the program's
// layouts number their values: A_ACTI1[5] is asset line 5.
#ifndef TALVERA_MODEL_DECLARATION_H_
#define TALVERA_MODEL_DECLARATION_H_

#include <string>

#include "model/amounts.h"
#include "model/balance.h"
#include "model/deductions.h"
#include "model/profit_loss.h"

namespace talvera {

struct Declaration {
  // Balance sheet, section "B " (model/balance.h): current year rows 1-2,
  // previous year rows 3-4.
  bal::Assets A_ACTI1, A_ACTI2;
  bal::EquityAndLiabilities A_PASI1, A_PASI2;
  // Profit and loss (values 1-50) and distribution (values 51-63), "PE"
  // (model/profit_loss.h).
  pe::Account A_RESU1, A_RESU2;
  pe::Distribution A_DIST1, A_DIST2;
  // Totals of the deduction sections "D1" to "D8" (model/deductions.h).
  Summary A_DEDUC;

  // Regime globals (identification page 3, section "I3").
  std::string M_REGTRIBU = "0";
  std::string M_REGGRUPO = " ", M_REGCONJU = " ", M_REGFUSIO = " ";
  std::string M_REGPARAI = " ", M_REGVINCU = " ", M_RESERCAN = " ";
  std::string M_REGDEDU1 = " ", M_REGDEDU2 = " ", M_REGDEDU3 = " ", M_REGDEDU4 = " ";
  std::string M_REGDEDU5 = " ", M_REGDEDU6 = " ", M_REGDEDU7 = " ";
  double M_TIPOCOOP = 0;
  std::string M_TIPOTRAN = "1";
  std::string M_REDUDIME = "0";
  // Adjustment and transparency figures.
  double M_AJUSPOSI = 0, M_AJUSNEGA = 0, M_BASETRAN = 0;
  double M_RESITRAN = 0, M_NORETRAN = 0, M_NOIDTRAN = 0;
  double M_APOYTRAN = 0, M_RETETRAN = 0;

  bool operator==(const Declaration&) const = default;
};

// What accepting the profit and loss account with edits derives from
// A_RESU1 and A_RESU2: for each year the result into A_PASI1/A_PASI2
// element 10 and A_DIST1/A_DIST2 element 1, and element 12 of the
// distribution (pe::TakeResultOfTheYear).
void TakeResultsOfTheYear(Declaration& d);

// The page flag M_REGDEDUk, k from 1 to 7.
std::string& DeductionFlag(Declaration& d, int k);

// Raises ("+") the page flags set in `raised`; a flag is never lowered.
void RaiseDeductionFlags(Declaration& d, const DeductionFlags& raised);

}  // namespace talvera

#endif  // TALVERA_MODEL_DECLARATION_H_
