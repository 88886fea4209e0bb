// F_DATOSINI: loading the declaration of the company being opened
// (LoadDeclaration).
#include "store/datosini.h"

#include <optional>
#include <string>
#include <vector>

#include "model/deductions.h"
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
  const std::vector<std::string> rows = LiveTextRows(at, "I3");
  if (rows.empty()) return;
  SetRegimeGlobals(d, I3Data::Decode({rows.front()}));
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
  const std::vector<std::string> rows = LiveTextRows(at, "T1");
  if (rows.empty()) return;
  for (const std::string& row : rows) {
    const MemberRow member = MemberRow::Decode(row);
    if (member.residence == "R") d.M_RESITRAN += member.percentage;
    if (member.residence == "X") d.M_NORETRAN += member.percentage;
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
