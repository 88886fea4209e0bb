#include "output/page_lists.h"

#include <string_view>
#include <vector>

#include "model/amounts.h"
#include "model/form_boxes.h"
#include "model/settlement.h"
#include "model/special_regime_rules.h"
#include "output/filing_vocabulary.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"

namespace talvera {

using filing::Bank;
using filing::Entries;
using filing::I3;
using filing::Persons;

namespace {

// The first `n` persons with "+" in the mark `mark`.
std::vector<PersonRows> Marked(const CompanySnapshot& s, std::string PersonRows::*mark, size_t n) {
  std::vector<PersonRows> out;
  for (const PersonRows& p : Persons(s)) {
    if (out.size() < n && p.*mark == "+") out.push_back(p);
  }
  return out;
}

bool HoldsAnOffice(const PersonRows& p) {
  return std::string_view("123456789R").find(p.Office()) != std::string_view::npos;
}

// The entry of slot `slot` of sheet `sheet` in a list of `slots` per sheet
// (1-based), or "" past the list's end.
std::string EntryIn(const CompanySnapshot& s, std::string_view code, int sheet, int slot, int slots) {
  const std::vector<std::string> e = Entries(s, code);
  const size_t n = static_cast<size_t>(slots * (sheet - 1) + slot);
  return n >= 1 && n <= e.size() ? e[n - 1] : std::string();
}

// Sheet `sheet` of a list of `slots` per sheet is followed by another one.
bool GoesOn(size_t entries, int sheet, int slots) {
  return entries > static_cast<size_t>(slots * sheet);
}

// The administrators go on after sheet `sheet` when any person follows its
// last administrator.
bool AdministratorsGoOn(const CompanySnapshot& s, int sheet) {
  size_t counted = 0;
  for (const PersonRows& p : Persons(s)) {
    if (counted == static_cast<size_t>(kAdministratorSlots * sheet)) return true;
    if (HoldsAnOffice(p)) ++counted;
  }
  return false;
}

SnapshotCondition RegimeIs(char regime) {
  return [regime](const CompanySnapshot& s) { return s.declaration.M_REGTRIBU == std::string(1, regime); };
}

SnapshotCondition RegimeAndTypeAre(char regime, char type) {
  return [regime, type](const CompanySnapshot& s) {
    return s.declaration.M_REGTRIBU == std::string(1, regime) &&
           s.declaration.M_TIPOTRAN == std::string(1, type);
  };
}

// AREGIM n of "I3" is `c`.
SnapshotCondition FlagIs(int n, char c = '+') {
  return [n, c](const CompanySnapshot& s) { return I3(s).Flag(n) == c; };
}

bool NonPositiveBase(const CompanySnapshot& s) {
  return s.Present("L1") && s.Value(ElementOf(l1::kRow, l1::kBase)) <= 0;
}

bool GroupRegime(const CompanySnapshot& s) { return s.declaration.M_REGGRUPO == "+"; }

}  // namespace

// ---- Page 1 -------------------------------------------------------------------

std::string DeclarationType(const CompanySnapshot& s) {
  const double r = s.Value(ElementOf(l5::kRow, l5::kResult));
  const bool bank = s.Present("BA");
  const BankData b = Bank(s);
  if (r < 0) return bank && b.RefundWaived() ? "R" : bank ? "D" : " ";
  if (r > 0) return bank && b.PaidInCash() ? "I" : bank ? "U" : " ";
  return "N";
}

SnapshotCondition MarkAt(int position) {
  switch (position) {
    case 148: return RegimeIs('1');
    case 149: return RegimeIs('2');
    case 150: return RegimeIs('5');
    case 151: return RegimeIs('6');
    case 152: return RegimeIs('7');
    case 153: return RegimeAndTypeAre('3', '1');
    case 154: return RegimeAndTypeAre('3', '3');
    case 155: return RegimeAndTypeAre('3', '4');
    case 156: return RegimeAndTypeAre('4', '1');
    case 157: return RegimeAndTypeAre('4', '2');
    case 158: return RegimeAndTypeAre('4', '3');
    case 159: return RegimeIs('9');
    case 163: return FlagIs(11);
    case 164: return FlagIs(12);
    case 166: return FlagIs(23);
    case 169: return FlagIs(16);
    case 170: return FlagIs(i3::kReducedSize);
    case 171: return RegimeAndTypeAre('3', '5');
    case 173: return FlagIs(i3::kJoint);
    case 175: return FlagIs(i3::kMerger);
    case 177: return FlagIs(9);
    case 178: return FlagIs(13);
    case 179: return FlagIs(14);
    case 180: return FlagIs(20);
    case 185: return RegimeIs('8');
    case 190: return FlagIs(5);
    case 191: return FlagIs(7);
    case 192: return NonPositiveBase;
    case 193: return FlagIs(10);
    case 194: return GroupRegime;
    case 195: return FlagIs(17);
    case 196: return FlagIs(21);
    case 197: return FlagIs(i3::kSpecialRate, '2');
    case 198: return FlagIs(i3::kSpecialRate, '1');
    case 254: return FlagIs(i3::kComplementary);
    default: return [](const CompanySnapshot&) { return false; };
  }
}

std::string ReducedRateMark(const CompanySnapshot& s) {
  return std::string(1, I3(s).Flag(i3::kSpecialRate));
}

std::string StaffText(const CompanySnapshot& s, bool permanent) { return I3(s).APERSO(permanent ? 1 : 3); }

std::string PreviousReceipt(const CompanySnapshot& s) {
  return MarkAt(254)(s) ? std::string(Trim(Bank(s).Receipt())) : std::string();
}

PersonRows CertificateSigner(const CompanySnapshot& s) {
  const std::vector<PersonRows> p = Marked(s, &PersonRows::signs_certificate, 1);
  return p.empty() ? PersonRows{} : p[0];
}

PersonRows ReturnSigner(const CompanySnapshot& s, int n) {
  const std::vector<PersonRows> p = Marked(s, &PersonRows::signs_return, 3);
  return n >= 1 && static_cast<size_t>(n) <= p.size() ? p[static_cast<size_t>(n - 1)] : PersonRows{};
}

// ---- Page 2 -------------------------------------------------------------------

Administrator AdministratorIn(const CompanySnapshot& s, int sheet, int slot) {
  const size_t n = static_cast<size_t>(kAdministratorSlots * (sheet - 1) + slot);
  size_t counted = 0;
  for (const PersonRows& p : Persons(s)) {
    if (!HoldsAnOffice(p) || ++counted != n) continue;
    Administrator a{p, p.Office() == 'R'};
    if (s.declaration.M_REGTRIBU != "9") {
      a.person.office_data.address = std::string(i4::kAddress.width, ' ');
      a.person.office_data.province = std::string(i4::kProvince.width, ' ');
    }
    return a;
  }
  return {};
}

ParticipationRow ParticipationIn(const CompanySnapshot& s, int sheet, int slot) {
  return ParticipationRow::Decode(EntryIn(s, "P1", sheet, slot, kParticipationSlots));
}

ShareholderRow ShareholderIn(const CompanySnapshot& s, int sheet, int slot) {
  return ShareholderRow::Decode(EntryIn(s, "P2", sheet, slot, kShareholderSlots));
}

Figure ParticipationAmount(int sheet, int slot) {
  return SnapshotFigure([sheet, slot](const CompanySnapshot& s) { return ParticipationIn(s, sheet, slot).amount; });
}

Figure ParticipationsTotal() {
  return SnapshotFigure([](const CompanySnapshot& s) {
    const std::vector<std::string> e = Entries(s, "P1");
    if (e.size() > 2) return 0.0;
    double total = 0;
    for (const std::string& row : e) total = Money(total + ParticipationRow::Decode(row).amount);
    return total;
  });
}

Figure ShareholderAmount(int sheet, int slot) {
  return SnapshotFigure([sheet, slot](const CompanySnapshot& s) { return ShareholderIn(s, sheet, slot).amount; });
}

double ShareholdersPercentage(const CompanySnapshot& s, int which) {
  const ShareholderRow first = ShareholderIn(s, 1, 1);
  return which == 1 ? first.rest_of_persons : first.rest_of_entities;
}

int Page2Sheets(const CompanySnapshot& s) {
  const size_t participations = Entries(s, "P1").size();
  const size_t shareholders = Entries(s, "P2").size();
  int sheets = 1;
  while (AdministratorsGoOn(s, sheets) || GoesOn(participations, sheets, kParticipationSlots) ||
         GoesOn(shareholders, sheets, kShareholderSlots)) {
    ++sheets;
  }
  return sheets;
}

// ---- Page 24 ------------------------------------------------------------------

Figure ResidentMembersPercentage() {
  return SnapshotFigure([](const CompanySnapshot& s) {
    return s.declaration.M_TIPOTRAN == "4" ? 0.0 : s.declaration.M_RESITRAN;
  });
}

namespace {

double MembersBase(const CompanySnapshot& s) { return box::MembersBase().Evaluate(s); }

std::vector<double> Percentages(const CompanySnapshot& s) {
  std::vector<double> out;
  for (const std::string& row : Entries(s, "T1")) out.push_back(MemberRow::Decode(row).percentage);
  return out;
}

}  // namespace

MemberRow MemberIn(const CompanySnapshot& s, int sheet, int slot) {
  MemberRow m = MemberRow::Decode(EntryIn(s, "T1", sheet, slot, kMemberSlots));
  if (s.declaration.M_TIPOTRAN != "4") m.residence = " ";
  return m;
}

Figure MemberShare(int sheet, int slot) {
  return SnapshotFigure([sheet, slot](const CompanySnapshot& s) {
    return t1::Share(MembersBase(s), MemberIn(s, sheet, slot).percentage);
  });
}

double UnidentifiedPercentage(const CompanySnapshot& s) { return t1::UnidentifiedPercentage(Percentages(s)); }

Figure UnidentifiedShare() {
  return SnapshotFigure([](const CompanySnapshot& s) {
    return t1::UnidentifiedShare(MembersBase(s), Percentages(s));
  });
}

int Page24Sheets(const CompanySnapshot& s) {
  int sheets = 1;
  while (GoesOn(Entries(s, "T1").size(), sheets, kMemberSlots)) ++sheets;
  return sheets;
}

}  // namespace talvera
