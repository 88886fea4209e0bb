// F_DATOSINI: loading the declaration of the company being opened
// (LoadDeclaration).
#include "store/datosini.h"

#include <optional>
#include <string>
#include <vector>

#include "model/deductions.h"
#include "platform/dbf_value.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "store/sections.h"
#include "store/store.h"

namespace talvera {
namespace {

constexpr char kYes[] = "+";

// The first row of a numeric section (70 values), or nothing.
using SectionValues = std::optional<Amounts<70>>;

SectionValues ReadSection(const StoreAccess& at, std::string_view code) {
  Amounts<70> values;
  if (!ReadNumericRow(at, code, &values)) return std::nullopt;
  return values;
}

// Value n of a section that may be missing (0 then).
double V(const SectionValues& s, int n) { return s ? (*s)[n] : 0.0; }

// The sum of values first..last (SumOfRounded); 0 for a missing section.
double Sum(const SectionValues& s, int first, int last) {
  return s ? SumOfRounded(*s, {first, last}) : 0.0;
}

// True when some value first..last is not zero.
bool AnyNonZero(const SectionValues& s, int first, int last) {
  for (int n = first; n <= last; ++n) {
    if (V(s, n) != 0) return true;
  }
  return false;
}

// True when value a plus value b is not zero.
bool PairNonZero(const SectionValues& s, int a, int b) {
  return SumOfRounded({V(s, a), V(s, b)}) != 0;
}

// Character n (1-based) of a text row; a blank past its end.
char CharAt(std::string_view text, int n) {
  return n >= 1 && static_cast<size_t>(n) <= text.size() ? text[static_cast<size_t>(n) - 1] : ' ';
}

// The number written in characters first..first+width-1 (0 when blank or
// not a number).
double NumberAt(std::string_view text, int first, int width) {
  double value = 0;
  (void)ParseNumber(Columns(text, first, width), &value);
  return value;
}

// The rows of a text section that are not marked deleted.
std::vector<std::string> LiveRows(const StoreAccess& at, std::string_view code) {
  std::vector<std::string> texts;
  for (const TextRow& row : ReadTextSection(at, code)) {
    if (!row.deleted) texts.push_back(row.text);
  }
  return texts;
}

// Step 3: the adjustments of section "A2".
void LoadAdjustments(const StoreAccess& at, Declaration& d) {
  const SectionValues a2 = ReadSection(at, "A2");
  if (!a2) return;
  d.M_AJUSPOSI = Sum(a2, 2, 8);
  d.M_AJUSNEGA = Sum(a2, 9, 16);
  d.M_BASETRAN = V(a2, 29);
}

// Step 4: the regime globals from the first row of "I3".
void LoadRegime(const StoreAccess& at, Declaration& d) {
  const std::vector<std::string> rows = LiveRows(at, "I3");
  if (rows.empty()) return;
  const std::string_view row = rows.front();
  d.M_REGTRIBU = std::string(1, CharAt(row, kI3Regime));
  d.M_REGGRUPO = std::string(1, CharAt(row, kI3Group));
  d.M_REGCONJU = std::string(1, CharAt(row, kI3Joint));
  d.M_TIPOCOOP = NumberAt(row, kI3CoopRate, 2);
  d.M_TIPOTRAN = std::string(1, CharAt(row, kI3TransparencyType));
  d.M_REGFUSIO = std::string(1, CharAt(row, kI3Merger));
  d.M_REDUDIME = ReducedRateCode(CharAt(row, kI3ReducedSize), CharAt(row, kI3NoReducedA),
                                 CharAt(row, kI3NoReducedB), CharAt(row, kI3SpecialRate));
}

// Step 5: the pages of tax havens and related parties are present.
void LoadPresenceFlags(const StoreAccess& at, Declaration& d) {
  d.M_REGPARAI = TaxHavensFlag(at);
  d.M_REGVINCU = RelatedPartiesFlag(at);
}

// The deduction sections read once for steps 6 and 8.
struct DeductionSections {
  SectionValues d[9];  // d[1] .. d[8]: "D1" .. "D8"
  SectionValues a6;
};

DeductionSections ReadDeductions(const StoreAccess& at) {
  DeductionSections s;
  for (int k = 1; k <= 8; ++k) s.d[k] = ReadSection(at, "D" + std::to_string(k));
  s.a6 = ReadSection(at, "A6");
  return s;
}

// Step 6: the flags of the deduction pages; a flag is only ever set here.
void LoadDeductionFlags(const DeductionSections& s, Declaration& d) {
  auto set = [](std::string& flag, bool condition) {
    if (condition) flag = kYes;
  };
  const SectionValues* D = s.d;
  set(d.M_REGDEDU2, AnyNonZero(D[1], 2, 8));
  set(d.M_REGDEDU4, AnyNonZero(D[1], 9, 32));
  set(d.M_REGDEDU5, AnyNonZero(D[1], 9, 32));
  set(d.M_REGDEDU4, AnyNonZero(D[2], 1, 51));
  set(d.M_REGDEDU5, AnyNonZero(D[2], 1, 51) || AnyNonZero(D[2], 54, 61));
  set(d.M_REGDEDU5, AnyNonZero(D[3], 1, 13));
  set(d.M_REGDEDU2, AnyNonZero(D[3], 14, 27));
  set(d.M_REGDEDU3, AnyNonZero(D[4], 1, 22));
  if (D[5]) set(d.M_REGTRIBU == "4" ? d.M_REGDEDU7 : d.M_REGDEDU1, true);
  set(d.M_REGDEDU7, AnyNonZero(D[6], 15, 31));
  set(d.M_REGDEDU1, D[7].has_value());
  for (int k = 1; k <= 10; ++k) set(d.M_REGDEDU1, PairNonZero(D[8], k, k + 14));
  for (int k = 11; k <= 12; ++k) set(d.M_REGDEDU2, PairNonZero(D[8], k, k + 14));
  set(d.M_REGDEDU2, V(D[8], 13) != 0 || V(D[8], 14) != 0);
  set(d.M_REGDEDU6, PairNonZero(s.a6, 3, 29));
}

// Step 7: the shares of the members of a transparent entity.
void LoadTransparency(const StoreAccess& at, Declaration& d) {
  if (d.M_REGTRIBU != "3") return;
  const std::vector<std::string> rows = LiveRows(at, "T1");
  if (rows.empty()) return;
  for (const std::string& row : rows) {
    const double share = Round(NumberAt(row, kT1Percentage, 8), 4);
    const char residence = CharAt(row, kT1Residence);
    if (residence == 'R') d.M_RESITRAN += share;
    if (residence == 'X') d.M_NORETRAN += share;
  }
  d.M_NOIDTRAN = Round(100 - d.M_RESITRAN - d.M_NORETRAN, 4);
}

// Step 8: the deduction totals, when some deduction page is in use.
void LoadDeductionTotals(const DeductionSections& s, Declaration& d) {
  if (d.M_REGDEDU1 != kYes && d.M_REGDEDU2 != kYes && d.M_REGDEDU3 != kYes &&
      d.M_REGDEDU4 != kYes) {
    return;
  }
  for (int section = 1; section <= 8; ++section) {
    if (s.d[section]) RefreshSummary(section, *s.d[section], d.A_DEDUC);
  }
}

}  // namespace

std::string ReducedRateCode(char element4, char element7, char element16, char element22) {
  if (element7 == '+' || element16 == '+') return "0";
  if (element22 == '2') return "5";
  if (element22 == '1') return "4";
  if (element4 == '+') return "1";
  return "0";
}

std::string TaxHavensFlag(const StoreAccess& at) {
  const bool present = TextSectionExists(at, "P3") || TextSectionExists(at, "P4");
  return present ? kYes : " ";
}

std::string RelatedPartiesFlag(const StoreAccess& at) {
  return TextSectionExists(at, "VI") ? kYes : " ";
}

Declaration EmptyDeclaration() {
  Declaration d;  // arrays zero, M_REGTRIBU and M_REDUDIME "0", flags " "
  d.M_TIPOTRAN = " ";
  d.M_TIPOCOOP = 0;
  d.M_NOIDTRAN = 100;
  return d;
}

Declaration LoadDeclaration(const StoreAccess& at) {
  Declaration d = EmptyDeclaration();
  LoadNumericSection(at, "B ", BalanceRows(d));
  LoadNumericSection(at, "PE", AccountRows(d));
  LoadAdjustments(at, d);
  LoadRegime(at, d);
  LoadPresenceFlags(at, d);
  const DeductionSections deductions = ReadDeductions(at);
  LoadDeductionFlags(deductions, d);
  LoadTransparency(at, d);
  LoadDeductionTotals(deductions, d);
  return d;
}

}  // namespace talvera
