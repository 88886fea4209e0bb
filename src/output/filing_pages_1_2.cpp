// Filing pages 1 (identification, characteristics, signers) and 2
// (administrators, participations in other entities, shareholders).
#include <algorithm>
#include <string>
#include <vector>

#include "model/settlement.h"
#include "model/text_values.h"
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
  if (r < 0) return bank && CharIs(s, "BA", 37, '+') ? "R" : bank ? "D" : " ";
  if (r > 0) return bank && CharIs(s, "BA", 36, '+') ? "I" : bank ? "U" : " ";
  return "N";
}

Condition I3Flag(int k) {
  return [k](const CompanySnapshot& s) { return CharIs(s, "I3", k, '+'); };
}

// The first person of "I4" whose row 1 has "+" at character `k`, or null.
std::vector<Person> PersonsMarked(const CompanySnapshot& s, int k, size_t at_most) {
  std::vector<Person> out;
  for (const Person& p : Persons(s)) {
    if (out.size() < at_most && p.Char(k) == '+') out.push_back(p);
  }
  return out;
}

constexpr int kCertificateSigner = 49;
constexpr int kReturnSigner = 48;

// The return signer n (1-3), or an empty person.
Person Signer(const CompanySnapshot& s, size_t n) {
  const std::vector<Person> signers = PersonsMarked(s, kReturnSigner, 3);
  return n <= signers.size() ? signers[n - 1] : Person{};
}

// The 65 characters of signer n.
std::vector<FilingField> SignerBlock(size_t n) {
  const auto name = [n](int from, int length) {
    return X(18, [n, from, length](const CompanySnapshot& s) {
      return Part(Part(Signer(s, n).row1, 11, 35), from, length);
    });
  };
  return {
      name(1, 18),
      name(19, 17),
      X(9, [n](const CompanySnapshot& s) { return IdNumber(Part(Signer(s, n).row1, 1, 10)); }),
      N(8, Snap([n](const CompanySnapshot& s) {
          const Date d = DateInText(Part(Signer(s, n).row2, 1, 8));
          return d.blank() ? 0.0 : d.year() * 10000.0 + d.month() * 100 + d.day();
        })),
      X(12, [n](const CompanySnapshot& s) { return Part(Signer(s, n).row2, 11, 15); }),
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
      Flag(I3Flag(54)),                                                       // 166
      ZeroText(2),                                                            // 167
      Flag(I3Flag(47)),                                                       // 169
      Flag(I3Flag(4)),                                                        // 170
      Flag(RegimeAndType('3', '5')),                                          // 171
      ZeroText(1),                                                            // 172
      Flag(I3Flag(3)),                                                        // 173
      ZeroText(1),                                                            // 174
      Flag(I3Flag(46)),                                                       // 175
      ZeroText(1),                                                            // 176
      Flag(I3Flag(9)),                                                        // 177
      Flag(I3Flag(13)),                                                       // 178
      Flag(I3Flag(14)),                                                       // 179
      Flag(I3Flag(51)),                                                       // 180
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
      Flag(I3Flag(48)),                                                       // 195
      Flag(I3Flag(52)),                                                       // 196
      Flag([](const CompanySnapshot& s) { return CharIs(s, "I3", 53, '2'); }),  // 197
      Flag([](const CompanySnapshot& s) { return CharIs(s, "I3", 53, '1'); }),  // 198
      ZeroText(3),                                                            // 199
      X(2, Literal("33")),                                                    // 202
      ZeroText(1),                                                            // 204
      Spaces(7), Spaces(9), Spaces(15),                                       // 205
      N(9, Snap([](const CompanySnapshot& s) { return NumberInText(s.Chars("I3", 1, 15, 6)) * 100; })),  // 236
      N(9, Snap([](const CompanySnapshot& s) { return NumberInText(s.Chars("I3", 1, 27, 6)) * 100; })),  // 245
      Flag(I3Flag(8)),                                                        // 254
      X(13, [](const CompanySnapshot& s) {                                    // 255
        if (!CharIs(s, "I3", 8, '+')) return std::string(13, '0');
        const std::string receipt(Trim(s.Chars("BA", 1, 23, 13)));
        return std::string(13 - receipt.size(), '0') + receipt;
      }),
      X(21, [](const CompanySnapshot& s) {                                    // 268
        const std::vector<Person> p = PersonsMarked(s, kCertificateSigner, 1);
        return p.empty() ? std::string() : Part(p[0].row1, 11, 35);
      }),
      X(9, [](const CompanySnapshot& s) {                                     // 289
        const std::vector<Person> p = PersonsMarked(s, kCertificateSigner, 1);
        return p.empty() ? std::string() : IdNumber(Part(p[0].row1, 1, 10));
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
      X(50, [](const CompanySnapshot& s) { return Part(Signer(s, 1).row1, 11, 35); }),  // 542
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

bool IsAdministrator(const Person& p) {
  return std::string_view("123456789R").find(p.Char(47)) != std::string_view::npos;
}

std::vector<Person> Administrators(const CompanySnapshot& s) {
  std::vector<Person> out;
  for (const Person& p : Persons(s)) {
    if (IsAdministrator(p)) out.push_back(p);
  }
  return out;
}

// Entry `n` (1-based) of a list, or "" past its end.
std::string EntryOf(const CompanySnapshot& s, std::string_view code, size_t n) {
  const std::vector<std::string> e = Entries(s, code);
  return n <= e.size() ? e[n - 1] : std::string();
}

std::vector<FilingField> AdministratorSlot(size_t n) {
  const auto admin = [n](const CompanySnapshot& s) {
    const std::vector<Person> a = Administrators(s);
    return n <= a.size() ? a[n - 1] : Person{};
  };
  const auto in_regime_9 = [](const CompanySnapshot& s) { return s.declaration.M_REGTRIBU == "9"; };
  return {
      X(9, [admin](const CompanySnapshot& s) { return IdNumber(Part(admin(s).row1, 1, 10)); }),
      X(1, [admin](const CompanySnapshot& s) { return Part(admin(s).row1, 46, 1); }),
      Flag([admin](const CompanySnapshot& s) { return admin(s).Char(47) == 'R'; }),
      X(40, [admin](const CompanySnapshot& s) { return Part(admin(s).row1, 11, 35); }),
      X(17, [admin, in_regime_9](const CompanySnapshot& s) {
        return in_regime_9(s) ? Part(admin(s).row2, 39, 15) : std::string();
      }),
      X(2, [admin, in_regime_9](const CompanySnapshot& s) {
        return in_regime_9(s) ? Part(admin(s).row2, 37, 2) : std::string();
      }),
  };
}

std::vector<FilingField> ParticipationSlot(size_t n) {
  const auto row = [n](const CompanySnapshot& s) { return EntryOf(s, "P1", n); };
  std::vector<FilingField> out = {
      X(15, [row](const CompanySnapshot& s) { return IdNumber(Part(row(s), 1, 10)); }),
      X(30, [row](const CompanySnapshot& s) { return Part(row(s), 11, 30); }),
      X(2, [row](const CompanySnapshot& s) { return Part(row(s), 46, 2); }),
      N(5, Snap([row](const CompanySnapshot& s) { return NumberInText(Part(row(s), 58, 6)) * 100; })),
      A(Snap([row](const CompanySnapshot& s) { return Money(NumberInText(Part(row(s), 48, 10))); })),
  };
  const std::vector<FilingField> zeros = ZeroAmounts(11);
  out.insert(out.end(), zeros.begin(), zeros.end());
  return out;
}

std::vector<FilingField> ShareholderSlot(size_t n) {
  const auto row = [n](const CompanySnapshot& s) { return EntryOf(s, "P2", n); };
  return {
      X(15, [row](const CompanySnapshot& s) { return IdNumber(Part(row(s), 1, 10)); }),
      Flag([row](const CompanySnapshot& s) { return Part(row(s), 59, 1) == "X"; }),
      X(1, [row](const CompanySnapshot& s) { return Part(row(s), 58, 1); }),
      X(37, [row](const CompanySnapshot& s) { return Part(row(s), 11, 29); }),
      X(2, [row](const CompanySnapshot& s) { return Part(row(s), 40, 2); }),
      A(Snap([row](const CompanySnapshot& s) { return Money(NumberInText(Part(row(s), 42, 10))); })),
      N(5, Snap([row](const CompanySnapshot& s) { return NumberInText(Part(row(s), 52, 6)) * 100; })),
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
    for (const std::string& row : e) total = Money(total + Money(NumberInText(Part(row, 48, 10))));
    return total;
  })));
  add(ZeroAmounts(11));  // 1218
  for (size_t j = 1; j <= kShareholderSlots; ++j) add(ShareholderSlot(kShareholderSlots * (k - 1) + j));  // 1405
  page.push_back(N(5, Snap([](const CompanySnapshot& s) {  // 1873
    return NumberInText(Part(EntryOf(s, "P2", 1), 60, 6)) * 100;
  })));
  page.push_back(N(5, Snap([](const CompanySnapshot& s) {  // 1878
    return NumberInText(Part(EntryOf(s, "P2", 1), 66, 6)) * 100;
  })));
  return page;
}

int Page2Sheets(const CompanySnapshot& s) {
  return std::max({SheetsFor(Administrators(s).size(), kAdministratorSlots),
                   SheetsFor(Entries(s, "P1").size(), kParticipationSlots),
                   SheetsFor(Entries(s, "P2").size(), kShareholderSlots)});
}

}  // namespace talvera
