// The layouts of the text sections of SOCCARAC: one codec per section.
//
// A text section is rows of fixed-width text.  Its layout lives here and
// nowhere else: the columns of each field as a `Cols` (1-based, as the
// layouts are written), and a struct whose Decode reads the section's rows
// and whose Encode gives them back.  Screens, the loading of a declaration,
// the filing file, the form pages, the accounts pages and the transfer all
// read the rows through these; the list editor's layouts name the same
// columns.  Fields are cut with Cut (padded with blanks past a row's end),
// numbers read with NumberIn (platform/fixed_text.h), dates with Ctod.
//
//   const I3Data i3 = I3Data::Decode(snapshot.TextRows("I3"));
//   if (i3.Flag(i3::kComplementary) == '+') ...
//   const MemberRow m = MemberRow::Decode(row);      // a row of "T1"
//   Cut(row, t1::kName);                            // its columns 11-39
#ifndef TALVERA_MODEL_TEXT_ROWS_H_
#define TALVERA_MODEL_TEXT_ROWS_H_

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/declaration.h"
#include "platform/date.h"
#include "platform/fixed_text.h"

namespace talvera {

// ---- Numbers and dates of the rows ------------------------------------------------

// A number as a list stores it: STR(value, width, decimals), spaces when
// it rounds to 0.
std::string ListNumberText(double value, Cols c, int decimals);
// The number in the columns rounded to `decimals`.
double RoundedNumberIn(std::string_view row, Cols c, int decimals);
// The "dd-mm-yy" date in the columns (CTOD: blank when it is not a date).
Date DateIn(std::string_view row, Cols c);

// ---- "I3": identification page 3 --------------------------------------------------
//
// Row 1, 77 characters:
//   1-14   AREGIM 1 to 14 (one character each)
//   15-38  APERSO 1 to 4 (six characters each)
//   39-42  M_HOJASREG
//   43-44  M_TIPOCOOP, two digits right-aligned (20, 25, 30 or 35)
//   45     M_TIPOTRAN: transparency type with regime 3, cooperative kind with 4
//   46-54  AREGIM 15 to 23
//   55-57  three spaces
//   58-63  M_PARTNOAF, 6 characters with 2 decimals
//   64-69  M_PARTPROF, likewise
//   70-77  M_FECHAFIR as "dd-mm-yy"
// Row 2, 60 characters: APERSO 5 to 14, six characters each.
// Rows 3 and 4, present only when not blank: ANODAT 1 and 2 (64 characters).

inline constexpr int kAregimCount = 23;
inline constexpr int kApersoCount = 14;
inline constexpr int kApersoWidth = 6;
inline constexpr int kAnodatCount = 2;
inline constexpr int kAnodatWidth = 64;
inline constexpr int kI3Row1Width = 77;
inline constexpr int kI3Row2Width = 60;

namespace i3 {
inline constexpr Cols kFirstFlags{1, 14};   // AREGIM 1-14
inline constexpr Cols kFirstStaff{15, 24};  // APERSO 1-4
inline constexpr Cols kHojasReg{39, 4};
inline constexpr Cols kCoopRate{43, 2};
inline constexpr Cols kTransparencyType{45, 1};
inline constexpr Cols kSecondFlags{46, 9};  // AREGIM 15-23
inline constexpr Cols kGap{55, 3};
inline constexpr Cols kPartNoAf{58, 6};
inline constexpr Cols kPartProf{64, 6};
inline constexpr Cols kFormulation{70, 8};
inline constexpr Cols kCause{1, kAnodatWidth};
inline constexpr int kRow1StaffCount = 4;  // APERSO 1-4 are in row 1

// AREGIM n (1-23), one character of row 1.
constexpr Cols Flag(int n) {
  return {n <= kFirstFlags.width ? n : kSecondFlags.first + n - kFirstFlags.width - 1, 1};
}
// APERSO n (1-14): 1-4 in row 1, 5-14 in row 2.
constexpr Cols Staff(int n) {
  return n <= kRow1StaffCount ? Cols{kFirstStaff.first + (n - 1) * kApersoWidth, kApersoWidth}
                              : Cols{(n - kRow1StaffCount - 1) * kApersoWidth + 1, kApersoWidth};
}

// The AREGIM elements the program reads by name.
inline constexpr int kRegime = 1;         // tax regime "0".."9"
inline constexpr int kGroup = 2;          // group taxation
inline constexpr int kJoint = 3;          // joint taxation
inline constexpr int kReducedSize = 4;    // reduced-size company
inline constexpr int kNoReducedA = 7;     // no reduced rate
inline constexpr int kComplementary = 8;  // complementary declaration
inline constexpr int kMerger = 15;        // merger regime
inline constexpr int kNoReducedB = 16;    // no reduced rate
inline constexpr int kSpecialRate = 22;   // " ", "1" or "2"
}  // namespace i3

// The data of section "I3".  The arrays are numbered from 1 as the program
// numbers them: AREGIM(16) is character 47 of row 1.
struct I3Data {
  std::array<std::string, kAregimCount> aregim;  // one character each
  std::array<std::string, kApersoCount> aperso;  // six characters each
  std::array<std::string, kAnodatCount> anodat;  // 64 characters each
  std::string M_HOJASREG = std::string(4, ' ');
  double M_TIPOCOOP = 0;
  std::string M_TIPOTRAN = " ";
  double M_PARTNOAF = 0;
  double M_PARTPROF = 0;
  Date M_FECHAFIR;

  // A blank page: blank flags, staff and texts, zeros and an empty date.
  I3Data();

  // The section's rows in order: row 1 gives the flags, staff 1-4 and the
  // single values, row 2 staff 5-14, rows 3 and 4 the cause texts; what is
  // missing reads as blanks, zeros and an empty date.
  static I3Data Decode(const std::vector<std::string>& rows);
  // Row 1 (77 characters), row 2 (60) and each cause text that is not blank.
  std::vector<std::string> Encode() const;

  // REQUIRES: 1 <= n <= the array's size.
  std::string& AREGIM(int n) { return aregim[static_cast<size_t>(n - 1)]; }
  const std::string& AREGIM(int n) const { return aregim[static_cast<size_t>(n - 1)]; }
  std::string& APERSO(int n) { return aperso[static_cast<size_t>(n - 1)]; }
  const std::string& APERSO(int n) const { return aperso[static_cast<size_t>(n - 1)]; }
  std::string& ANODAT(int n) { return anodat[static_cast<size_t>(n - 1)]; }
  const std::string& ANODAT(int n) const { return anodat[static_cast<size_t>(n - 1)]; }
  // The flag as one character (a blank for an empty text).
  char Flag(int n) const { return AREGIM(n).empty() ? ' ' : AREGIM(n)[0]; }
  // APERSO n as a number.
  double Staff(int n) const { return NumberInText(APERSO(n)); }

  bool operator==(const I3Data&) const = default;
};

// The reduced-rate code M_REDUDIME from the AREGIM flags 4, 7, 16 and 22:
// "0" when element 7 or 16 is "+"; else "5" when element 22 is "2"; else
// "4" when element 22 is "1"; else "1" when element 4 is "+"; else "0".
std::string ReducedRateCode(char element4, char element7, char element16, char element22);

// The regime globals of a declaration from its "I3" data, the same when
// page 3 is saved and when a declaration is loaded: M_REGTRIBU (AREGIM 1),
// M_REGGRUPO (2), M_REGCONJU (3), M_REGFUSIO ("+" when AREGIM 15 is "+",
// else one space), M_REDUDIME by the reduced-rate rule, and M_TIPOTRAN and
// M_TIPOCOOP as stored.
void SetRegimeGlobals(Declaration& d, const I3Data& data);

// ---- "I4": persons, two rows each --------------------------------------------------
//
// Row 1: 1-10 NIF, 11-45 name, 46 person "F"/"J", 47 office (A_CARGO code),
// 48 signs the return, 49 signs the certificate, 50 at the meeting
// "P"/"S", 51 signs the accounts.
// Row 2 (78 characters), the office data: 1-8 date of appointment
// "dd-mm-yy", 9-10 duration, 11-25 notary, 26-30 registry volume, 31-35
// folio, 36 entry, 37-38 province code, 39-53 address, 54-78 kept.
namespace i4 {
inline constexpr int kRowsPerPerson = 2;
inline constexpr Cols kNif{1, 10};
inline constexpr Cols kName{11, 35};
inline constexpr Cols kKind{46, 1};
inline constexpr Cols kOffice{47, 1};
inline constexpr Cols kSignsReturn{48, 1};
inline constexpr Cols kSignsCertificate{49, 1};
inline constexpr Cols kAtMeeting{50, 1};
inline constexpr Cols kSignsAccounts{51, 1};
inline constexpr Cols kOfficeRow{1, 78};
inline constexpr Cols kAppointed{1, 8};
inline constexpr Cols kDuration{9, 2};
inline constexpr Cols kNotary{11, 15};
inline constexpr Cols kRegisterVolume{26, 5};
inline constexpr Cols kRegisterFolio{31, 5};
inline constexpr Cols kRegisterEntry{36, 1};
inline constexpr Cols kProvince{37, 2};
inline constexpr Cols kAddress{39, 15};
inline constexpr Cols kKept{54, 25};
}  // namespace i4

// The office data of a person (row 2).
struct OfficeData {
  std::string appointed = std::string(8, ' ');  // "dd-mm-yy" as stored
  std::string duration = std::string(2, ' ');
  std::string notary = std::string(15, ' ');
  std::string volume = std::string(5, ' ');
  std::string folio = std::string(5, ' ');
  std::string entry = std::string(1, ' ');
  std::string province = std::string(2, ' ');
  std::string address = std::string(15, ' ');
  std::string kept = std::string(25, ' ');

  static OfficeData Decode(std::string_view row);
  std::string Encode() const;  // 78 characters
  Date AppointedDate() const;

  bool operator==(const OfficeData&) const = default;
};

struct PersonRows {
  std::string nif = std::string(10, ' ');
  std::string name = std::string(35, ' ');
  std::string kind = " ", office = " ", signs_return = " ", signs_certificate = " ",
              at_meeting = " ", signs_accounts = " ";
  OfficeData office_data;

  static PersonRows Decode(std::string_view row1, std::string_view row2);
  // Row 1 (51 characters) and row 2 (78).
  std::vector<std::string> Encode() const;
  // Row 1 holds nothing.
  bool Blank() const;
  char Office() const { return office[0]; }

  bool operator==(const PersonRows&) const = default;
};

// The persons of the rows of "I4", two rows each (a missing second row
// reads blank).
std::vector<PersonRows> DecodePersons(const std::vector<std::string>& rows);

// ---- The lists: "I2", "P1", "P2", "P3", "P4", "T1", "VI" -------------------------------
//
// One row per entry.  Amounts are 10 characters with 2 decimals,
// percentages 6 with 2 ("T1": 8 with 4); the list editor writes a number
// as spaces when it is 0.

// "I2": the activities.
namespace i2 {
inline constexpr Cols kName{1, 50};
inline constexpr Cols kCode{51, 6};
}  // namespace i2

struct ActivityRow {
  std::string name = std::string(50, ' ');
  std::string code = std::string(6, ' ');
  static ActivityRow Decode(std::string_view row);
  std::string Encode() const;
  bool operator==(const ActivityRow&) const = default;
};

// "P1": participations in other entities.
namespace p1 {
inline constexpr Cols kNif{1, 10};
inline constexpr Cols kName{11, 35};
inline constexpr Cols kProvince{46, 2};
inline constexpr Cols kAmount{48, 10};
inline constexpr Cols kPercentage{58, 6};
}  // namespace p1

struct ParticipationRow {
  std::string nif = std::string(10, ' ');
  std::string name = std::string(35, ' ');
  std::string province = std::string(2, ' ');
  double amount = 0;
  double percentage = 0;
  static ParticipationRow Decode(std::string_view row);
  std::string Encode() const;
  bool operator==(const ParticipationRow&) const = default;
};

// "P2": shareholders; the first entry also carries the percentages of the
// rest of the persons and of the entities.
namespace p2 {
inline constexpr Cols kNif{1, 10};
inline constexpr Cols kName{11, 29};
inline constexpr Cols kProvince{40, 2};
inline constexpr Cols kAmount{42, 10};
inline constexpr Cols kPercentage{52, 6};
inline constexpr Cols kKind{58, 1};
inline constexpr Cols kRepresentative{59, 1};
inline constexpr Cols kRestOfPersons{60, 6};
inline constexpr Cols kRestOfEntities{66, 6};
}  // namespace p2

struct ShareholderRow {
  std::string nif = std::string(10, ' ');
  std::string name = std::string(29, ' ');
  std::string province = std::string(2, ' ');
  double amount = 0;
  double percentage = 0;
  std::string kind = " ", representative = " ";
  double rest_of_persons = 0, rest_of_entities = 0;
  static ShareholderRow Decode(std::string_view row);
  std::string Encode() const;
  bool operator==(const ShareholderRow&) const = default;
};

// "P3": persons in tax havens; "P4": investments in tax havens.
namespace p3 {
inline constexpr Cols kNif{1, 17};
inline constexpr Cols kName{18, 21};
inline constexpr Cols kKind{39, 1};
inline constexpr Cols kCountryKey{40, 2};
inline constexpr Cols kCountryName{42, 11};
inline constexpr Cols kAmount{53, 10};
}  // namespace p3
namespace p4 {
inline constexpr Cols kKind{1, 1};
inline constexpr Cols kName{2, 23};
inline constexpr Cols kCountryName{25, 20};
inline constexpr Cols kCountryKey{45, 2};
inline constexpr Cols kAmount{47, 10};
inline constexpr Cols kPercentage{57, 6};
}  // namespace p4

// "T1": the members of a transparent entity.
namespace t1 {
inline constexpr Cols kNif{1, 10};
inline constexpr Cols kName{11, 29};
inline constexpr Cols kProvince{40, 2};
inline constexpr Cols kShare{42, 10};
inline constexpr Cols kPercentage{52, 8};
inline constexpr int kPercentageDecimals = 4;
inline constexpr Cols kKind{60, 1};
inline constexpr Cols kResidence{61, 1};  // "R" resident, "X" not resident
inline constexpr Cols kRepresentative{62, 1};
}  // namespace t1

struct MemberRow {
  std::string nif = std::string(10, ' ');
  std::string name = std::string(29, ' ');
  std::string province = std::string(2, ' ');
  double share = 0;
  double percentage = 0;  // 4 decimals
  std::string kind = " ", residence = " ", representative = " ";
  static MemberRow Decode(std::string_view row);
  std::string Encode() const;
  bool operator==(const MemberRow&) const = default;
};

// "VI": related-party operations.
namespace vi {
inline constexpr Cols kNif{1, 15};
inline constexpr Cols kName{16, 26};
inline constexpr Cols kProvince{42, 2};
inline constexpr Cols kAmount{44, 10};
inline constexpr Cols kKind{54, 1};
inline constexpr Cols kRelation{55, 1};
inline constexpr Cols kOperation{56, 2};
inline constexpr Cols kIncomeOrPayment{58, 1};
inline constexpr Cols kMethod{59, 2};
}  // namespace vi

// ---- "GR": group data -------------------------------------------------------------
//
//   row 1: 1-63 identifiers 1 to 7 (9 characters each), 64-66 three
//          spaces, 67-79 the first amount (13 characters, 2 decimals)
//   row 2: 1-63 identifiers 8 to 14, 64-66 a number of 3 digits, 67-79 the
//          second amount
namespace gr {
inline constexpr int kIdsPerRow = 7;
inline constexpr int kIdWidth = 9;
inline constexpr Cols kCount{64, 3};
inline constexpr Cols kAmount{67, 13};
// Identifier i (0-6) of a row.
constexpr Cols Id(int i) { return {1 + kIdWidth * i, kIdWidth}; }
}  // namespace gr

struct GroupData {
  std::array<std::string, 14> ids;  // AGRUPO[1..14], 9 characters each
  double first_amount = 0;
  double number = 0;
  double second_amount = 0;

  GroupData() { ids.fill(std::string(gr::kIdWidth, ' ')); }
  // Missing rows read blank.
  static GroupData Decode(const std::vector<std::string>& rows);
  std::vector<std::string> Encode() const;
  bool operator==(const GroupData&) const = default;
};

// ---- "FU": restructuring --------------------------------------------------------------
//
//   row 1: 1 kind ("A" merger, "B" split, "C" exchange of securities),
//          2-10 identifier and 11-55 name of the first entity, 56-63 the
//          date "dd-mm-yy", 64-75 the first amount (12 characters, 2 decimals)
//   row 2: 1 the kind again, 2-10 and 11-55 the second entity, 56-67 and
//          68-79 the second and third amounts
namespace fu {
inline constexpr Cols kKind{1, 1};
inline constexpr Cols kId{2, 9};
inline constexpr Cols kName{11, 45};
inline constexpr Cols kDate{56, 8};
inline constexpr Cols kFirstAmount{64, 12};   // row 1
inline constexpr Cols kSecondAmount{56, 12};  // row 2
inline constexpr Cols kThirdAmount{68, 12};   // row 2
}  // namespace fu

struct RestructuringData {
  std::string kind = " ";                          // AGRUPO[1]
  std::string first_id = std::string(9, ' ');      // AGRUPO[2]
  std::string first_name = std::string(45, ' ');   // AGRUPO[3]
  Date date;                                       // AGRUPO[4]
  double first_amount = 0;                         // AGRUPO[5]
  std::string second_id = std::string(9, ' ');     // AGRUPO[6]
  std::string second_name = std::string(45, ' ');  // AGRUPO[7]
  double second_amount = 0;                        // AGRUPO[8]
  double third_amount = 0;                         // AGRUPO[9]

  // Missing rows read blank.
  static RestructuringData Decode(const std::vector<std::string>& rows);
  std::vector<std::string> Encode() const;
  bool operator==(const RestructuringData&) const = default;
};

// ---- "BA": the bank row -------------------------------------------------------------
//
// One row, 37 characters, kept only while some character is not blank:
//   1-2 IBAN check digits ("ES" is not stored), 3-22 the 20 digits of the
//   account in five groups of four, 23-35 the receipt number of the
//   previous declaration, 36 "+" payment in cash, 37 "+" refund waived.
inline constexpr int kBankRowWidth = 37;
namespace ba {
inline constexpr Cols kCheckDigits{1, 2};
inline constexpr Cols kAccount{1, 22};  // check digits and the 20 digits
inline constexpr Cols kReceipt{23, 13};
inline constexpr Cols kCash{36, 1};
inline constexpr Cols kRefundWaived{37, 1};
// A_BANCO element i (1-9).
constexpr Cols Element(int i) {
  return i == 1   ? kCheckDigits
         : i <= 6 ? Cols{3 + 4 * (i - 2), 4}
         : i == 7 ? kReceipt
         : i == 8 ? kCash
                  : kRefundWaived;
}
}  // namespace ba

// A_BANCO: the nine elements of the bank row (1-based, element 0 unused).
struct BankData {
  std::array<std::string, 10> A_BANCO;

  BankData();
  // The elements of the section's row (blanks when it is shorter or
  // missing).
  static BankData Decode(const std::vector<std::string>& rows);
  // The section: the 37-character text of the elements, no row when it is
  // blank.
  std::vector<std::string> Encode() const;
  // The check digits and the 20 digits of the account (columns 1-22).
  std::string Account() const;
  const std::string& Receipt() const { return A_BANCO[7]; }
  bool PaidInCash() const { return A_BANCO[8] == "+"; }
  bool RefundWaived() const { return A_BANCO[9] == "+"; }
  bool operator==(const BankData&) const = default;
};

// ---- "IG": the management report ----------------------------------------------------

inline constexpr int kReportLines = 8;
inline constexpr int kReportWidth = 60;

struct ManagementReport {
  std::array<std::string, kReportLines> lines;  // 60 characters each

  ManagementReport() { lines.fill(std::string(kReportWidth, ' ')); }
  // Missing rows read blank.
  static ManagementReport Decode(const std::vector<std::string>& rows);
  std::vector<std::string> Encode() const;
};

// ---- "CJ", "CE": the certificate of the general meeting ------------------------------
//
// "CJ" row 1 (77 characters):
//   1 model "1".."8" | 2-16 place | 17-24 certificate date | 25-27, 28-30
//   audit report pages | 31-45 newspaper | 46-53 its date | 54-61 gazette date
//   | 62 convocation "1"/"2" | 63-65 partners present | 66-68 % present |
//   69-71 partners represented | 72-74 % represented | 75-77 % approving
// rows 2 and 3: the application of the result; row 4: how the meeting was
// convened (models 5, 6) or, with row 5, the approval of the minutes
// (models 3, 4).  Dates are "dd-mm-yy", numbers right-aligned.
// "CE": columns 18-25 of its row, the date the meeting was held.
namespace cj {
inline constexpr Cols kModel{1, 1};
inline constexpr Cols kPlace{2, 15};
inline constexpr Cols kCertificateDate{17, 8};
inline constexpr Cols kAuditFrom{25, 3};
inline constexpr Cols kAuditTo{28, 3};
inline constexpr Cols kNewspaper{31, 15};
inline constexpr Cols kNewspaperDate{46, 8};
inline constexpr Cols kGazetteDate{54, 8};
inline constexpr Cols kConvocation{62, 1};
inline constexpr Cols kPresent{63, 3};
inline constexpr Cols kPresentPct{66, 3};
inline constexpr Cols kRepresented{69, 3};
inline constexpr Cols kRepresentedPct{72, 3};
inline constexpr Cols kApprovingPct{75, 3};
inline constexpr Cols kLine{1, 60};  // rows 2-5
inline constexpr Cols kMeetingDate{18, 8};  // of the "CE" row
inline constexpr int kMeetingRowWidth = 78;
}  // namespace cj

struct Certificate {
  std::string model = " ";  // "1".."8", blank when none
  std::string place = std::string(15, ' ');
  Date certificate_date;
  double audit_from = 0, audit_to = 0;
  std::string newspaper = std::string(15, ' ');
  Date newspaper_date, gazette_date;
  std::string convocation = "1";
  double present = 0, present_pct = 0, represented = 0, represented_pct = 0, approving_pct = 0;
  std::string result1 = std::string(60, ' '), result2 = std::string(60, ' ');
  std::string line4 = std::string(60, ' '), line5 = std::string(60, ' ');

  // The certificate of the text rows of "CJ" (blank data, model blank, when
  // there are none; missing rows blank).
  static Certificate Decode(const std::vector<std::string>& rows);
  // Row 1 of "CJ" (77 characters).
  std::string EncodeRow() const;
  // The model as a number 1..8; 0 when blank or not a model.
  int ModelNumber() const;
};

// The meeting date of the "CE" rows (columns 18-25); blank without "CE".
Date MeetingDate(const std::vector<std::string>& ce_rows);
// The "CE" row (78 characters) with the meeting date: the stored row with
// columns 18-25 written over, or a blank one.
std::string MeetingRow(const std::vector<std::string>& ce_rows, Date meeting);

}  // namespace talvera

#endif  // TALVERA_MODEL_TEXT_ROWS_H_
