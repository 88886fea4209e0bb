// The form pages of the viewer: each drawer is a table of lines (form
// lines over the company snapshot) walked over its run of SOCTEXTO.
//
//   "3 "  VISSO3   run "b "  80 records  balance sheet (pages 3 to 6)
//   "7 "  VISSO7   run "pe"  97 records  profit and loss (7, 8) and the
//                                        distribution of the result (19)
//   "12"  VISSO12  run "12"  85 records  corrections and tax base (12, 13)
//         VISSO14  run "14"  47 records  settlement (14), drawn after VISSO12
//   "15"  VISSO15  run "15"  58 records  losses and percentage deductions; the
//                                        21 records of the losses passed over
//                                        without "D5" or for a cooperative
//   "16"  VISSO16  run "16"  51 records  the fourth family ("D3" 14-27), the first
//                                        family ("D1" 2-8), investment ("D4")
//   "21"  VISSO21  run "21"  20 records  group data; 19 passed over without it
//   "22"  VISSO22  run "22"  45 records  Canary Islands reserve (10 records
//                                        passed over without "D6"), cooperatives
//   "23"  VISSO23  run "23"  12 records  merger, division or exchange
//   "26"  VISSO26  run "26"  23 records  joint taxation: volumes and the table
//                                        of F_GRUPO11
//
// Every amount a page shares with the filing file is the same figure
// (model/form_boxes.h, model/adjustments.h).  A drawer returns false when
// the user ended the page at a break (End).
#ifndef TALVERA_FORMS_FORM_PAGES_H_
#define TALVERA_FORMS_FORM_PAGES_H_

#include <string_view>

#include "forms/form_lines.h"
#include "model/snapshot.h"

namespace talvera {

class PrintSession;

// The tables of the drawers.
FormPage BalanceSheetLines();
FormPage ProfitAndLossLines();
FormPage TaxBaseLines();
FormPage SettlementLines();
FormPage CompensationsLines();
FormPage DeductionsLines();
FormPage GroupLines();
FormPage CanaryAndCooperativeLines();
FormPage RestructuringLines();
FormPage JointTaxationLines();

// The drawers: TEXTO put before the run, then the table.
bool VISSO3(PrintSession& ps, const CompanySnapshot& s);
bool VISSO7(PrintSession& ps, const CompanySnapshot& s);
bool VISSO12(PrintSession& ps, const CompanySnapshot& s);
bool VISSO14(PrintSession& ps, const CompanySnapshot& s);
bool VISSO15(PrintSession& ps, const CompanySnapshot& s);
bool VISSO16(PrintSession& ps, const CompanySnapshot& s);
bool VISSO21(PrintSession& ps, const CompanySnapshot& s);
bool VISSO22(PrintSession& ps, const CompanySnapshot& s);
bool VISSO23(PrintSession& ps, const CompanySnapshot& s);
bool VISSO26(PrintSession& ps, const CompanySnapshot& s);

// The drawer of a menu code over the open company (MNUMERO); "12" draws
// page 14 after pages 12 and 13.  False when the code has no drawer here.
bool HasFormDrawer(std::string_view code);
void DrawFormPage(PrintSession& ps, std::string_view code);

}  // namespace talvera

#endif  // TALVERA_FORMS_FORM_PAGES_H_
