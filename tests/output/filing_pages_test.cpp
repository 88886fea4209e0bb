// The pages of the filing file one by one over snapshots built in memory:
// their lengths, which pages a file holds and in what order, and the
// layouts whose shapes or rules are easy to get wrong (rows written as pairs
// or singles, totals, rates, the two applications of deductions, the lists
// spread over sheets).  Expected bytes are written out by hand, amount by
// amount; a difference is named by page and position.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/snapshot.h"
#include "output/filing_file.h"
#include "output/filing_pages.h"
#include "support/filing_golden.h"

namespace talvera::testing {
namespace {

// A snapshot with helpers to fill numeric values and text rows.
struct Snapshot {
  CompanySnapshot s;

  // Value n of row `row` of a numeric section (rows added as needed).
  void Set(const std::string& code, int n, double v, size_t row = 1) {
    auto& rows = s.numeric[code];
    while (rows.size() < row) rows.emplace_back();
    rows[row - 1][n] = v;
  }
  // Values from..to of the first row: base + n.
  void SetRun(const std::string& code, int from, int to, double base) {
    for (int n = from; n <= to; ++n) Set(code, n, base + n);
  }
  void AddText(const std::string& code, std::string text) { s.text[code].push_back(std::move(text)); }
};

// A text row with pieces at 1-based positions, blanks elsewhere.
std::string Row(size_t width, std::initializer_list<std::pair<size_t, std::string>> pieces) {
  std::string row(width, ' ');
  for (const auto& [at, text] : pieces) row.replace(at - 1, text.size(), text);
  return row;
}

// The data of a page (one sheet) as the file writes it.
std::string PageData(const CompanySnapshot& s, std::string_view code, int sheet = 1) {
  const FilingPageWriter* w = FindFilingPage(code);
  EXPECT_NE(w, nullptr) << code;
  if (w == nullptr) return {};
  std::vector<size_t> overflows;
  std::string data = WriteFields(w->fields(FilingOptions{}, sheet), s, &overflows);
  EXPECT_TRUE(overflows.empty()) << "page " << code;
  EXPECT_EQ(data.size(), static_cast<size_t>(w->length)) << "page " << code;
  return data;
}

// Compares a page's data with the expected data, positions counted as in
// the page tables (the first data field at 13).
::testing::AssertionResult SameData(const std::string& page, const std::string& actual,
                                    const ExpectedData& expected) {
  return SameRecord(page, ExpectedRecord("xxx", ' ', actual),
                    ExpectedRecord("xxx", ' ', expected.data()));
}

// `n` characters from position `pos` of a page's data (positions as above).
std::string At(const std::string& data, size_t pos, size_t n) {
  return pos - 13 < data.size() ? data.substr(pos - 13, n) : std::string();
}
// Amount k of a page whose fields are all amounts up to it.
std::string AmountAt(const std::string& data, int k) { return At(data, 13 + 17 * (k - 1), 17); }

// Euros as the expected amount field.
std::string Euros(long long e) { return ExpectedData().Cents(e * 100).data(); }

// A list of whole euros as amounts.
ExpectedData& Amounts(ExpectedData& e, std::initializer_list<long long> euros) {
  for (const long long v : euros) e.Cents(v * 100);
  return e;
}

// ---- Lengths, inclusion and order ------------------------------------------

TEST(FilingPagesTest, EveryPageHasItsLengthWhateverDataExist) {
  const std::pair<const char*, int> lengths[] = {
      {"1 ", 660},  {"2 ", 1870}, {"3 ", 850},  {"4 ", 544},  {"5 ", 782},  {"6 ", 459},
      {"7 ", 867},  {"8 ", 629},  {"10", 2499}, {"11", 2278}, {"12", 1802}, {"13", 1279},
      {"14", 1105}, {"15", 2800}, {"16", 1630}, {"6B", 1462}, {"17", 3145}, {"18", 2584},
      {"19", 1775}, {"2B", 715},  {"21", 252},  {"22", 1966}, {"23", 790},  {"24", 2064},
      {"26", 994},  {"D ", 340},
  };
  Snapshot empty;
  Snapshot full;
  full.s.declaration.M_REGTRIBU = "4";
  full.s.declaration.M_REGGRUPO = "+";
  full.s.declaration.M_REGFUSIO = "+";
  for (const char* code : {"A1", "A2", "A3", "A4", "A6", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
                           "D8", "L1", "L2", "L4", "L5", "L6", "CO", "T2", "TR"}) {
    full.SetRun(code, 1, 70, 0.25);
  }
  full.AddText("GR", std::string(79, '1'));
  full.AddText("GR", std::string(79, '2'));
  full.AddText("FU", Row(79, {{1, "F"}, {56, "20160301"}, {64, "12"}}));
  full.AddText("FU", Row(79, {{56, "3"}, {68, "4"}}));
  for (const auto& [code, length] : lengths) {
    const FilingPageWriter* w = FindFilingPage(code);
    ASSERT_NE(w, nullptr) << code;
    EXPECT_EQ(w->length, length) << code;
    EXPECT_EQ(PageData(empty.s, code).size(), static_cast<size_t>(length)) << code;
    EXPECT_EQ(PageData(full.s, code).size(), static_cast<size_t>(length)) << code;
  }
}

// The page codes of a file as its tags name them, "C" after a further sheet.
std::string TagsOf(const std::string& bytes) {
  std::string tags;
  for (const FileRecord& r : SplitFilingFile(bytes)) {
    tags += r.tag + (r.bytes[11] == 'C' ? "C" : "") + " ";
  }
  return tags;
}

TEST(FilingPagesTest, FlagsDecideWhichPagesAreWrittenAlwaysInTheSameOrder) {
  Snapshot off;
  EXPECT_EQ(TagsOf(F_CREAFICH(off.s, {}).bytes),
            "010 020 030 040 050 060 070 080 100 110 120 130 140 190 DID ");

  Snapshot on;
  Declaration& d = on.s.declaration;
  d.M_REGTRIBU = "3";
  d.M_REGDEDU1 = d.M_REGDEDU2 = d.M_REGDEDU3 = d.M_REGDEDU4 = "+";
  d.M_REGDEDU5 = d.M_REGDEDU6 = d.M_REGDEDU7 = "+";
  d.M_REGGRUPO = d.M_REGFUSIO = d.M_REGCONJU = "+";
  EXPECT_EQ(TagsOf(F_CREAFICH(on.s, {}).bytes),
            "010 020 030 040 050 060 070 080 100 110 120 130 140 150 160 16B 170 180 190 20B 210 "
            "220 230 240 260 DID ");

  // Each optional page on its own flag.
  const struct {
    void (*set)(Declaration&);
    const char* page;
  } alone[] = {
      {[](Declaration& x) { x.M_REGDEDU1 = "+"; }, "150"},
      {[](Declaration& x) { x.M_REGDEDU2 = "+"; }, "160"},
      {[](Declaration& x) { x.M_REGDEDU3 = "+"; }, "16B"},
      {[](Declaration& x) { x.M_REGDEDU4 = "+"; }, "170"},
      {[](Declaration& x) { x.M_REGDEDU5 = "+"; }, "180"},
      {[](Declaration& x) { x.M_REGDEDU6 = "+"; }, "20B"},
      {[](Declaration& x) { x.M_REGGRUPO = "+"; }, "210"},
      {[](Declaration& x) { x.M_REGTRIBU = "4"; }, "220"},
      {[](Declaration& x) { x.M_REGDEDU7 = "+"; }, "220"},
      {[](Declaration& x) { x.M_REGFUSIO = "+"; }, "230"},
      {[](Declaration& x) { x.M_REGTRIBU = "3"; }, "240"},
      {[](Declaration& x) { x.M_REGCONJU = "+"; }, "260"},
  };
  for (const auto& c : alone) {
    Snapshot one;
    c.set(one.s.declaration);
    const std::string tags = TagsOf(F_CREAFICH(one.s, {}).bytes);
    EXPECT_EQ(tags.size(), 16u * 4) << tags;
    EXPECT_NE(tags.find(std::string(c.page) + " "), std::string::npos) << tags;
  }
}

// ---- Reading a written file back ---------------------------------------------

TEST(FilingPagesTest, TheReadBackCheckNamesWhatIsWrongWithAFile) {
  const std::string sound = F_CREAFICH(Snapshot().s, {}).bytes;
  ASSERT_EQ(CheckFilingFile(sound), "");
  const size_t page1 = 328;               // after the envelope tag and the AUX block
  const size_t page2 = page1 + 884;       // page 1's record: 11 + 1 + 660 + 200 + 12
  const size_t page3 = page2 + 2094;      // page 2's record: 11 + 1 + 1870 + 200 + 12
  ASSERT_EQ(sound.substr(page3, 11), "<T20003000>");
  const struct {
    const char* what;
    std::string (*spoil)(std::string);
    std::string fault;
  } cases[] = {
      {"opening tag", [](std::string b) { b[2] = '3'; return b; }, "CABECERA"},
      {"no line ending", [](std::string b) { b.resize(b.size() - 2); return b; }, "FINAL DEL FICHERO"},
      {"a line ending inside", [](std::string b) { b[400] = '\n'; return b; }, "FIN DE LINEA EN POSICION 401"},
      {"AUX block", [](std::string b) { b[17 + 80] = 'X'; return b; }, "BLOQUE AUX"},
      {"sheet indicator", [](std::string b) { b[328 + 11] = 'X'; return b; }, "PAGINA 1 POSICION 12"},
      {"a page one character longer",
       [](std::string b) { return b.insert(328 + 20, "0"); }, "PAGINA 1 POSICION 673"},
      {"page 9", [](std::string b) { return b.replace(328 + 884 + 2094, 11, "<T20009000>"); },
       "PAGINA DESCONOCIDA EN POSICION 3307"},
      {"pages out of order",
       [](std::string b) {
         const std::string first = b.substr(328, 884);
         b.erase(328, 884);
         return b.insert(328 + 2094, first);
       },
       "PAGINA DESCONOCIDA EN POSICION 2423"},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckFilingFile(c.spoil(sound)), c.fault) << c.what;
}

// ---- Pages 1 and D: the kind of the declaration and of its payment ----------

TEST(FilingPagesTest, TheResultAndTheBankRowDecideTheKindsOfPaymentAndRefund) {
  const std::string account = "2100491500051234567890";
  const std::string iban = "ES" + account + std::string(34 - 24, ' ');
  const std::string blank34(34, ' ');
  const struct {
    long long result;   // L5:19 in euros
    const char* bank;   // "" no BA row; otherwise BA[36] and BA[37]
    char page1;         // position 13 of page 1
    char refund_kind;   // page D 201
    long long refund;   // 202
    bool refund_account;
    char payment_kind;  // 264
    long long payment;  // 267
    bool payment_account;
    char zero;          // 352
  } cases[] = {
      {-500, " +", 'R', 'R', 500, false, ' ', 0, false, '0'},
      {-500, "  ", 'D', 'D', 500, true, ' ', 0, false, '0'},
      {-500, "++", 'R', 'R', 500, false, ' ', 0, false, '0'},
      {-500, nullptr, ' ', ' ', 0, false, ' ', 0, false, '0'},
      {300, "+ ", 'I', ' ', 0, false, 'H', 300, false, '0'},
      {300, "  ", 'U', ' ', 0, false, 'U', 300, true, '0'},
      {300, nullptr, ' ', ' ', 0, false, ' ', 300, false, '0'},
      {0, "  ", 'N', ' ', 0, false, ' ', 0, false, '1'},
      {0, nullptr, 'N', ' ', 0, false, ' ', 0, false, '1'},
  };
  for (const auto& c : cases) {
    Snapshot t;
    t.Set("L5", 19, static_cast<double>(c.result));
    if (c.bank != nullptr) t.AddText("BA", account + std::string(13, '7') + c.bank);
    const std::string label = std::to_string(c.result) + (c.bank ? " BA[36-37]=\"" + std::string(c.bank) + "\"" : " no BA");
    EXPECT_EQ(At(PageData(t.s, "1 "), 13, 1), std::string(1, c.page1)) << label;
    const std::string d = PageData(t.s, "D ");
    EXPECT_EQ(At(d, 116, 17), ExpectedData().Cents(c.result * 100).data()) << label;
    EXPECT_EQ(At(d, 201, 1), std::string(1, c.refund_kind)) << label;
    EXPECT_EQ(At(d, 202, 17), Euros(c.refund)) << label;
    EXPECT_EQ(At(d, 219, 34), c.refund_account ? iban : blank34) << label;
    EXPECT_EQ(At(d, 253, 11), std::string(11, ' ')) << label;
    EXPECT_EQ(At(d, 264, 3), std::string(1, c.payment_kind) + "  ") << label;
    EXPECT_EQ(At(d, 267, 17), Euros(c.payment)) << label;
    EXPECT_EQ(At(d, 284, 34), c.payment_account ? iban : blank34) << label;
    EXPECT_EQ(At(d, 318, 35), std::string(34, '0') + c.zero) << label;
  }
}

TEST(FilingPagesTest, Page1TakesTheSignersTheComplementaryReceiptAndTheDateOfRegime9) {
  Snapshot t;
  t.s.declaration.M_REGTRIBU = "9";
  t.s.today = Date::FromYmd(2017, 3, 15);
  t.AddText("I3", Row(77, {{1, "9"}, {8, "+"}}));
  t.AddText("BA", "2100491500051234567890" + std::string("  123456789  ") + "  ");
  const char* names[] = {"GARCIA FERNANDEZ DE LA TORRE JUAN", "SEGUNDA FIRMANTE", "TERCERO CERTIFICA",
                         "CUARTO FIRMANTE"};
  for (int i = 0; i < 4; ++i) {
    t.AddText("I4", Row(78, {{1, "1000000" + std::to_string(i + 1) + "A"}, {11, names[i]}, {46, "F"},
                             {47, "1"}, {48, "+"}, {49, i == 2 ? "+" : " "}}));
    t.AddText("I4", i == 0 ? Row(78, {{1, "15-06-10"}, {11, "NOTARIO DE MADRID"}, {37, "28"},
                                      {39, "CALLE MAYOR 1"}})
                           : std::string(78, ' '));
  }
  const std::string p1 = PageData(t.s, "1 ");
  EXPECT_EQ(At(p1, 13, 1), "N");
  EXPECT_EQ(At(p1, 148, 12), "000000000001") << "159: regime 9";
  EXPECT_EQ(At(p1, 254, 14), "10000123456789") << "a complementary declaration and its receipt";
  ExpectedData certificate;
  certificate.X("TERCERO CERTIFICA", 21).Text("10000003A").Text("20170315");
  EXPECT_EQ(At(p1, 268, 38), certificate.data());
  ExpectedData signers;
  signers.X("GARCIA FERNANDEZ D", 18).X("E LA TORRE JUAN", 18).Text("10000001A").Text("20100615")
      .X("NOTARIO DE M", 12);
  signers.X("SEGUNDA FIRMANTE", 36).Text("10000002A").Text("00000000").Spaces(12);
  signers.X("TERCERO CERTIFICA", 36).Text("10000003A").Text("00000000").Spaces(12);
  EXPECT_EQ(At(p1, 306, 195), signers.data()) << "three signers: the fourth is left out";
  EXPECT_EQ(At(p1, 542, 50), ExpectedData().X("GARCIA FERNANDEZ DE LA TORRE JUAN", 50).data());

  ExpectedData administrator;
  administrator.Text("10000001A").Text("F").Text("0").X("GARCIA FERNANDEZ DE LA TORRE JUAN", 40)
      .X("CALLE MAYOR 1", 17).Text("28");
  EXPECT_EQ(At(PageData(t.s, "2 "), 13, 70), administrator.data()) << "regime 9 files the address";
}

TEST(FilingPagesTest, ANumberWiderThanItsFieldIsNamedByPageAndPositionNotWritten) {
  Snapshot t;
  t.s.fields["TELEFONO"] = "9155512345";  // ten digits for a field of nine
  const FilingFileBytes file = F_CREAFICH(t.s, {});
  ASSERT_EQ(file.overflows.size(), 2u);
  EXPECT_EQ(file.overflows[0].page, "1 ");
  EXPECT_EQ(file.overflows[0].position, 130);
  EXPECT_EQ(file.overflows[1].position, 592);
}

TEST(FilingPagesTest, EachRegimeAndFlagOfPage1HasItsOwnPosition) {
  const struct {
    const char* regime;  // M_REGTRIBU, M_TIPOTRAN
    const char* type;
    int i3;              // I3 character set to "+" (0: none)
    char value;
    int position;        // the only "1" of positions 148-198
  } cases[] = {
      {"1", "1", 0, ' ', 148},  {"2", "1", 0, ' ', 149},  {"5", "1", 0, ' ', 150},
      {"6", "1", 0, ' ', 151},  {"7", "1", 0, ' ', 152},  {"3", "1", 0, ' ', 153},
      {"3", "3", 0, ' ', 154},  {"3", "4", 0, ' ', 155},  {"4", "1", 0, ' ', 156},
      {"4", "2", 0, ' ', 157},  {"4", "3", 0, ' ', 158},  {"9", "1", 0, ' ', 159},
      {"3", "5", 0, ' ', 171},  {"8", "1", 0, ' ', 185},  {"0", "1", 11, '+', 163},
      {"0", "1", 12, '+', 164}, {"0", "1", 54, '+', 166}, {"0", "1", 47, '+', 169},
      {"0", "1", 4, '+', 170},  {"0", "1", 3, '+', 173},  {"0", "1", 46, '+', 175},
      {"0", "1", 9, '+', 177},  {"0", "1", 13, '+', 178}, {"0", "1", 14, '+', 179},
      {"0", "1", 51, '+', 180}, {"0", "1", 5, '+', 190},  {"0", "1", 7, '+', 191},
      {"0", "1", 10, '+', 193}, {"0", "1", 48, '+', 195}, {"0", "1", 52, '+', 196},
      {"0", "1", 53, '2', 197}, {"0", "1", 53, '1', 198},
  };
  for (const auto& c : cases) {
    Snapshot t;
    t.s.declaration.M_REGTRIBU = c.regime;
    t.s.declaration.M_TIPOTRAN = c.type;
    std::string i3(77, ' ');
    i3[0] = c.regime[0];
    if (c.i3 > 0) i3[static_cast<size_t>(c.i3 - 1)] = c.value;
    t.AddText("I3", i3);
    // 148-198: the flags and, between them, constant zeros.
    std::string expected(51, '0');
    expected[static_cast<size_t>(c.position - 148)] = '1';
    EXPECT_EQ(At(PageData(t.s, "1 "), 148, 51), expected) << "regime " << c.regime << c.type << " I3[" << c.i3 << "]=" << c.value;
  }
  // The group flag and a base that is not positive.
  Snapshot t;
  t.s.declaration.M_REGGRUPO = "+";
  t.Set("L1", 1, 0);
  EXPECT_EQ(At(PageData(t.s, "1 "), 190, 9), "001010000") << "192 and 194";
}

// ---- Page 2: the total of the participations, the further sheets ------------

// A "P1" entry: identification, name, province, amount, percentage.
std::string Participation(const std::string& nif, const std::string& name, const std::string& amount,
                          const std::string& percentage) {
  return Row(63, {{1, nif}, {11, name}, {46, "28"}, {48, amount}, {58, percentage}});
}

TEST(FilingPagesTest, TheTotalOfTheParticipationsIsFiledOnlyForAtMostTwoEntries) {
  const struct {
    int entries;
    long long total_cents;
  } cases[] = {{0, 0}, {1, 100050}, {2, 120050}, {3, 0}};
  for (const auto& c : cases) {
    Snapshot t;
    const char* amounts[] = {"   1000.50", "    200   ", "     50   "};
    for (int i = 0; i < c.entries; ++i) {
      t.AddText("P1", Participation("B1111111" + std::to_string(i), "PARTICIPADA " + std::to_string(i),
                                    amounts[i], "  25.5"));
    }
    const std::string data = PageData(t.s, "2 ");
    EXPECT_EQ(At(data, 1201, 17), ExpectedData().Cents(c.total_cents).data()) << c.entries << " entries";
    if (c.entries > 0) {
      ExpectedData slot;
      slot.X("B11111110", 15).X("PARTICIPADA 0", 30).Text("28").Text("02550").Cents(100050).Zeros(11);
      EXPECT_EQ(At(data, 433, 256), slot.data());
    }
  }
}

TEST(FilingPagesTest, ShareholdersAndParticipationsFillTheirSlotsSheetBySheet) {
  Snapshot t;
  for (int i = 1; i <= 7; ++i) {
    const std::string n = std::to_string(i);
    t.AddText("P2", Row(71, {{1, "B2222222" + n}, {11, "ACCIONISTA " + n}, {40, "28"},
                             {42, "  30000.00"}, {52, " 10.00"}, {58, i == 1 ? "J" : "F"},
                             {59, i == 1 ? "X" : " "}, {60, i == 1 ? " 75.50" : ""},
                             {66, i == 1 ? " 10.25" : ""}}));
  }
  for (int i = 1; i <= 4; ++i) {
    t.AddText("P1", Participation("A3333333" + std::to_string(i), "PARTICIPADA " + std::to_string(i),
                                  "     10.00", "   5"));
  }
  EXPECT_EQ(Page2Sheets(t.s), 2);
  const std::string first = PageData(t.s, "2 ", 1);
  const std::string second = PageData(t.s, "2 ", 2);
  auto shareholder = [](int i) {
    const std::string n = std::to_string(i);
    ExpectedData e;
    e.X("B2222222" + n, 15).Text(i == 1 ? "1" : "0").Text(i == 1 ? "J" : "F").X("ACCIONISTA " + n, 37)
        .Text("28").Cents(3000000).Text("01000");
    return e.data();
  };
  auto participation = [](int i) {
    ExpectedData e;
    e.X("A3333333" + std::to_string(i), 15).X("PARTICIPADA " + std::to_string(i), 30).Text("28")
        .Text("00500").Cents(1000).Zeros(11);
    return e.data();
  };
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(At(first, 1405 + 78 * (i - 1), 78), shareholder(i)) << i;
  EXPECT_EQ(At(second, 1405, 78), shareholder(7));
  EXPECT_EQ(At(second, 1405 + 78, 78), std::string(15, ' ') + "0" + std::string(40, ' ') + std::string(22, '0'));
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(At(first, 433 + 256 * (i - 1), 256), participation(i)) << i;
  EXPECT_EQ(At(second, 433, 256), participation(4));
  EXPECT_EQ(At(second, 433 + 256, 256), std::string(47, ' ') + std::string(209, '0'));
  EXPECT_EQ(At(first, 1201, 17), std::string(17, '0')) << "four entries: no total";
  EXPECT_EQ(At(first, 1873, 10), "0755001025") << "the list-wide percentages of the first entry";
  EXPECT_EQ(At(second, 1873, 10), "0755001025");
  EXPECT_EQ(At(second, 13, 70), std::string(10, ' ') + "0" + std::string(59, ' ')) << "no administrators";
}

// An "I4" person's two rows; `office` in character 47.
void AddPerson(Snapshot& t, const std::string& nif, const std::string& name, char office) {
  t.AddText("I4", Row(78, {{1, nif}, {11, name}, {46, "F"}, {47, std::string(1, office)}}));
  t.AddText("I4", std::string(78, ' '));
}

// The 70 characters of an administrator slot without the regime 9 address.
std::string AdministratorSlot(const std::string& nif, const std::string& name, bool representative) {
  ExpectedData e;
  e.X(nif, 9).Text("F").Text(representative ? "1" : "0").X(name, 40).Spaces(19);
  return e.data();
}

TEST(FilingPagesTest, AFurtherSheetOfPage2FollowsTheSixthAdministratorWhenAnyPersonFollowsIt) {
  const std::string empty_slot = std::string(10, ' ') + "0" + std::string(59, ' ');
  const std::string empty_participation = std::string(47, ' ') + std::string(209, '0');
  const std::string empty_shareholder = std::string(15, ' ') + "0" + std::string(40, ' ') + std::string(22, '0');
  const auto admins = [](Snapshot& t) {
    for (int i = 1; i <= 6; ++i) AddPerson(t, "1000000" + std::to_string(i) + "A", "ADMIN " + std::to_string(i), '5');
  };
  {
    // Six administrators and nobody after them: one sheet.
    Snapshot t;
    admins(t);
    EXPECT_EQ(Page2Sheets(t.s), 1);
    EXPECT_EQ(TagsOf(F_CREAFICH(t.s, {}).bytes).substr(0, 12), "010 020 030 ");
    EXPECT_EQ(At(PageData(t.s, "2 "), 13 + 5 * 70, 70), AdministratorSlot("10000006A", "ADMIN 6", false));
  }
  {
    // Six administrators and then a person who holds no office: a further
    // sheet whose administrator slots are all empty, like its other lists.
    Snapshot t;
    admins(t);
    AddPerson(t, "20000000B", "NO ES ADMINISTRADOR", ' ');
    EXPECT_EQ(Page2Sheets(t.s), 2);
    EXPECT_EQ(TagsOf(F_CREAFICH(t.s, {}).bytes).substr(0, 17), "010 020 020C 030 ");
    ExpectedData first, second;
    for (int i = 1; i <= 6; ++i) {
      first.Text(AdministratorSlot("1000000" + std::to_string(i) + "A", "ADMIN " + std::to_string(i), false));
    }
    for (int i = 0; i < 6; ++i) second.Text(empty_slot);
    for (ExpectedData* e : {&first, &second}) {
      for (int i = 0; i < 3; ++i) e->Text(empty_participation);
      e->Zeros(1 + 11);
      for (int i = 0; i < 6; ++i) e->Text(empty_shareholder);
      e->ZeroChars(10);
    }
    EXPECT_TRUE(SameData("2 sheet 1", PageData(t.s, "2 ", 1), first));
    EXPECT_TRUE(SameData("2 sheet 2", PageData(t.s, "2 ", 2), second));
  }
  {
    // Eight administrators (one "R" among them) with a person between them who is not one.
    Snapshot t;
    admins(t);
    AddPerson(t, "20000000B", "NO ES ADMINISTRADOR", '0');
    AddPerson(t, "10000007A", "ADMIN 7", 'R');
    AddPerson(t, "10000008A", "ADMIN 8", '1');
    EXPECT_EQ(Page2Sheets(t.s), 2);
    const std::string first = PageData(t.s, "2 ", 1);
    const std::string second = PageData(t.s, "2 ", 2);
    ExpectedData slots;
    slots.Text(AdministratorSlot("10000007A", "ADMIN 7", true));
    slots.Text(AdministratorSlot("10000008A", "ADMIN 8", false));
    for (int i = 0; i < 4; ++i) slots.Text(empty_slot);
    EXPECT_EQ(At(second, 13, 420), slots.data());
    EXPECT_EQ(At(first, 13 + 5 * 70, 70), AdministratorSlot("10000006A", "ADMIN 6", false));
    // The other lists of the further sheet are empty.
    EXPECT_EQ(At(second, 433, 256), empty_participation);
    EXPECT_EQ(At(second, 1405, 78), empty_shareholder);
    EXPECT_EQ(TagsOf(F_CREAFICH(t.s, {}).bytes).substr(0, 13), "010 020 020C ");
  }
  {
    // Twelve administrators and a person after the twelfth: three sheets,
    // the third empty.
    Snapshot t;
    for (int i = 1; i <= 12; ++i) AddPerson(t, "3000000" + std::to_string(i % 10) + "C", "ADMIN " + std::to_string(i), '8');
    AddPerson(t, "20000000B", "SOCIO", ' ');
    EXPECT_EQ(Page2Sheets(t.s), 3);
    EXPECT_EQ(At(PageData(t.s, "2 ", 3), 13, 70), empty_slot);
  }
}

// ---- Pages 3 to 8: every line of the balance sheet and the account ----------

TEST(FilingPagesTest, Pages3To8FileEveryLineAndSumInItsPlace) {
  Snapshot t;
  Declaration& d = t.s.declaration;
  for (int i = 1; i <= bal::Assets::kSize; ++i) d.A_ACTI1[i] = i;
  for (int i = 1; i <= bal::EquityAndLiabilities::kSize; ++i) d.A_PASI1[i] = 100 + i;
  for (int i = 1; i <= pe::Account::kSize; ++i) d.A_RESU1[i] = i;
  ExpectedData p3;
  Amounts(p3, {55, 3, 0, 0, 0, 1, 0, 0, 0, 0, 2, 3, 0, 0, 0, 4, 0, 0, 11, 5, 0, 0, 0, 0, 0, 6, 15, 7,
               0, 0, 0, 0, 0, 8, 9, 10, 176, 0, 11});
  p3.Zeros(11);
  EXPECT_TRUE(SameData("3", PageData(t.s, "3 "), p3));
  ExpectedData p4;
  Amounts(p4, {54, 25, 12, 13, 0, 0, 0, 0, 0, 14, 15, 33, 16, 0, 0, 0, 0, 0, 17, 37, 18, 0, 0, 0, 0,
               0, 19, 20, 21, 0, 0, 231});
  EXPECT_TRUE(SameData("4", PageData(t.s, "4 "), p4));
  ExpectedData p5;
  Amounts(p5, {1391, 1166, 203, 101, 102, 103, 315, 0, 106, 0, 104, 105, 107, 108, 0, 0, 109, 110,
               111, 0, 0, 0, 0, 0, 0, 0, 112, 113, 1062, 114, 0, 0, 0, 0, 348, 0, 115, 116, 0, 0,
               117, 118, 119, 120, 121, 122});
  EXPECT_TRUE(SameData("5", PageData(t.s, "5 "), p5));
  ExpectedData p6;
  Amounts(p6, {1275, 0, 123, 0, 0, 375, 0, 124, 125, 0, 0, 126, 127, 387, 257, 128, 129, 0, 0, 0, 0,
               0, 0, 130, 131, 132, 3728});
  EXPECT_TRUE(SameData("6", PageData(t.s, "6 "), p6));
  ExpectedData p7;
  Amounts(p7, {1, 0, 0, 0, 0, 0, 0, 2, 3, 39, 9, 4, 5, 13, 6, 7, 8, 9, 33, 21, 10, 11, 12, 112, 13, 14,
               15, 16, 17, 18, 19, 20, 0, 0, 0, 0, 0, 21, 22, 23, 102, 49, 24, 25, 53, 26, 27, 0, 0,
               28, 406});
  EXPECT_TRUE(SameData("7", PageData(t.s, "7 "), p7));
  ExpectedData p8;
  Amounts(p8, {155, 59, 29, 30, 63, 31, 32, 33, 105, 34, 35, 36, 37, 0, 0, 38, 340, 162, 39, 40, 41,
               42, 178, 43, 44, 45, 46, 144, 47, 48, 49, 819, 1225, 50, 1275, 0, 1275});
  EXPECT_TRUE(SameData("8", PageData(t.s, "8 "), p8));
}

// ---- Pages 10 and 11: the statement of changes in equity -------------------

// M(r, c) of the second half, in "EC" row 3 (components 1-6) or 4 (7-11).
void SetMovement(Snapshot& t, int r, int c, double v) {
  if (c <= 6) {
    t.Set("EC", r + 10 * (c - 1), v, 3);
  } else {
    t.Set("EC", r + 10 * (c - 7), v, 4);
  }
}

TEST(FilingPagesTest, Page11WritesRowsFourToSixWithoutTheTwoZeroAmountsAndRowTenTwice) {
  Snapshot t;
  SetMovement(t, 2, 1, 100);
  SetMovement(t, 2, 8, 1);
  SetMovement(t, 2, 9, 2);
  SetMovement(t, 2, 10, 3);
  SetMovement(t, 2, 11, 4);
  SetMovement(t, 5, 8, 5);
  SetMovement(t, 5, 9, 6);
  SetMovement(t, 5, 10, 7);
  SetMovement(t, 5, 11, 8);
  SetMovement(t, 10, 8, 9);
  ExpectedData p11;
  p11.Zeros(7);                                  // row 1
  Amounts(p11, {1, 2, 0, 0, 3, 4, 110});         // row 2: T(2) holds component 1 too
  p11.Zeros(7);                                  // row 3
  Amounts(p11, {1, 2, 0, 0, 3, 4, 110});         // Σ 1-3
  p11.Zeros(6);                                  // zero block
  p11.Zeros(5);                                  // row 4
  Amounts(p11, {5, 6, 7, 8, 26});                // Σ 5-6
  Amounts(p11, {5, 6, 7, 8, 26});                // row 5
  p11.Zeros(5);                                  // row 6
  p11.Zeros(7 * 3);                              // Σ 7-9, rows 7 and 8
  p11.Zeros(24);                                 // zero block
  p11.Zeros(7);                                  // row 9
  Amounts(p11, {9, 0, 0, 0, 0, 0, 9});           // row 10
  p11.Zeros(7);
  Amounts(p11, {9, 0, 0, 0, 0, 0, 9});           // row 10 again
  Amounts(p11, {15, 8, 0, 0, 10, 12, 145});      // Σ 1-10
  EXPECT_TRUE(SameData("11", PageData(t.s, "11"), p11));

  const std::string p10 = PageData(t.s, "10");
  for (int k = 1; k <= 147; ++k) {
    const bool component1 = k == 8 || k == 22 || k == 141;  // row 2, Σ 1-3, Σ 1-10
    EXPECT_EQ(AmountAt(p10, k), Euros(component1 ? 100 : 0)) << "page 10 amount " << k;
  }
}

// ---- Page 12: rows written as pairs or singles ------------------------------

TEST(FilingPagesTest, Page12KeepsItsPositionsWhenAnAdjustmentSectionIsAbsent) {
  {
    // A1 and A3 present, A2 absent.
    Snapshot t;
    t.s.declaration.A_DIST1[1] = 1000;
    t.SetRun("A1", 1, 40, 0);
    t.SetRun("A3", 1, 40, 100);
    t.Set("A6", 18, 18);
    t.Set("A6", 28, 28);
    ExpectedData e;
    Amounts(e, {1000, 2, 22, 980, 0, 0});
    Amounts(e, {3, 23, 4, 24, 5, 25, 0, 0, 6, 26, 7, 27, 8, 28, 0, 9, 29, 10, 30, 11, 31, 12, 32,
                13, 33, 14, 34});
    e.Zeros(37);  // A2
    Amounts(e, {102, 122, 103, 123, 104, 124, 105, 125, 106, 126, 127, 0, 0, 108, 128, 109, 110,
                130, 111, 131, 112, 132, 113, 133, 114, 134, 0, 0, 0, 0, 115, 135});
    Amounts(e, {18, 28, 0, 0});
    EXPECT_TRUE(SameData("12 without A2", PageData(t.s, "12"), e));
  }
  {
    // A1 absent: amount 4 is the result; A2 present, A3 and A6 absent.
    Snapshot t;
    t.s.declaration.A_DIST1[1] = 1000;
    t.SetRun("A2", 1, 40, 200);
    ExpectedData e;
    Amounts(e, {1000, 0, 0, 1000, 0, 0});
    e.Zeros(27);  // A1
    Amounts(e, {202, 222, 0, 0, 0, 0, 203, 223, 0, 0, 0, 0, 0, 0, 204, 224, 205, 225, 206, 226,
                207, 227, 228, 209, 210, 230, 211, 212, 232, 213, 0, 0, 214, 234, 0, 215, 235});
    e.Zeros(32 + 4);  // A3, A6:18, A6:28 and the two zeros
    EXPECT_TRUE(SameData("12 without A1", PageData(t.s, "12"), e));
  }
}

// ---- Page 13: the totals and the regime's blocks ----------------------------

TEST(FilingPagesTest, Page13TotalsAddEveryEnteredAdjustmentLine) {
  // Each value a power of two, so that a sum names what it took.
  Snapshot t;
  const std::pair<std::pair<const char*, int>, double> values[] = {
      {{"A1", 3}, 1},         {{"A1", 23}, 2},        {{"A2", 9}, 4},        {{"A2", 30}, 8},
      {{"A2", 32}, 16},       {{"A2", 34}, 32},       {{"A2", 2}, 64},       {{"A2", 22}, 128},
      {{"A3", 28}, 256},      {{"A3", 16}, 512},      {{"A3", 36}, 1024},    {{"A3", 2}, 2048},
      {{"A4", 2}, 4096},      {{"A4", 22}, 8192},     {{"A6", 15}, 16384},   {{"A6", 16}, 32768},
      {{"A6", 18}, 65536},    {{"A6", 27}, 131072},   {{"A6", 28}, 262144},
  };
  for (const auto& [where, v] : values) t.Set(where.first, where.second, v);
  std::string data = PageData(t.s, "13");
  EXPECT_EQ(AmountAt(data, 41), Euros(1 + 4 + 64 + 2048 + 512 + 65536 + 4096 + 16384)) << "increases";
  EXPECT_EQ(AmountAt(data, 42),
            Euros(2 + 8 + 16 + 32 + 128 + 256 + 1024 + 262144 + 8192 + 131072 + 32768))
      << "decreases";
  // The places of A3:16, A3:36, A4 and the three A6 values among them.
  EXPECT_EQ(AmountAt(data, 1), Euros(512));
  EXPECT_EQ(AmountAt(data, 2), Euros(1024));
  EXPECT_EQ(AmountAt(data, 3), Euros(4096));
  EXPECT_EQ(AmountAt(data, 4), Euros(8192));
  EXPECT_EQ(AmountAt(data, 22), Euros(131072));
  EXPECT_EQ(AmountAt(data, 23), Euros(16384));
  EXPECT_EQ(AmountAt(data, 24), Euros(32768));

  // Without A3 its values, A6:18 and A6:28 are left out of the totals.
  t.s.numeric.erase("A3");
  data = PageData(t.s, "13");
  EXPECT_EQ(AmountAt(data, 41), Euros(1 + 4 + 64 + 4096 + 16384));
  EXPECT_EQ(AmountAt(data, 42), Euros(2 + 8 + 16 + 32 + 128 + 8192 + 131072 + 32768));
}

TEST(FilingPagesTest, Page13WritesTheRateAndTheBlocksOfItsRegime) {
  const struct {
    const char* regime;
    const char* type;
    double rate;
    const char* rate_field;
  } cases[] = {
      {"0", "1", 25, "2500"},
      {"4", "1", 20, "2000"},
      {"3", "4", 25, "0000"},
      {"3", "1", 25, "2500"},
  };
  for (const auto& c : cases) {
    Snapshot t;
    t.s.declaration.M_REGTRIBU = c.regime;
    t.s.declaration.M_TIPOTRAN = c.type;
    t.SetRun("L1", 1, 21, 0);
    t.Set("L1", 7, c.rate);
    t.Set("A6", 5, 55);
    t.Set("A6", 40, 400);
    t.Set("A6", 4, 4);
    t.Set("A6", 30, 30);
    t.Set("A6", 25, 25);
    t.Set("A6", 9, 9);
    t.Set("A6", 33, 33);
    t.Set("A6", 10, 10);
    t.Set("A6", 34, 34);
    const std::string data = PageData(t.s, "13");
    const std::string label = std::string("regime ") + c.regime + " type " + c.type;
    const bool coop = std::string(c.regime) == "4";
    const bool transparent = std::string(c.regime) == "3";
    ExpectedData from48;
    Amounts(from48, {400 + 4 + 30 + 25 - 9 - 33 + 10 + 34, 34, 25, 400 - 9 - 33 + 10 + 34, 42, 44,
                     400});
    Amounts(from48, {coop ? 2 : 0, coop ? 3 : 0});
    Amounts(from48, {transparent ? 4 : 0, transparent ? 5 : 0, transparent ? 13 : 0, 0, 0, 0});
    Amounts(from48, {coop ? 0 : 55, coop ? 55 : 0, 0, 0});
    from48.Text(c.rate_field);
    if (coop) {
      Amounts(from48, {8, 14, 15, 16, 17, 12, 18, 19, 20});
    } else {
      from48.Zeros(9);
    }
    EXPECT_EQ(At(data, 13 + 17 * 47, 1279 - 17 * 47), from48.data()) << label;
  }
}

// ---- Page 19 ----------------------------------------------------------------

TEST(FilingPagesTest, Page19LeavesNegativeDistributionLinesOut) {
  Snapshot t;
  pe::Distribution& d = t.s.declaration.A_DIST1;
  const double dist[] = {100, -30, 20, 10, -5, 7, 1, 2, 3, 4, 6};
  for (int i = 1; i <= 11; ++i) d[i] = dist[i - 1];
  ExpectedData e;
  e.Zeros(28);  // no "A6"
  Amounts(e, {100, 0, 20, 120, 17, 10, 0, 7, 1, 2, 0, 3, 4, 0, 120 - 33, 6, 120});
  e.Zeros(54).Spaces(92);
  EXPECT_TRUE(SameData("19", PageData(t.s, "19"), e));
}

TEST(FilingPagesTest, Page19TakesTheA6LinesAndBothYearsDistributionWhenA6IsPresent) {
  Snapshot t;
  t.Set("A6", 7, 100);
  t.Set("A6", 9, 30);
  t.Set("A6", 31, 20);
  t.Set("A6", 33, 50);
  t.s.declaration.A_DIST2[5] = 8;
  t.s.declaration.A_DIST1[5] = 6;
  ExpectedData e;
  Amounts(e, {100, 30, 70, 0, 0, 0, 20, 50, 0, 120, 80, 70, 8, 8, 0, 0, 0, 0, 0, 0, 6, 6, 0, 0, 14, 14,
              0, 0});
  Amounts(e, {0, 0, 0, 0, 6, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // 29-45
  e.Zeros(54).Spaces(92);
  EXPECT_TRUE(SameData("19", PageData(t.s, "19"), e));
}

TEST(FilingPagesTest, Page14SharesOutTheNonResidentsPartOfATransparentEntityOfType3) {
  const struct {
    const char* type;
    std::vector<long long> cents;  // amounts 31-33
  } cases[] = {{"3", {2500, 255, 75}}, {"1", {10000, 1020, 300}}};
  for (const auto& c : cases) {
    Snapshot t;
    t.s.declaration.M_REGTRIBU = "3";
    t.s.declaration.M_TIPOTRAN = c.type;
    t.s.declaration.M_NORETRAN = 25;
    t.Set("L5", 2, 100);
    t.Set("L5", 21, 10.20);
    t.Set("L5", 28, 3);
    const std::string data = PageData(t.s, "14");
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(AmountAt(data, 31 + static_cast<int>(i)), ExpectedData().Cents(c.cents[i]).data())
          << "type " << c.type << " amount " << 31 + i;
    }
  }
}

// ---- Pages 21, 22 and 23 without their data -----------------------------------

TEST(FilingPagesTest, Pages21To23WithoutTheirDataKeepTheirEmptyForms) {
  ExpectedData p21;
  p21.Zeros(1).Spaces(81).ZeroChars(20).Spaces(45).Zeros(1).ZeroChars(72);
  {
    Snapshot t;  // group flag without its rows
    t.s.declaration.M_REGGRUPO = "+";
    EXPECT_TRUE(SameData("21", PageData(t.s, "21"), p21));
  }
  {
    Snapshot t;  // rows without the group flag
    t.AddText("GR", std::string(79, '1'));
    EXPECT_TRUE(SameData("21", PageData(t.s, "21"), p21));
  }
  ExpectedData p23;
  for (int i = 0; i < 5; ++i) p23.Spaces(99).ZeroChars(8).Zeros(3);
  EXPECT_TRUE(SameData("23", PageData(Snapshot().s, "23"), p23));
  {
    // Not a cooperative: the cooperative blocks are zeros even with CO and D5 rows.
    Snapshot t;
    t.s.declaration.M_REGDEDU7 = "+";
    t.Set("CO", 1, 5);
    t.Set("D5", 1, 7);
    t.Set("L1", 12, 100);
    const std::string data = PageData(t.s, "22");
    EXPECT_EQ(At(data, 653, 1979 - 653), std::string(17 * (22 + 56), '0'));
  }
}

// ---- Page 15: loss compensation and the "D7" and "D8" blocks -----------------

TEST(FilingPagesTest, Page15AppliesEachBlockAgainstWhatIsLeftOfItsLimit) {
  Snapshot t;
  t.Set("D5", 1, 100);
  t.Set("D5", 2, -50);  // passed over: does not use the limit
  t.Set("D5", 3, 80);
  t.Set("D5", 4, 30);
  t.Set("D5", 21, 7);
  t.Set("A6", 25, 150);
  t.Set("D7", 1, 1000);
  t.Set("D7", 23, 25);   // rate of item 1
  t.Set("D7", 12, 250);  // deduction of item 1
  t.Set("D7", 39, 100);  // limit
  t.Set("D7", 30, 0.5);  // coefficient
  t.Set("D7", 41, 60);
  t.Set("D7", 51, 10);   // rate of item 41
  t.Set("D7", 46, 6);    // deduction of item 41
  t.Set("D7", 55, -1);   // a negative limit applies nothing
  t.Set("D7", 43, 40);
  t.Set("D7", 56, 30);
  t.Set("D8", 1, 500);
  t.Set("D8", 27, 10);
  t.Set("D8", 15, 50);
  t.Set("D8", 39, 20);
  ExpectedData e;
  Amounts(e, {100, 100, 0, 0, 0, 0, 80, 50, 30, 30, 0, 30});
  e.Zeros(3 * 16);
  Amounts(e, {210, 150, 60, 7, 7});
  EXPECT_EQ(e.Next(), 1118);
  Amounts(e, {1000}).Text("2500");
  Amounts(e, {250, 100, 150});
  for (int i = 2; i <= 7; ++i) e.Zeros(1).Text("0000").Zeros(3);
  Amounts(e, {1000, 250, 100, 150}).Text("0005000");
  EXPECT_EQ(e.Next(), 1697);
  Amounts(e, {60}).Text("1000");
  Amounts(e, {6, 0, 6});
  e.Zeros(1).Text("0000").Zeros(3);
  Amounts(e, {60, 6, 0, 6}).Text("0000000");
  EXPECT_EQ(e.Next(), 1916);
  Amounts(e, {40, 30, 10, 40, 30, 10});
  EXPECT_EQ(e.Next(), 2018);
  Amounts(e, {500}).Text("1000");
  Amounts(e, {50, 20, 0});  // the part left is written as zero here
  for (int i = 2; i <= 10; ++i) e.Zeros(1).Text("0000").Zeros(3);
  Amounts(e, {500, 50, 20, 0}).Text("0000000");
  EXPECT_TRUE(SameData("15", PageData(t.s, "15"), e));
}

// ---- Page 16 -----------------------------------------------------------------

TEST(FilingPagesTest, Page16WithOnlyD1OrD3KeepsItsD8BlocksAsZeros) {
  // The two "D8" blocks: 372 characters of zeros.
  ExpectedData d8;
  for (int i = 0; i < 2; ++i) d8.Zeros(1).Text("0000").Zeros(3);
  d8.Zeros(4).Text("0000000").Zeros(6 + 3);
  ASSERT_EQ(d8.data().size(), 372u);
  {
    Snapshot t;
    t.Set("D3", 14, 10);
    t.Set("D3", 44, 4);
    ExpectedData e;
    e.Text(d8.data()).Zeros(6);
    Amounts(e, {10, 4, 6});
    e.Zeros(3 * 13);
    Amounts(e, {10, 4, 6});
    EXPECT_EQ(e.Next(), 1252);
    e.Zeros(23);
    EXPECT_TRUE(SameData("16 D3", PageData(t.s, "16"), e));
  }
  const struct {
    double d2, d3, d4, limit;
    std::vector<long long> d1_block;  // item 2 (d, a), items 3-8 (d, a, r), totals
  } cases[] = {
      {100, 50, 30, 120, {100, 100, 50, 20, 30, 30, 0, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          180, 120, 60}},
      // The first item over the limit: what it cannot apply is not carried.
      {200, 0, 0, 120, {200, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 200, 120, 0}},
  };
  for (const auto& c : cases) {
    Snapshot t;
    t.Set("D1", 2, c.d2);
    t.Set("D1", 3, c.d3);
    t.Set("D1", 4, c.d4);
    t.Set("D1", 33, 999);  // not the limit of these lines
    t.Set("D1", 34, c.limit);
    ExpectedData e;
    e.Text(d8.data()).Zeros(51);
    for (const long long v : c.d1_block) e.Cents(v * 100);
    EXPECT_TRUE(SameData("16 D1", PageData(t.s, "16"), e));
  }
}

// ---- Pages 6B, 17, 18 and 2B ---------------------------------------------------

TEST(FilingPagesTest, Page6BAppliesItsItemsCumulativelyAndTotalsEveryTriple) {
  Snapshot t;
  t.Set("D4", 1, 100);
  t.Set("D4", 25, 40);
  t.Set("D4", 7, 30);
  t.Set("D4", 31, 10);
  t.Set("D4", 8, 50);
  t.Set("D4", 9, 70);
  t.Set("D4", 21, 5);
  t.Set("D4", 32, 100);  // the limit of items 8-22
  ExpectedData e;
  Amounts(e, {100, 40, 60});
  e.Zeros(15 + 14);
  Amounts(e, {50, 50, 0, 70, 50, 20});  // the limit is reached in item 9
  e.Zeros(11 * 3 + 3);                  // items 10-20, the zeros before item 21
  Amounts(e, {5, 0, 5, 0, 0, 0});
  Amounts(e, {30, 10, 20});
  Amounts(e, {255, 150, 105});
  EXPECT_TRUE(SameData("6B", PageData(t.s, "6B"), e));
}

TEST(FilingPagesTest, Pages17And18RunOneApplicationOverD1AndD2) {
  Snapshot t;
  t.Set("D1", 9, 30);
  t.Set("D1", 10, 40);
  t.Set("D1", 33, 999);  // not the limit of these lines
  t.Set("D1", 35, 50);
  t.Set("D2", 1, 25);
  t.Set("D2", 2, 8);
  t.Set("D2", 12, 6);
  t.Set("D2", 39, 12);
  t.Set("D2", 62, 60);
  t.Set("D2", 63, 100);
  t.Set("D2", 54, 7);  // the origin beside item 63
  t.Set("D2", 64, 50);
  t.Set("D2", 55, 3);
  t.Set("L4", 16, 120);
  t.Set("D3", 1, 11);
  t.Set("D3", 31, 1);
  t.Set("D3", 2, 20);
  t.Set("D3", 32, 5);
  t.Set("D3", 13, 9);

  ExpectedData p17;
  Amounts(p17, {30, 30, 40, 20, 20});  // item 9 gives d and a only
  p17.Zeros(22 * 3);
  // "D2" goes on from what "D1" applied (50) against its own limit of 60.
  Amounts(p17, {25, 10, 15, 8, 0, 8});
  p17.Zeros(9 * 3);
  Amounts(p17, {6, 0, 6});
  p17.Zeros(26 * 3);
  EXPECT_TRUE(SameData("17", PageData(t.s, "17"), p17));

  ExpectedData p18;
  Amounts(p18, {12, 0, 12});
  p18.Zeros(12 * 3);
  Amounts(p18, {18, 0, 18});    // items 12-50
  Amounts(p18, {121, 60, 61});  // the whole application; item 9 leaves nothing
  Amounts(p18, {7, 100, 100, 0, 3, 50, 20, 30});
  p18.Zeros(6 * 4);
  Amounts(p18, {10, 150, 120, 30});
  Amounts(p18, {11, 1, 20, 5, 15});
  p18.Zeros(10 * 3);
  Amounts(p18, {31, 6, 15, 9});
  p18.Zeros(32);
  EXPECT_TRUE(SameData("18", PageData(t.s, "18"), p18));
}

TEST(FilingPagesTest, Page2BWritesThePositivePartsOfTheLevellingLines) {
  Snapshot t;
  t.Set("A6", 3, 100);
  t.Set("A6", 4, 150);
  t.Set("A6", 29, 80);
  t.Set("A6", 30, 30);
  t.s.declaration.A_DIST1[4] = 12;
  ExpectedData e;
  Amounts(e, {100, 150, 0, 0, 0, 0, 80, 30, 50, 180, 180, 50, 12});
  e.ZeroChars(494);
  EXPECT_TRUE(SameData("2B", PageData(t.s, "2B"), e));
}

// ---- Page 24: members over two sheets ---------------------------------------

TEST(FilingPagesTest, Page24SharesTheTaxBaseAndPutsATwelfthMemberOnAFurtherSheet) {
  Snapshot t;
  t.s.declaration.M_REGTRIBU = "3";
  t.s.declaration.M_TIPOTRAN = "1";
  t.s.declaration.M_RESITRAN = 91.6667;
  t.Set("A6", 1, 5000);  // before loss compensation: not what is shared
  t.Set("A6", 40, 1200);
  auto member = [](int i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    // A name of 29 characters: all of them are filed.
    return Row(62, {{1, "000000" + n + "T"}, {11, "SOCIO NUMERO " + n + " CON NOMBRE LA"},
                    {40, "46"}, {52, "  8.3333"}, {60, "F"}, {61, i == 12 ? "X" : "R"},
                    {62, i == 12 ? "X" : " "}});
  };
  for (int i = 1; i <= 12; ++i) t.AddText("T1", member(i));
  EXPECT_EQ(Page24Sheets(t.s), 2);
  auto slot = [](int i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    ExpectedData e;
    e.X("000000" + n + "T", 9).Text(i == 12 ? "1" : "0").Text("F").Spaces(1)
        .X("SOCIO NUMERO " + n + " CON NOMBRE LA", 34).Text("46")
        .Cents(10000)         // 1200 × 8.3333 / 100 = 100.00
        .Text("0083333");
    return e.data();
  };
  const std::string first = PageData(t.s, "24", 1);
  const std::string second = PageData(t.s, "24", 2);
  EXPECT_EQ(At(first, 13, 7), "0916667");
  EXPECT_EQ(At(first, 20 + 17 * 4, 17), Euros(1200)) << "A6:40";
  for (int i = 1; i <= 11; ++i) EXPECT_EQ(At(first, 295 + 72 * (i - 1), 72), slot(i)) << "member " << i;
  EXPECT_EQ(At(second, 295, 72), slot(12));
  const std::string empty = std::string(9, ' ') + "0" + std::string(38, ' ') + std::string(24, '0');
  for (int i = 2; i <= 11; ++i) EXPECT_EQ(At(second, 295 + 72 * (i - 1), 72), empty) << "slot " << i;
  EXPECT_EQ(At(first, 1087, 990), At(second, 1087, 990));
  EXPECT_EQ(TagsOf(F_CREAFICH(t.s, {}).bytes).find("240 240C "), 56u);
}

TEST(FilingPagesTest, Page24OfType4KeepsANegativeBaseAndFilesNoResidentsShare) {
  const struct {
    const char* type;
    const char* resident_share;  // 13
    long long share;             // the member's, in cents
    const char* residence;       // the character filed from T1[61]
  } cases[] = {
      {"4", "0000000", -5000, "R"},  // type 4: the negative base is shared
      {"1", "0500000", 0, " "},      // type 1: a negative base shares nothing
  };
  for (const auto& c : cases) {
    Snapshot t;
    t.s.declaration.M_REGTRIBU = "3";
    t.s.declaration.M_TIPOTRAN = c.type;
    t.s.declaration.M_RESITRAN = 50;
    t.Set("A6", 40, -100);
    t.Set("T2", 13, 44);  // the block at 105 is filed only for a positive base
    t.AddText("T1", Row(62, {{1, "X1234567L"}, {11, "MIEMBRO UNICO"}, {40, "08"}, {52, " 50.0000"},
                             {60, "J"}, {61, "R"}}));
    const std::string data = PageData(t.s, "24");
    EXPECT_EQ(At(data, 13, 7), c.resident_share) << c.type;
    EXPECT_EQ(At(data, 105, 139), std::string(139, '0')) << c.type;
    ExpectedData slot;
    slot.X("X1234567L", 9).Text("0").Text("J").Text(c.residence).X("MIEMBRO UNICO", 34).Text("08")
        .Cents(c.share).Text("0500000");
    EXPECT_EQ(At(data, 295, 72), slot.data()) << c.type;
  }
}

// ---- Page 26: the joint-taxation table --------------------------------------

TEST(FilingPagesTest, Page26SharesTheQuotaByThePercentagesOrLeavesItToTheFourthMember) {
  const struct {
    double p1, p2, p3;
    const char* percentages;
    std::vector<long long> row1;
  } cases[] = {
      {0, 0, 0, "0000000000000000000000000", {0, 0, 0, 1000, 1000}},
      {5000, 2500, 2500, "0500002500025000000000000", {500, 250, 250, 0, 1000}},
  };
  for (const auto& c : cases) {
    Snapshot t;
    for (const int n : {1, 2, 4, 5, 6, 7, 8}) t.Set("TR", n, n);
    t.Set("TR", 9, c.p1);
    t.Set("TR", 10, c.p2);
    t.Set("TR", 11, c.p3);
    t.Set("L5", 4, 1000);
    t.Set("L5", 12, 900);
    t.Set("L5", 20, 950);
    ExpectedData e;
    Amounts(e, {1, 2, 4, 5, 6, 7, 8}).Text(c.percentages);
    for (const long long v : c.row1) e.Cents(v * 100);  // row 1
    e.Zeros(5 * 3);                                      // rows 2, 3, 4
    // Row 7: row 1 less rows 2-6 for each member, L5:12 in the total.
    for (size_t k = 0; k < 4; ++k) e.Cents(c.row1[k] * 100);
    Amounts(e, {900});
    e.Zeros(5);      // row 9
    e.Zeros(5);      // before row 10
    e.Zeros(5 * 2);  // rows 10, 11
    for (size_t k = 0; k < 4; ++k) e.Cents(c.row1[k] * 100);  // row 12 = row 7
    Amounts(e, {950});
    EXPECT_TRUE(SameData("26", PageData(t.s, "26"), e)) << c.percentages;
  }
}

}  // namespace
}  // namespace talvera::testing
