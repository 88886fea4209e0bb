// Filing page D (the payment or refund document) and the list of pages.
#include <algorithm>
#include <string>

#include "model/settlement.h"
#include "output/filing_pages.h"
#include "output/filing_vocabulary.h"

namespace talvera {

using namespace filing;

namespace {

double Result(const CompanySnapshot& s) { return s.Value(ElementOf(l5::kRow, l5::kResult)); }

// "R" (refund waived), "D" (refund to the account) or a space.
std::string RefundKind(const CompanySnapshot& s) {
  if (Result(s) >= 0) return " ";
  if (Bank(s).RefundWaived()) return "R";
  return s.Present("BA") ? "D" : " ";
}

// "H" (paid in cash), "U" (direct debit) or a space.
std::string PaymentKind(const CompanySnapshot& s) {
  if (Result(s) <= 0) return " ";
  if (Bank(s).PaidInCash()) return "H";
  return s.Present("BA") ? "U" : " ";
}

std::string Account(const CompanySnapshot& s) { return "ES" + Bank(s).Account(); }

}  // namespace

FilingPage IMPSOD(const FilingOptions&, int) {
  return Fields({
      X(1, Literal("0")),                                                            // 13
      X(4, Literal("2016")),                                                         // 14
      X(1, CompanyText("PERIODO")),                                                  // 18
      X(2, Literal("0A")),                                                           // 19
      D6(CompanyDate("PERINI")),                                                     // 21
      D6(CompanyDate("PERFIN")),                                                     // 27
      X(9, CompanyText("NIF")),                                                      // 33
      X(40, CompanyText("NOMBRE")),                                                  // 42
      A(V("L1", l1::kBase)),                                                         // 82
      A(V("L1", l1::kClosing)),                                                      // 99
      A(V("L5", l5::kResult)),                                                       // 116
      ZeroAmounts(4),                                                                // 133
      X(1, RefundKind),                                                              // 201
      A(Snap([](const CompanySnapshot& s) {                                          // 202
        return RefundKind(s) != " " ? -Result(s) : 0.0;
      })),
      X(34, [](const CompanySnapshot& s) { return RefundKind(s) == "D" ? Account(s) : std::string(); }),  // 219
      Spaces(11),                                                                    // 253
      X(1, PaymentKind),                                                             // 264
      Spaces(1), Spaces(1),                                                          // 265, 266
      A(Snap([](const CompanySnapshot& s) { return std::max(Result(s), 0.0); })),    // 267
      X(34, [](const CompanySnapshot& s) { return PaymentKind(s) == "U" ? Account(s) : std::string(); }),  // 284
      ZeroAmounts(2),                                                                // 318
      X(1, [](const CompanySnapshot& s) { return Result(s) == 0 ? "1" : "0"; }),     // 352
  });
}

namespace {

bool Always(const CompanySnapshot&) { return true; }
bool Deductions1(const CompanySnapshot& s) { return s.declaration.M_REGDEDU1 == "+"; }
bool Deductions2(const CompanySnapshot& s) { return s.declaration.M_REGDEDU2 == "+"; }
bool Deductions3(const CompanySnapshot& s) { return s.declaration.M_REGDEDU3 == "+"; }
bool Deductions4(const CompanySnapshot& s) { return s.declaration.M_REGDEDU4 == "+"; }
bool Deductions5(const CompanySnapshot& s) { return s.declaration.M_REGDEDU5 == "+"; }
bool Deductions6(const CompanySnapshot& s) { return s.declaration.M_REGDEDU6 == "+"; }
bool Group(const CompanySnapshot& s) { return s.declaration.M_REGGRUPO == "+"; }
bool Cooperatives(const CompanySnapshot& s) {
  return s.declaration.M_REGTRIBU == "4" || s.declaration.M_REGDEDU7 == "+";
}
bool Restructuring(const CompanySnapshot& s) { return s.declaration.M_REGFUSIO == "+"; }
bool Transparency(const CompanySnapshot& s) { return s.declaration.M_REGTRIBU == "3"; }
bool JointTaxation(const CompanySnapshot& s) { return s.declaration.M_REGCONJU == "+"; }

const FilingPageWriter kPages[] = {
    {"1 ", 660, Always, IMPSO1, nullptr},
    {"2 ", 1870, Always, IMPSO2, Page2Sheets},
    {"3 ", 850, Always, IMPSO3, nullptr},
    {"4 ", 544, Always, IMPSO4, nullptr},
    {"5 ", 782, Always, IMPSO5, nullptr},
    {"6 ", 459, Always, IMPSO6, nullptr},
    {"7 ", 867, Always, IMPSO7, nullptr},
    {"8 ", 629, Always, IMPSO8, nullptr},
    {"10", 2499, Always, IMPSO10, nullptr},
    {"11", 2278, Always, IMPSO11, nullptr},
    {"12", 1802, Always, IMPSO12, nullptr},
    {"13", 1279, Always, IMPSO13, nullptr},
    {"14", 1105, Always, IMPSO14, nullptr},
    {"15", 2800, Deductions1, IMPSO15, nullptr},
    {"16", 1630, Deductions2, IMPSO16, nullptr},
    {"6B", 1462, Deductions3, IMPSO6B, nullptr},
    {"17", 3145, Deductions4, IMPSO17, nullptr},
    {"18", 2584, Deductions5, IMPSO18, nullptr},
    {"19", 1775, Always, IMPSO19, nullptr},
    {"2B", 715, Deductions6, IMPSO2B, nullptr},
    {"21", 252, Group, IMPSO21, nullptr},
    {"22", 1966, Cooperatives, IMPSO22, nullptr},
    {"23", 790, Restructuring, IMPSO23, nullptr},
    {"24", 2064, Transparency, IMPSO24, Page24Sheets},
    {"26", 994, JointTaxation, IMPSO26, nullptr},
    {"D ", 340, Always, IMPSOD, nullptr},
};

}  // namespace

const FilingPageWriter* FindFilingPage(std::string_view code) {
  for (const FilingPageWriter& w : kPages) {
    if (w.code == code) return &w;
  }
  return nullptr;
}

}  // namespace talvera
