// Filing pages 1 (identification, characteristics, signers) and 2
// (administrators, participations in other entities, shareholders).
#include <algorithm>
#include <string>
#include <vector>

#include "model/settlement.h"
#include "model/text_rows.h"
#include "output/filing_pages.h"
#include "output/filing_vocabulary.h"
#include "platform/fixed_text.h"

namespace talvera {

using namespace filing;

namespace {

// The result of the settlement, to pay when positive, to refund when negative.
double Result(const CompanySnapshot& s) { return s.Value(ElementOf(l5::kRow, l5::kResult)); }

// Page 1, position 13: the declaration type.
std::string DeclarationType(const CompanySnapshot& s) {
  const double r = Result(s);
  const bool bank = s.Present("BA");
  const BankData b = Bank(s);
  if (r < 0) return bank && b.RefundWaived() ? "R" : bank ? "D" : " ";
  if (r > 0) return bank && b.PaidInCash() ? "I" : bank ? "U" : " ";
  return "N";
}

// AREGIM n of "I3" is "+".
Condition I3Flag(int n) {
  return [n](const CompanySnapshot& s) { return I3(s).Flag(n) == '+'; };
}

// The first `at_most` persons of "I4" with "+" in the flag `flag`.
std::vector<PersonRows> PersonsMarked(const CompanySnapshot& s, std::string PersonRows::*flag,
                                      size_t at_most) {
  std::vector<PersonRows> out;
  for (const PersonRows& p : Persons(s)) {
    if (out.size() < at_most && p.*flag == "+") out.push_back(p);
  }
  return out;
}

// The return signer n (1-3), or an empty person.
PersonRows Signer(const CompanySnapshot& s, size_t n) {
  const std::vector<PersonRows> signers = PersonsMarked(s, &PersonRows::signs_return, 3);
  return n <= signers.size() ? signers[n - 1] : PersonRows{};
}

// The 65 characters of signer n.
std::vector<FilingField> SignerBlock(size_t n) {
  const auto name = [n](int from, int length) {
    return X(18, [n, from, length](const CompanySnapshot& s) {
      return Cut(Signer(s, n).name, {from, length});
    });
  };
  return {
      name(1, 18),
      name(19, 17),
      X(9, [n](const CompanySnapshot& s) { return IdNumber(Signer(s, n).nif); }),
      N(8, Snap([n](const CompanySnapshot& s) {
          const Date d = Signer(s, n).office_data.AppointedDate();
          return d.blank() ? 0.0 : d.year() * 10000.0 + d.month() * 100 + d.day();
        })),
      X(12, [n](const CompanySnapshot& s) { return Signer(s, n).office_data.notary; }),
  };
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
      Flag(Regime('1')),                                                      // 148
      Flag(Regime('2')),                                                      // 149
      Flag(Regime('5')),                                                      // 150
      Flag(Regime('6')),                                                      // 151
      Flag(Regime('7')),                                                      // 152
      Flag(RegimeAndType('3', '1')),                                          // 153
      Flag(RegimeAndType('3', '3')),                                          // 154
      Flag(RegimeAndType('3', '4')),                                          // 155
      Flag(RegimeAndType('4', '1')),                                          // 156
      Flag(RegimeAndType('4', '2')),                                          // 157
      Flag(RegimeAndType('4', '3')),                                          // 158
      Flag(Regime('9')),                                                      // 159
      ZeroText(3),                                                            // 160
      Flag(I3Flag(11)),                                                       // 163
      Flag(I3Flag(12)),                                                       // 164
      ZeroText(1),                                                            // 165
      Flag(I3Flag(23)),                                                       // 166
      ZeroText(2),                                                            // 167
      Flag(I3Flag(16)),                                                       // 169
      Flag(I3Flag(4)),                                                        // 170
      Flag(RegimeAndType('3', '5')),                                          // 171
      ZeroText(1),                                                            // 172
      Flag(I3Flag(3)),                                                        // 173
      ZeroText(1),                                                            // 174
      Flag(I3Flag(15)),                                                       // 175
      ZeroText(1),                                                            // 176
      Flag(I3Flag(9)),                                                        // 177
      Flag(I3Flag(13)),                                                       // 178
      Flag(I3Flag(14)),                                                       // 179
      Flag(I3Flag(20)),                                                       // 180
      ZeroText(4),                                                            // 181
      Flag(Regime('8')),                                                      // 185
      ZeroText(1),                                                            // 186
      ZeroText(3),                                                            // 187
      Flag(I3Flag(5)),                                                        // 190
      Flag(I3Flag(7)),                                                        // 191
      Flag([](const CompanySnapshot& s) {                                     // 192
        return s.Present("L1") && s.Value(ElementOf(l1::kRow, l1::kBase)) <= 0;
      }),
      Flag(I3Flag(10)),                                                       // 193
      Flag([](const CompanySnapshot& s) { return s.declaration.M_REGGRUPO == "+"; }),  // 194
      Flag(I3Flag(17)),                                                       // 195
      Flag(I3Flag(21)),                                                       // 196
      Flag([](const CompanySnapshot& s) { return I3(s).Flag(i3::kSpecialRate) == '2'; }),  // 197
      Flag([](const CompanySnapshot& s) { return I3(s).Flag(i3::kSpecialRate) == '1'; }),  // 198
      ZeroText(3),                                                            // 199
      X(2, Literal("33")),                                                    // 202
      ZeroText(1),                                                            // 204
      Spaces(7), Spaces(9), Spaces(15),                                       // 205
      N(9, Snap([](const CompanySnapshot& s) { return I3(s).Staff(1) * 100; })),  // 236
      N(9, Snap([](const CompanySnapshot& s) { return I3(s).Staff(3) * 100; })),  // 245
      Flag(I3Flag(i3::kComplementary)),                                       // 254
      X(13, [](const CompanySnapshot& s) {                                    // 255
        if (I3(s).Flag(i3::kComplementary) != '+') return std::string(13, '0');
        const std::string receipt(Trim(Bank(s).Receipt()));
        return std::string(13 - receipt.size(), '0') + receipt;
      }),
      X(21, [](const CompanySnapshot& s) {                                    // 268
        const std::vector<PersonRows> p = PersonsMarked(s, &PersonRows::signs_certificate, 1);
        return p.empty() ? std::string() : p[0].name;
      }),
      X(9, [](const CompanySnapshot& s) {                                     // 289
        const std::vector<PersonRows> p = PersonsMarked(s, &PersonRows::signs_certificate, 1);
        return p.empty() ? std::string() : IdNumber(p[0].nif);
      }),
      X(8, [](const CompanySnapshot& s) {                                     // 298
        return s.declaration.M_REGTRIBU == "9" ? DateField(s.today, DateForm::kYmd8)
                                                : std::string(8, '0');
      }),
      SignerBlock(1),                                                         // 306
      SignerBlock(2),                                                         // 371
      SignerBlock(3),                                                         // 436
      Spaces(21),                                                             // 501
      X(20, Literal(reference)),                                              // 522
      X(50, [](const CompanySnapshot& s) { return Signer(s, 1).name; }),  // 542
      N(9, Telephone()),                                                      // 592
      ZeroText(9),                                                            // 601
      Spaces(50),                                                             // 610
      Spaces(13),                                                             // 660
  });
}

// ---- Page 2 -----------------------------------------------------------------

namespace {

constexpr int kAdministratorSlots = 6;
constexpr int kParticipationSlots = 3;
constexpr int kShareholderSlots = 6;

bool IsAdministrator(const PersonRows& p) {
  return std::string_view("123456789R").find(p.Office()) != std::string_view::npos;
}

std::vector<PersonRows> Administrators(const CompanySnapshot& s) {
  std::vector<PersonRows> out;
  for (const PersonRows& p : Persons(s)) {
    if (IsAdministrator(p)) out.push_back(p);
  }
  return out;
}

// Entry `n` (1-based) of a list, decoded, or a blank one past its end.
template <typename Row>
Row EntryOf(const CompanySnapshot& s, std::string_view code, size_t n) {
  const std::vector<std::string> e = Entries(s, code);
  return Row::Decode(n <= e.size() ? e[n - 1] : std::string());
}

std::vector<FilingField> AdministratorSlot(size_t n) {
  const auto admin = [n](const CompanySnapshot& s) {
    const std::vector<PersonRows> a = Administrators(s);
    return n <= a.size() ? a[n - 1] : PersonRows{};
  };
  const auto in_regime_9 = [](const CompanySnapshot& s) { return s.declaration.M_REGTRIBU == "9"; };
  return {
      X(9, [admin](const CompanySnapshot& s) { return IdNumber(admin(s).nif); }),
      X(1, [admin](const CompanySnapshot& s) { return admin(s).kind; }),
      Flag([admin](const CompanySnapshot& s) { return admin(s).Office() == 'R'; }),
      X(40, [admin](const CompanySnapshot& s) { return admin(s).name; }),
      X(17, [admin, in_regime_9](const CompanySnapshot& s) {
        return in_regime_9(s) ? admin(s).office_data.address : std::string();
      }),
      X(2, [admin, in_regime_9](const CompanySnapshot& s) {
        return in_regime_9(s) ? admin(s).office_data.province : std::string();
      }),
  };
}

std::vector<FilingField> ParticipationSlot(size_t n) {
  const auto row = [n](const CompanySnapshot& s) { return EntryOf<ParticipationRow>(s, "P1", n); };
  std::vector<FilingField> out = {
      X(15, [row](const CompanySnapshot& s) { return IdNumber(row(s).nif); }),
      X(30, [row](const CompanySnapshot& s) { return Cut(row(s).name, {1, 30}); }),
      X(2, [row](const CompanySnapshot& s) { return row(s).province; }),
      N(5, Snap([row](const CompanySnapshot& s) { return row(s).percentage * 100; })),
      A(Snap([row](const CompanySnapshot& s) { return row(s).amount; })),
  };
  const std::vector<FilingField> zeros = ZeroAmounts(11);
  out.insert(out.end(), zeros.begin(), zeros.end());
  return out;
}

std::vector<FilingField> ShareholderSlot(size_t n) {
  const auto row = [n](const CompanySnapshot& s) { return EntryOf<ShareholderRow>(s, "P2", n); };
  return {
      X(15, [row](const CompanySnapshot& s) { return IdNumber(row(s).nif); }),
      Flag([row](const CompanySnapshot& s) { return row(s).representative == "X"; }),
      X(1, [row](const CompanySnapshot& s) { return row(s).kind; }),
      X(37, [row](const CompanySnapshot& s) { return row(s).name; }),
      X(2, [row](const CompanySnapshot& s) { return row(s).province; }),
      A(Snap([row](const CompanySnapshot& s) { return row(s).amount; })),
      N(5, Snap([row](const CompanySnapshot& s) { return row(s).percentage * 100; })),
  };
}

int SheetsFor(size_t entries, size_t slots) {
  return entries == 0 ? 1 : static_cast<int>((entries + slots - 1) / slots);
}

}  // namespace

FilingPage IMPSO2(const FilingOptions&, int sheet) {
  FilingPage page;
  const auto add = [&page](const std::vector<FilingField>& f) { page.insert(page.end(), f.begin(), f.end()); };
  const size_t k = static_cast<size_t>(sheet);
  for (size_t j = 1; j <= kAdministratorSlots; ++j) add(AdministratorSlot(kAdministratorSlots * (k - 1) + j));  // 13
  for (size_t j = 1; j <= kParticipationSlots; ++j) add(ParticipationSlot(kParticipationSlots * (k - 1) + j));  // 433
  page.push_back(A(Snap([](const CompanySnapshot& s) {  // 1201
    const std::vector<std::string> e = Entries(s, "P1");
    if (e.size() > 2) return 0.0;
    double total = 0;
    for (const std::string& row : e) total = Money(total + ParticipationRow::Decode(row).amount);
    return total;
  })));
  add(ZeroAmounts(11));  // 1218
  for (size_t j = 1; j <= kShareholderSlots; ++j) add(ShareholderSlot(kShareholderSlots * (k - 1) + j));  // 1405
  page.push_back(N(5, Snap([](const CompanySnapshot& s) {  // 1873
    return EntryOf<ShareholderRow>(s, "P2", 1).rest_of_persons * 100;
  })));
  page.push_back(N(5, Snap([](const CompanySnapshot& s) {  // 1878
    return EntryOf<ShareholderRow>(s, "P2", 1).rest_of_entities * 100;
  })));
  return page;
}

int Page2Sheets(const CompanySnapshot& s) {
  return std::max({SheetsFor(Administrators(s).size(), kAdministratorSlots),
                   SheetsFor(Entries(s, "P1").size(), kParticipationSlots),
                   SheetsFor(Entries(s, "P2").size(), kShareholderSlots)});
}

}  // namespace talvera
