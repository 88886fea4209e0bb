// The texts of pages 1, 2 and 24 that a form page shows and the filing file
// writes: the characters of the declaration, the signers, the lists of
// persons, participations, shareholders and members, and how those lists
// spread over further sheets.  Both read the text sections only through
// these functions (which decode the rows with the codecs of
// model/text_rows.h), so a text shown and filed is read once, in one place.
//
//   const Administrator a = AdministratorIn(s, 2, 1);     // sheet 2, slot 1
//   a.person.nif;                                          // as stored
//   Figure amount = ParticipationAmount(1, 3);             // filed and shown
//   for (int sheet = 1; sheet <= Page2Sheets(s); ++sheet) ...
#ifndef TALVERA_OUTPUT_PAGE_LISTS_H_
#define TALVERA_OUTPUT_PAGE_LISTS_H_

#include <functional>
#include <string>

#include "model/figure.h"
#include "model/snapshot.h"
#include "model/text_rows.h"

namespace talvera {

using SnapshotCondition = std::function<bool(const CompanySnapshot&)>;

// ---- Page 1 -------------------------------------------------------------------

// The kind of declaration, from the result of the settlement (L5:19) and
// the bank row "BA": to pay "I" (cash, BA[36]) or "U" (direct debit), to
// refund "R" (waived, BA[37]) or "D", nil "N"; a space to pay or refund
// without a bank row.
std::string DeclarationType(const CompanySnapshot& s);

// The marks of the characters of the declaration, by the position of
// filing page 1 that writes them ("1" when the mark holds): the regime
// M_REGTRIBU with its transparency or cooperative type (148-159, 171,
// 185), the flags of the first "I3" row (163-198 but 192 and 194; false
// without "I3"), a tax base of 0 or less in "L1" (192; false without
// "L1"), the group regime M_REGGRUPO (194), the reduced rate "2" or "1" of
// "I3" character 53 (197, 198), a complementary declaration (254).  A
// position that holds no mark never holds.
SnapshotCondition MarkAt(int position);
// "I3" character 53 as stored: "1" (art. 29.1), "2" (transitional
// provision 22) or " ".
std::string ReducedRateMark(const CompanySnapshot& s);

// The average staff of 2016 as typed: permanent ("I3" characters 15-20) or
// not permanent (27-32).
std::string StaffText(const CompanySnapshot& s, bool permanent);

// The receipt number of the previous declaration when this one is
// complementary ("I3" character 8 "+"): "BA" characters 23-35, trimmed;
// "" otherwise.
std::string PreviousReceipt(const CompanySnapshot& s);

// The first person of "I4" who signs the certificate; return signer n
// (1-3), the persons who sign the return, in order.  A blank person when
// there is none.
PersonRows CertificateSigner(const CompanySnapshot& s);
PersonRows ReturnSigner(const CompanySnapshot& s, int n);

// ---- Page 2 -------------------------------------------------------------------

inline constexpr int kAdministratorSlots = 6;
inline constexpr int kParticipationSlots = 3;
inline constexpr int kShareholderSlots = 6;

// The persons of "I4" whose office is one of "123456789R", in list order;
// an "R" is a representative.  Their address and province are read only
// for a permanent establishment (M_REGTRIBU "9"), blank otherwise.
struct Administrator {
  PersonRows person;
  bool representative = false;
};
// Administrator slot `slot` (1-6) of sheet `sheet`: administrator
// 6 (sheet − 1) + slot, or an empty one.
Administrator AdministratorIn(const CompanySnapshot& s, int sheet, int slot);

// Participation slot `slot` (1-3) of sheet `sheet` ("P1"), shareholder slot
// `slot` (1-6) ("P2"): entry 3 (sheet − 1) + slot, or 6 (sheet − 1) + slot,
// or a blank one.
ParticipationRow ParticipationIn(const CompanySnapshot& s, int sheet, int slot);
ShareholderRow ShareholderIn(const CompanySnapshot& s, int sheet, int slot);
// Their amounts, and the total of the participations' amounts, filed only
// when the company has at most two of them.
Figure ParticipationAmount(int sheet, int slot);
Figure ParticipationsTotal();
Figure ShareholderAmount(int sheet, int slot);
// The list's two percentages, kept with its first entry: of the rest of
// the persons (1) and of the entities (2).
double ShareholdersPercentage(const CompanySnapshot& s, int which);

// The sheets page 2 needs.  Sheet k holds administrators 6k − 5 to 6k,
// participations 3k − 2 to 3k and shareholders 6k − 5 to 6k; a further
// sheet follows when a list goes on after the sheet's last slot: for the
// administrators, when any further person of "I4" follows the sheet's
// sixth administrator, whether or not that person holds an office.
int Page2Sheets(const CompanySnapshot& s);

// ---- Page 24 ------------------------------------------------------------------

inline constexpr int kMemberSlots = 11;

// The resident members' percentage (M_RESITRAN), 0 for type "4".
Figure ResidentMembersPercentage();

// Member slot `slot` (1-11) of sheet `sheet` ("T1"); its residence is read
// only for a European economic interest grouping (M_TIPOTRAN "4"), blank
// otherwise.
MemberRow MemberIn(const CompanySnapshot& s, int sheet, int slot);
// The member's share of the base (box::MembersBase) × percentage / 100,
// rounded.
Figure MemberShare(int sheet, int slot);
// The members not identified: what is left of 100 % by the list's
// percentages (rounded to 4 decimals), and the part of the base the
// members' shares leave when that is positive (0 otherwise).
double UnidentifiedPercentage(const CompanySnapshot& s);
Figure UnidentifiedShare();

// The sheets page 24 needs: 11 members on each.
int Page24Sheets(const CompanySnapshot& s);

}  // namespace talvera

#endif  // TALVERA_OUTPUT_PAGE_LISTS_H_
