#include "model/text_rows.h"

#include "platform/number_text.h"
#include "platform/text_forms.h"

namespace talvera {
namespace {

// Row n (0-based) of a section, empty past its end.
std::string_view RowOf(const std::vector<std::string>& rows, size_t n) {
  return n < rows.size() ? std::string_view(rows[n]) : std::string_view();
}

constexpr char kYes[] = "+";

}  // namespace

std::string ListNumberText(double value, Cols c, int decimals) {
  if (Round(value, decimals) == 0) return std::string(static_cast<size_t>(c.width), ' ');
  return Str(value, c.width, decimals);
}

double RoundedNumberIn(std::string_view row, Cols c, int decimals) {
  return Round(NumberIn(row, c), decimals);
}

Date DateIn(std::string_view row, Cols c) { return Ctod(Cut(row, c)); }

// ---- "I3" ---------------------------------------------------------------------------

I3Data::I3Data() {
  aregim.fill(" ");
  aperso.fill(std::string(kApersoWidth, ' '));
  anodat.fill(std::string(kAnodatWidth, ' '));
}

I3Data I3Data::Decode(const std::vector<std::string>& rows) {
  I3Data d;
  if (!rows.empty()) {
    const std::string_view row = rows[0];
    for (int n = 1; n <= kAregimCount; ++n) d.AREGIM(n) = Cut(row, i3::Flag(n));
    for (int n = 1; n <= i3::kRow1StaffCount; ++n) d.APERSO(n) = Cut(row, i3::Staff(n));
    d.M_HOJASREG = Cut(row, i3::kHojasReg);
    d.M_TIPOCOOP = NumberIn(row, i3::kCoopRate);
    d.M_TIPOTRAN = Cut(row, i3::kTransparencyType);
    d.M_PARTNOAF = NumberIn(row, i3::kPartNoAf);
    d.M_PARTPROF = NumberIn(row, i3::kPartProf);
    d.M_FECHAFIR = DateIn(row, i3::kFormulation);
  }
  if (rows.size() > 1) {
    for (int n = i3::kRow1StaffCount + 1; n <= kApersoCount; ++n) {
      d.APERSO(n) = Cut(rows[1], i3::Staff(n));
    }
  }
  for (int n = 1; n <= kAnodatCount; ++n) {
    const size_t k = static_cast<size_t>(n + 1);
    if (rows.size() > k) d.ANODAT(n) = Cut(rows[k], i3::kCause);
  }
  return d;
}

std::vector<std::string> I3Data::Encode() const {
  std::string row1, row2;
  for (int n = 1; n <= kAregimCount; ++n) Put(row1, i3::Flag(n), AREGIM(n));
  for (int n = 1; n <= i3::kRow1StaffCount; ++n) Put(row1, i3::Staff(n), APERSO(n));
  Put(row1, i3::kHojasReg, M_HOJASREG);
  Put(row1, i3::kCoopRate, Str(M_TIPOCOOP, i3::kCoopRate.width));
  Put(row1, i3::kTransparencyType, M_TIPOTRAN);
  Put(row1, i3::kGap, "");
  Put(row1, i3::kPartNoAf, Str(M_PARTNOAF, i3::kPartNoAf.width, 2));
  Put(row1, i3::kPartProf, Str(M_PARTPROF, i3::kPartProf.width, 2));
  Put(row1, i3::kFormulation, Dtoc(M_FECHAFIR));
  for (int n = i3::kRow1StaffCount + 1; n <= kApersoCount; ++n) {
    Put(row2, i3::Staff(n), APERSO(n));
  }
  std::vector<std::string> rows = {row1, row2};
  for (const std::string& cause : anodat) {
    if (!IsBlank(cause)) rows.push_back(PadRight(cause, kAnodatWidth));
  }
  return rows;
}

std::string ReducedRateCode(char element4, char element7, char element16, char element22) {
  if (element7 == '+' || element16 == '+') return "0";
  if (element22 == '2') return "5";
  if (element22 == '1') return "4";
  if (element4 == '+') return "1";
  return "0";
}

void SetRegimeGlobals(Declaration& d, const I3Data& data) {
  d.M_REGTRIBU = std::string(1, data.Flag(i3::kRegime));
  d.M_REGGRUPO = std::string(1, data.Flag(i3::kGroup));
  d.M_REGCONJU = std::string(1, data.Flag(i3::kJoint));
  d.M_REGFUSIO = data.Flag(i3::kMerger) == '+' ? kYes : " ";
  d.M_REDUDIME = ReducedRateCode(data.Flag(i3::kReducedSize), data.Flag(i3::kNoReducedA),
                                 data.Flag(i3::kNoReducedB), data.Flag(i3::kSpecialRate));
  d.M_TIPOTRAN = PadRight(data.M_TIPOTRAN, 1);
  d.M_TIPOCOOP = data.M_TIPOCOOP;
}

// ---- "I4" ---------------------------------------------------------------------------

OfficeData OfficeData::Decode(std::string_view row) {
  OfficeData o;
  o.appointed = Cut(row, i4::kAppointed);
  o.duration = Cut(row, i4::kDuration);
  o.notary = Cut(row, i4::kNotary);
  o.volume = Cut(row, i4::kRegisterVolume);
  o.folio = Cut(row, i4::kRegisterFolio);
  o.entry = Cut(row, i4::kRegisterEntry);
  o.province = Cut(row, i4::kProvince);
  o.address = Cut(row, i4::kAddress);
  o.kept = Cut(row, i4::kKept);
  return o;
}

std::string OfficeData::Encode() const {
  std::string row;
  Put(row, i4::kAppointed, appointed);
  Put(row, i4::kDuration, duration);
  Put(row, i4::kNotary, notary);
  Put(row, i4::kRegisterVolume, volume);
  Put(row, i4::kRegisterFolio, folio);
  Put(row, i4::kRegisterEntry, entry);
  Put(row, i4::kProvince, province);
  Put(row, i4::kAddress, address);
  Put(row, i4::kKept, kept);
  return row;
}

Date OfficeData::AppointedDate() const { return DateIn(appointed, {1, i4::kAppointed.width}); }

PersonRows PersonRows::Decode(std::string_view row1, std::string_view row2) {
  PersonRows p;
  p.nif = Cut(row1, i4::kNif);
  p.name = Cut(row1, i4::kName);
  p.kind = Cut(row1, i4::kKind);
  p.office = Cut(row1, i4::kOffice);
  p.signs_return = Cut(row1, i4::kSignsReturn);
  p.signs_certificate = Cut(row1, i4::kSignsCertificate);
  p.at_meeting = Cut(row1, i4::kAtMeeting);
  p.signs_accounts = Cut(row1, i4::kSignsAccounts);
  p.office_data = OfficeData::Decode(row2);
  return p;
}

std::vector<std::string> PersonRows::Encode() const {
  std::string row1;
  Put(row1, i4::kNif, nif);
  Put(row1, i4::kName, name);
  Put(row1, i4::kKind, kind);
  Put(row1, i4::kOffice, office);
  Put(row1, i4::kSignsReturn, signs_return);
  Put(row1, i4::kSignsCertificate, signs_certificate);
  Put(row1, i4::kAtMeeting, at_meeting);
  Put(row1, i4::kSignsAccounts, signs_accounts);
  return {row1, office_data.Encode()};
}

bool PersonRows::Blank() const {
  return IsBlank(nif + name + kind + office + signs_return + signs_certificate + at_meeting +
                 signs_accounts);
}

std::vector<PersonRows> DecodePersons(const std::vector<std::string>& rows) {
  std::vector<PersonRows> out;
  for (size_t i = 0; i < rows.size(); i += i4::kRowsPerPerson) {
    out.push_back(PersonRows::Decode(rows[i], RowOf(rows, i + 1)));
  }
  return out;
}

// ---- The lists ------------------------------------------------------------------------

ActivityRow ActivityRow::Decode(std::string_view row) {
  return {Cut(row, i2::kName), Cut(row, i2::kCode)};
}

std::string ActivityRow::Encode() const {
  std::string row;
  Put(row, i2::kName, name);
  Put(row, i2::kCode, code);
  return row;
}

ParticipationRow ParticipationRow::Decode(std::string_view row) {
  ParticipationRow p;
  p.nif = Cut(row, p1::kNif);
  p.name = Cut(row, p1::kName);
  p.province = Cut(row, p1::kProvince);
  p.amount = RoundedNumberIn(row, p1::kAmount, 2);
  p.percentage = RoundedNumberIn(row, p1::kPercentage, 2);
  return p;
}

std::string ParticipationRow::Encode() const {
  std::string row;
  Put(row, p1::kNif, nif);
  Put(row, p1::kName, name);
  Put(row, p1::kProvince, province);
  Put(row, p1::kAmount, ListNumberText(amount, p1::kAmount, 2));
  Put(row, p1::kPercentage, ListNumberText(percentage, p1::kPercentage, 2));
  return row;
}

ShareholderRow ShareholderRow::Decode(std::string_view row) {
  ShareholderRow p;
  p.nif = Cut(row, p2::kNif);
  p.name = Cut(row, p2::kName);
  p.province = Cut(row, p2::kProvince);
  p.amount = RoundedNumberIn(row, p2::kAmount, 2);
  p.percentage = RoundedNumberIn(row, p2::kPercentage, 2);
  p.kind = Cut(row, p2::kKind);
  p.representative = Cut(row, p2::kRepresentative);
  p.rest_of_persons = RoundedNumberIn(row, p2::kRestOfPersons, 2);
  p.rest_of_entities = RoundedNumberIn(row, p2::kRestOfEntities, 2);
  return p;
}

std::string ShareholderRow::Encode() const {
  std::string row;
  Put(row, p2::kNif, nif);
  Put(row, p2::kName, name);
  Put(row, p2::kProvince, province);
  Put(row, p2::kAmount, ListNumberText(amount, p2::kAmount, 2));
  Put(row, p2::kPercentage, ListNumberText(percentage, p2::kPercentage, 2));
  Put(row, p2::kKind, kind);
  Put(row, p2::kRepresentative, representative);
  Put(row, p2::kRestOfPersons, ListNumberText(rest_of_persons, p2::kRestOfPersons, 2));
  Put(row, p2::kRestOfEntities, ListNumberText(rest_of_entities, p2::kRestOfEntities, 2));
  return row;
}

MemberRow MemberRow::Decode(std::string_view row) {
  MemberRow m;
  m.nif = Cut(row, t1::kNif);
  m.name = Cut(row, t1::kName);
  m.province = Cut(row, t1::kProvince);
  m.share = RoundedNumberIn(row, t1::kShare, 2);
  m.percentage = RoundedNumberIn(row, t1::kPercentage, t1::kPercentageDecimals);
  m.kind = Cut(row, t1::kKind);
  m.residence = Cut(row, t1::kResidence);
  m.representative = Cut(row, t1::kRepresentative);
  return m;
}

std::string MemberRow::Encode() const {
  std::string row;
  Put(row, t1::kNif, nif);
  Put(row, t1::kName, name);
  Put(row, t1::kProvince, province);
  Put(row, t1::kShare, ListNumberText(share, t1::kShare, 2));
  Put(row, t1::kPercentage, ListNumberText(percentage, t1::kPercentage, t1::kPercentageDecimals));
  Put(row, t1::kKind, kind);
  Put(row, t1::kResidence, residence);
  Put(row, t1::kRepresentative, representative);
  return row;
}

// ---- "GR" ---------------------------------------------------------------------------

GroupData GroupData::Decode(const std::vector<std::string>& rows) {
  GroupData d;
  for (int r = 0; r < 2; ++r) {
    const std::string_view row = RowOf(rows, static_cast<size_t>(r));
    for (int i = 0; i < gr::kIdsPerRow; ++i) {
      d.ids[static_cast<size_t>(r * gr::kIdsPerRow + i)] = Cut(row, gr::Id(i));
    }
    const double amount = RoundedNumberIn(row, gr::kAmount, 2);
    if (r == 0) {
      d.first_amount = amount;
    } else {
      d.second_amount = amount;
      d.number = NumberIn(row, gr::kCount);
    }
  }
  return d;
}

std::vector<std::string> GroupData::Encode() const {
  std::string rows[2];
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < gr::kIdsPerRow; ++i) {
      Put(rows[r], gr::Id(i), ids[static_cast<size_t>(r * gr::kIdsPerRow + i)]);
    }
  }
  Put(rows[0], gr::kCount, "");
  Put(rows[0], gr::kAmount, Str(first_amount, gr::kAmount.width, 2));
  Put(rows[1], gr::kCount, Str(number, gr::kCount.width));
  Put(rows[1], gr::kAmount, Str(second_amount, gr::kAmount.width, 2));
  return {rows[0], rows[1]};
}

// ---- "FU" ---------------------------------------------------------------------------

RestructuringData RestructuringData::Decode(const std::vector<std::string>& rows) {
  RestructuringData d;
  const std::string_view row1 = RowOf(rows, 0), row2 = RowOf(rows, 1);
  d.kind = Cut(row1, fu::kKind);
  d.first_id = Cut(row1, fu::kId);
  d.first_name = Cut(row1, fu::kName);
  d.date = DateIn(row1, fu::kDate);
  d.first_amount = RoundedNumberIn(row1, fu::kFirstAmount, 2);
  d.second_id = Cut(row2, fu::kId);
  d.second_name = Cut(row2, fu::kName);
  d.second_amount = RoundedNumberIn(row2, fu::kSecondAmount, 2);
  d.third_amount = RoundedNumberIn(row2, fu::kThirdAmount, 2);
  return d;
}

std::vector<std::string> RestructuringData::Encode() const {
  std::string row1, row2;
  Put(row1, fu::kKind, kind);
  Put(row1, fu::kId, first_id);
  Put(row1, fu::kName, first_name);
  Put(row1, fu::kDate, Dtoc(date));
  Put(row1, fu::kFirstAmount, Str(first_amount, fu::kFirstAmount.width, 2));
  Put(row2, fu::kKind, kind);
  Put(row2, fu::kId, second_id);
  Put(row2, fu::kName, second_name);
  Put(row2, fu::kSecondAmount, Str(second_amount, fu::kSecondAmount.width, 2));
  Put(row2, fu::kThirdAmount, Str(third_amount, fu::kThirdAmount.width, 2));
  return {row1, row2};
}

// ---- "BA" ---------------------------------------------------------------------------

BankData::BankData() {
  A_BANCO[0] = "";
  for (int i = 1; i <= 9; ++i) A_BANCO[static_cast<size_t>(i)] = std::string(ba::Element(i).width, ' ');
}

BankData BankData::Decode(const std::vector<std::string>& rows) {
  BankData b;
  const std::string_view text = RowOf(rows, 0);
  for (int i = 1; i <= 9; ++i) b.A_BANCO[static_cast<size_t>(i)] = Cut(text, ba::Element(i));
  return b;
}

std::vector<std::string> BankData::Encode() const {
  std::string row;
  for (int i = 1; i <= 9; ++i) Put(row, ba::Element(i), A_BANCO[static_cast<size_t>(i)]);
  if (IsBlank(row)) return {};
  return {row};
}

std::string BankData::Account() const {
  std::string digits;
  for (int i = 1; i <= 6; ++i) digits += A_BANCO[static_cast<size_t>(i)];
  return digits;
}

// ---- "IG" ---------------------------------------------------------------------------

ManagementReport ManagementReport::Decode(const std::vector<std::string>& rows) {
  ManagementReport r;
  for (size_t i = 0; i < r.lines.size(); ++i) r.lines[i] = Cut(RowOf(rows, i), {1, kReportWidth});
  return r;
}

std::vector<std::string> ManagementReport::Encode() const {
  return std::vector<std::string>(lines.begin(), lines.end());
}

// ---- "CJ", "CE" ---------------------------------------------------------------------

Certificate Certificate::Decode(const std::vector<std::string>& rows) {
  Certificate c;
  if (rows.empty()) return c;
  const std::string_view r = rows[0];
  c.model = Cut(r, cj::kModel);
  c.place = Cut(r, cj::kPlace);
  c.certificate_date = DateIn(r, cj::kCertificateDate);
  c.audit_from = NumberIn(r, cj::kAuditFrom);
  c.audit_to = NumberIn(r, cj::kAuditTo);
  c.newspaper = Cut(r, cj::kNewspaper);
  c.newspaper_date = DateIn(r, cj::kNewspaperDate);
  c.gazette_date = DateIn(r, cj::kGazetteDate);
  c.convocation = Cut(r, cj::kConvocation);
  c.present = NumberIn(r, cj::kPresent);
  c.present_pct = NumberIn(r, cj::kPresentPct);
  c.represented = NumberIn(r, cj::kRepresented);
  c.represented_pct = NumberIn(r, cj::kRepresentedPct);
  c.approving_pct = NumberIn(r, cj::kApprovingPct);
  c.result1 = Cut(RowOf(rows, 1), cj::kLine);
  c.result2 = Cut(RowOf(rows, 2), cj::kLine);
  c.line4 = Cut(RowOf(rows, 3), cj::kLine);
  c.line5 = Cut(RowOf(rows, 4), cj::kLine);
  return c;
}

std::string Certificate::EncodeRow() const {
  std::string row;
  Put(row, cj::kModel, model);
  Put(row, cj::kPlace, place);
  Put(row, cj::kCertificateDate, Dtoc(certificate_date));
  Put(row, cj::kAuditFrom, Str(audit_from, cj::kAuditFrom.width));
  Put(row, cj::kAuditTo, Str(audit_to, cj::kAuditTo.width));
  Put(row, cj::kNewspaper, newspaper);
  Put(row, cj::kNewspaperDate, Dtoc(newspaper_date));
  Put(row, cj::kGazetteDate, Dtoc(gazette_date));
  Put(row, cj::kConvocation, convocation);
  Put(row, cj::kPresent, Str(present, cj::kPresent.width));
  Put(row, cj::kPresentPct, Str(present_pct, cj::kPresentPct.width));
  Put(row, cj::kRepresented, Str(represented, cj::kRepresented.width));
  Put(row, cj::kRepresentedPct, Str(represented_pct, cj::kRepresentedPct.width));
  Put(row, cj::kApprovingPct, Str(approving_pct, cj::kApprovingPct.width));
  return row;
}

int Certificate::ModelNumber() const {
  const char m = model.empty() ? ' ' : model[0];
  return m >= '1' && m <= '8' ? m - '0' : 0;
}

Date MeetingDate(const std::vector<std::string>& ce_rows) {
  if (ce_rows.empty()) return Date();
  return DateIn(ce_rows[0], cj::kMeetingDate);
}

std::string MeetingRow(const std::vector<std::string>& ce_rows, Date meeting) {
  std::string row(Cut(RowOf(ce_rows, 0), {1, cj::kMeetingRowWidth}));
  Put(row, cj::kMeetingDate, Dtoc(meeting));
  return row;
}

}  // namespace talvera
