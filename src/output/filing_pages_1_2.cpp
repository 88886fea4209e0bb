// Filing pages 1 (identification, characteristics, signers) and 2
// (administrators, participations in other entities, shareholders).
#include <string>
#include <vector>

#include "model/settlement.h"
#include "output/filing_pages.h"
#include "output/filing_vocabulary.h"
#include "output/page_lists.h"
#include "platform/fixed_text.h"

namespace talvera {

using namespace filing;

namespace {

// The 65 characters of return signer n.
std::vector<FilingField> SignerBlock(int n) {
  const auto name = [n](int from, int length) {
    return X(18, [n, from, length](const CompanySnapshot& s) {
      return Cut(ReturnSigner(s, n).name, {from, length});
    });
  };
  return {
      name(1, 18),
      name(19, 17),
      X(9, [n](const CompanySnapshot& s) { return IdNumber(ReturnSigner(s, n).nif); }),
      N(8, Snap([n](const CompanySnapshot& s) {
          const Date d = ReturnSigner(s, n).office_data.AppointedDate();
          return d.blank() ? 0.0 : d.year() * 10000.0 + d.month() * 100 + d.day();
        })),
      X(12, [n](const CompanySnapshot& s) { return ReturnSigner(s, n).office_data.notary; }),
  };
}

// An average staff figure of 2016 × 100.
Figure Staff(bool permanent) {
  return Snap([permanent](const CompanySnapshot& s) { return NumberInText(StaffText(s, permanent)) * 100; });
}

Figure Telephone() {
  return Snap([](const CompanySnapshot& s) { return DigitsInText(s.Text("TELEFONO")); });
}

}  // namespace

FilingPage IMPSO1(const FilingOptions& o, int) {
  const std::string reference = o.reference ? o.file_name : std::string();
  return Fields({
      X(1, DeclarationType),                                                  // 13
      X(9, CompanyText("NIF")),                                               // 14
      X(80, CompanyText("NOMBRE")),                                           // 23
      X(4, Literal("2016")),                                                  // 103
      X(2, Literal("0A")),                                                    // 107
      D8(CompanyDate("PERINI")),                                              // 109
      D8(CompanyDate("PERFIN")),                                              // 117
      X(1, CompanyText("PERIODO")),                                           // 125
      N(4, Snap([](const CompanySnapshot& s) { return NumberInText(s.Text("CNAE")); })),  // 126
      N(9, Telephone()),                                                      // 130
      ZeroText(9),                                                            // 139
      Flag(MarkAt(148)),                                                      // 148
      Flag(MarkAt(149)),                                                      // 149
      Flag(MarkAt(150)),                                                      // 150
      Flag(MarkAt(151)),                                                      // 151
      Flag(MarkAt(152)),                                                      // 152
      Flag(MarkAt(153)),                                                      // 153
      Flag(MarkAt(154)),                                                      // 154
      Flag(MarkAt(155)),                                                      // 155
      Flag(MarkAt(156)),                                                      // 156
      Flag(MarkAt(157)),                                                      // 157
      Flag(MarkAt(158)),                                                      // 158
      Flag(MarkAt(159)),                                                      // 159
      ZeroText(3),                                                            // 160
      Flag(MarkAt(163)),                                                      // 163
      Flag(MarkAt(164)),                                                      // 164
      ZeroText(1),                                                            // 165
      Flag(MarkAt(166)),                                                      // 166
      ZeroText(2),                                                            // 167
      Flag(MarkAt(169)),                                                      // 169
      Flag(MarkAt(170)),                                                      // 170
      Flag(MarkAt(171)),                                                      // 171
      ZeroText(1),                                                            // 172
      Flag(MarkAt(173)),                                                      // 173
      ZeroText(1),                                                            // 174
      Flag(MarkAt(175)),                                                      // 175
      ZeroText(1),                                                            // 176
      Flag(MarkAt(177)),                                                      // 177
      Flag(MarkAt(178)),                                                      // 178
      Flag(MarkAt(179)),                                                      // 179
      Flag(MarkAt(180)),                                                      // 180
      ZeroText(4),                                                            // 181
      Flag(MarkAt(185)),                                                      // 185
      ZeroText(1),                                                            // 186
      ZeroText(3),                                                            // 187
      Flag(MarkAt(190)),                                                      // 190
      Flag(MarkAt(191)),                                                      // 191
      Flag(MarkAt(192)),                                                      // 192
      Flag(MarkAt(193)),                                                      // 193
      Flag(MarkAt(194)),                                                      // 194
      Flag(MarkAt(195)),                                                      // 195
      Flag(MarkAt(196)),                                                      // 196
      Flag(MarkAt(197)),                                                      // 197
      Flag(MarkAt(198)),                                                      // 198
      ZeroText(3),                                                            // 199
      X(2, Literal("33")),                                                    // 202
      ZeroText(1),                                                            // 204
      Spaces(7), Spaces(9), Spaces(15),                                       // 205
      N(9, Staff(true)),                                                      // 236
      N(9, Staff(false)),                                                     // 245
      Flag(MarkAt(254)),                                                      // 254
      X(13, [](const CompanySnapshot& s) {                                    // 255
        const std::string receipt = PreviousReceipt(s);
        return std::string(13 - receipt.size(), '0') + receipt;
      }),
      X(21, [](const CompanySnapshot& s) { return CertificateSigner(s).name; }),           // 268
      X(9, [](const CompanySnapshot& s) { return IdNumber(CertificateSigner(s).nif); }),    // 289
      X(8, [](const CompanySnapshot& s) {                                     // 298
        return s.declaration.M_REGTRIBU == "9" ? DateField(s.today, DateForm::kYmd8)
                                                : std::string(8, '0');
      }),
      SignerBlock(1),                                                         // 306
      SignerBlock(2),                                                         // 371
      SignerBlock(3),                                                         // 436
      Spaces(21),                                                             // 501
      X(20, Literal(reference)),                                              // 522
      X(50, [](const CompanySnapshot& s) { return ReturnSigner(s, 1).name; }),  // 542
      N(9, Telephone()),                                                      // 592
      ZeroText(9),                                                            // 601
      Spaces(50),                                                             // 610
      Spaces(13),                                                             // 660
  });
}

// ---- Page 2 -----------------------------------------------------------------

namespace {

std::vector<FilingField> AdministratorSlot(int sheet, int slot) {
  const auto admin = [sheet, slot](const CompanySnapshot& s) { return AdministratorIn(s, sheet, slot); };
  return {
      X(9, [admin](const CompanySnapshot& s) { return IdNumber(admin(s).person.nif); }),
      X(1, [admin](const CompanySnapshot& s) { return admin(s).person.kind; }),
      Flag([admin](const CompanySnapshot& s) { return admin(s).representative; }),
      X(40, [admin](const CompanySnapshot& s) { return admin(s).person.name; }),
      X(17, [admin](const CompanySnapshot& s) { return admin(s).person.office_data.address; }),
      X(2, [admin](const CompanySnapshot& s) { return admin(s).person.office_data.province; }),
  };
}

std::vector<FilingField> ParticipationSlot(int sheet, int slot) {
  const auto entry = [sheet, slot](const CompanySnapshot& s) { return ParticipationIn(s, sheet, slot); };
  std::vector<FilingField> out = {
      X(15, [entry](const CompanySnapshot& s) { return IdNumber(entry(s).nif); }),
      X(30, [entry](const CompanySnapshot& s) { return Cut(entry(s).name, {1, 30}); }),
      X(2, [entry](const CompanySnapshot& s) { return entry(s).province; }),
      N(5, Snap([entry](const CompanySnapshot& s) { return entry(s).percentage * 100; })),
      A(ParticipationAmount(sheet, slot)),
  };
  const std::vector<FilingField> zeros = ZeroAmounts(11);
  out.insert(out.end(), zeros.begin(), zeros.end());
  return out;
}

std::vector<FilingField> ShareholderSlot(int sheet, int slot) {
  const auto entry = [sheet, slot](const CompanySnapshot& s) { return ShareholderIn(s, sheet, slot); };
  return {
      X(15, [entry](const CompanySnapshot& s) { return IdNumber(entry(s).nif); }),
      Flag([entry](const CompanySnapshot& s) { return entry(s).representative == "X"; }),
      X(1, [entry](const CompanySnapshot& s) { return entry(s).kind; }),
      X(37, [entry](const CompanySnapshot& s) { return entry(s).name; }),
      X(2, [entry](const CompanySnapshot& s) { return entry(s).province; }),
      A(ShareholderAmount(sheet, slot)),
      N(5, Snap([entry](const CompanySnapshot& s) { return entry(s).percentage * 100; })),
  };
}

Figure ListPercentage(int which) {
  return Snap([which](const CompanySnapshot& s) {
    return ShareholdersPercentage(s, which) * 100;
  });
}

}  // namespace

FilingPage IMPSO2(const FilingOptions&, int sheet) {
  FilingPage page;
  const auto add = [&page](const std::vector<FilingField>& f) { page.insert(page.end(), f.begin(), f.end()); };
  for (int j = 1; j <= kAdministratorSlots; ++j) add(AdministratorSlot(sheet, j));    // 13
  for (int j = 1; j <= kParticipationSlots; ++j) add(ParticipationSlot(sheet, j));  // 433
  page.push_back(A(ParticipationsTotal()));                                          // 1201
  add(ZeroAmounts(11));                                                              // 1218
  for (int j = 1; j <= kShareholderSlots; ++j) add(ShareholderSlot(sheet, j));      // 1405
  page.push_back(N(5, ListPercentage(1)));                                           // 1873
  page.push_back(N(5, ListPercentage(2)));                                           // 1878
  return page;
}

}  // namespace talvera
