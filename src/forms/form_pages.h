// The form pages of the viewer: each drawer is a table of lines (form
// lines over the company snapshot) walked over its run of SOCTEXTO.
//
//   "1 "  VISSO1   run " 1"  45 records  identification, characters of the
//                                        declaration (as "X"), signers
//   "2 "  VISSO2   run " 2"  27 records  administrators, participations,
//                                        shareholders; once per sheet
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
//   "17"  VISSO17  run "17" 115 records  the second family of deductions
//                                        (17, 18), the third and fourth (18),
//                                        the capitalisation reserve (2B)
//   "21"  VISSO21  run "21"  20 records  group data; 19 passed over without it
//   "22"  VISSO22  run "22"  45 records  Canary Islands reserve (10 records
//                                        passed over without "D6"), cooperatives
//   "23"  VISSO23  run "23"  12 records  merger, division or exchange
//   "24"  VISSO24  run "24"  35 records  a transparent entity and its members,
//                                        eleven a sheet; once per sheet
//   "26"  VISSO26  run "26"  23 records  joint taxation: volumes and the table
//                                        of F_GRUPO11
//
// Every amount a page shares with the filing file is the same figure
// (model/form_boxes.h, model/adjustments.h, output/page_blocks.h), every
// text the same reading of its section (output/page_lists.h); pages 2 and
// 24 are drawn once per sheet of the filing file (Page2Sheets,
// Page24Sheets), each sheet over the whole run.  A drawer returns false
// when the user ended the page at a break (End).
#ifndef TALVERA_FORMS_FORM_PAGES_H_
#define TALVERA_FORMS_FORM_PAGES_H_

#include <string_view>

#include "forms/form_lines.h"
#include "model/snapshot.h"

namespace talvera {

class PrintSession;

// The tables of the drawers (pages 2 and 24: sheet `sheet` of `sheets`;
// page 24's last sheet also shows the members not identified).
FormPage IdentificationLines();
FormPage PersonsLines(int sheet, int sheets);
FormPage BalanceSheetLines();
FormPage ProfitAndLossLines();
FormPage TaxBaseLines();
FormPage SettlementLines();
FormPage CompensationsLines();
FormPage DeductionsLines();
FormPage GroupLines();
FormPage CanaryAndCooperativeLines();
FormPage RestructuringLines();
FormPage FamiliesLines();
FormPage MembersLines(int sheet, int sheets);
FormPage JointTaxationLines();

// The drawers: TEXTO put before the run, then the table.
bool VISSO1(PrintSession& ps, const CompanySnapshot& s);
bool VISSO2(PrintSession& ps, const CompanySnapshot& s);
bool VISSO3(PrintSession& ps, const CompanySnapshot& s);
bool VISSO7(PrintSession& ps, const CompanySnapshot& s);
bool VISSO12(PrintSession& ps, const CompanySnapshot& s);
bool VISSO14(PrintSession& ps, const CompanySnapshot& s);
bool VISSO15(PrintSession& ps, const CompanySnapshot& s);
bool VISSO16(PrintSession& ps, const CompanySnapshot& s);
bool VISSO17(PrintSession& ps, const CompanySnapshot& s);
bool VISSO21(PrintSession& ps, const CompanySnapshot& s);
bool VISSO22(PrintSession& ps, const CompanySnapshot& s);
bool VISSO23(PrintSession& ps, const CompanySnapshot& s);
bool VISSO24(PrintSession& ps, const CompanySnapshot& s);
bool VISSO26(PrintSession& ps, const CompanySnapshot& s);

// The drawer of a menu code over the open company (MNUMERO); "12" draws
// page 14 after pages 12 and 13 ("10", the statement of changes in
// equity, is drawn by VISSO10).
void DrawFormPage(PrintSession& ps, std::string_view code);

}  // namespace talvera

#endif  // TALVERA_FORMS_FORM_PAGES_H_
