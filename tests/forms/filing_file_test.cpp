// The filing file of crafted declarations, compared with records written
// by hand field by field; a difference is named by page and position.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "forms/internet_file.h"
#include "output/filing_file.h"
#include "platform/file_system.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/snapshot.h"
#include "support/filing_golden.h"
#include "support/installation.h"

namespace talvera::testing {
namespace {

// A text row with pieces at 1-based positions, blanks elsewhere.
std::string Row(size_t width, std::initializer_list<std::pair<size_t, std::string>> pieces) {
  std::string row(width, ' ');
  for (const auto& [at, text] : pieces) row.replace(at - 1, text.size(), text);
  return row;
}

// An "I4" person's two rows.
void AddPerson(RunContext& ctx, int company, const std::string& nif, const std::string& name,
               char office, bool signs_return, bool signs_certificate, const std::string& row2 = "") {
  AddCaracRow(ctx, company, "I4",
              Row(78, {{1, nif}, {11, name}, {46, "F"}, {47, std::string(1, office)},
                       {48, signs_return ? "+" : " "}, {49, signs_certificate ? "+" : " "}}));
  AddCaracRow(ctx, company, "I4", row2.empty() ? std::string(78, ' ') : Row(78, {{1, row2}}));
}

class FilingFileTest : public ::testing::Test {
 protected:
  FilingFileTest() : ws_(inst_) {}

  RunContext& ctx() { return ws_.ctx(); }

  // Loads the declaration and writes the file; returns its bytes.
  std::string Write(int company) {
    ctx().g.MNUMERO = company;
    F_DATOSINI(ctx(), company);
    EXPECT_TRUE(WriteFilingFile(ctx()).empty());
    std::string bytes;
    const std::string name = "20016" + std::string(company < 10 ? "00" : company < 100 ? "0" : "") +
                             std::to_string(company) + ".SOC";
    EXPECT_TRUE(ReadFileToString(inst_.drive_dir() + "/AEAT/200/" + name, &bytes).ok());
    return bytes;
  }

  Installation inst_;
  Workstation ws_;
};

// ---- A general regime company with seven administrators, paying by direct
// debit ----------------------------------------------------------------------

constexpr char kName[] = "PE\xA5" "A \xB5LVAREZ S.L.";  // "PEÑA ÁLVAREZ S.L." in code page 850
constexpr char kFiledName[] = "PE\xD1" "A  LVAREZ S.L.";  // Ñ as 209, Á as a space

void CraftGeneralRegime(RunContext& c) {
  AddCompany(c, 7, kName,
             {{"NIF", "B12345678"}, {"PERINI", "20160101"}, {"PERFIN", "20161231"}, {"PERIODO", "1"},
              {"CNAE", "6201"}, {"TELEFONO", "915551234"}, {"ESTADO", "- "}});
  AddCaracRow(c, 7, "I3", Row(77, {{1, "0"}, {4, "+"}, {9, "+"}, {15, "  12.5"}, {27, "     3"}}));
  AddPerson(c, 7, "12345678Z", "GARCIA LOPEZ JUAN", '1', true, true, "15-06-10  NOTARIO UNO");
  AddPerson(c, 7, "23456789Y", "MARTIN RUIZ ANA", '5', true, false);
  for (int i = 3; i <= 7; ++i) {
    AddPerson(c, 7, "3000000" + std::to_string(i) + "X", "VOCAL " + std::to_string(i), '8', false, false);
  }
  AddCaracRow(c, 7, "BA", "2100491500051234567890");
  AddDatosRow(c, 7, "B ", {{1, 1234.5}, {12, 100}});
  AddDatosRow(c, 7, "B ", {{1, 1334.5}});
  AddDatosRow(c, 7, "B ");
  AddDatosRow(c, 7, "B ");
  AddDatosRow(c, 7, "PE", {{1, 1000}, {50, -250}, {51, 750}, {55, 750}});
  AddDatosRow(c, 7, "PE");
  AddDatosRow(c, 7, "L1", {{1, 6001}, {10, 1500.25}});
  AddDatosRow(c, 7, "L5", {{19, 1500.25}});
}

ExpectedData Signer(const std::string& name, const std::string& nif, const std::string& date,
                    const std::string& notary) {
  ExpectedData e;
  e.X(name.substr(0, std::min<size_t>(18, name.size())), 18)
      .X(name.size() > 18 ? name.substr(18) : "", 18)
      .X(nif, 9)
      .Text(date)
      .X(notary, 12);
  return e;
}

ExpectedData Page1() {
  ExpectedData e;
  e.Text("U")                                // 13 direct debit: the bank row, R > 0
      .X("B12345678", 9)                     // 14
      .X(kFiledName, 80)                     // 23
      .Text("2016").Text("0A")               // 103, 107
      .Text("20160101").Text("20161231")     // 109, 117
      .Text("1")                             // 125
      .Text("6201")                          // 126
      .Text("915551234")                     // 130
      .Text("000000000")                     // 139
      .Text("000000000000")                  // 148-159 regime 0: no regime flag
      .Text("000")                           // 160
      .Text("0000")                          // 163-166
      .Text("00")                            // 167
      .Text("010000001000")                  // 169-180: I3[4] at 170, I3[9] at 177
      .Text("0000")                          // 181
      .Text("0").Text("0").Text("000")       // 185, 186, 187
      .Text("000000000")                     // 190-198
      .Text("000").Text("33").Text("0")      // 199, 202, 204
      .Spaces(31)                            // 205
      .Text("000001250")                     // 236: 12.5 × 100
      .Text("000000300")                     // 245: 3 × 100
      .Text("0")                             // 254
      .Text("0000000000000")                 // 255
      .X("GARCIA LOPEZ JUAN", 21)            // 268 the certificate signer
      .X("12345678Z", 9)                     // 289
      .Text("00000000");                     // 298
  e.Text(Signer("GARCIA LOPEZ JUAN", "12345678Z", "20100615", "NOTARIO UNO").data());  // 306
  e.Text(Signer("MARTIN RUIZ ANA", "23456789Y", "00000000", "").data());              // 371
  e.Text(Signer("", "", "00000000", "").data());                                       // 436
  e.Spaces(21)                                // 501
      .X("AEAT 200 20016007.SO", 20)          // 522
      .X("GARCIA LOPEZ JUAN", 50)             // 542
      .Text("915551234")                      // 592
      .Text("000000000")                      // 601
      .Spaces(50).Spaces(13);                 // 610, 660
  EXPECT_EQ(e.Next(), 673);
  return e;
}

ExpectedData Administrator(const std::string& nif, const std::string& name) {
  ExpectedData e;
  e.X(nif, 9).Text("F").Text("0").X(name, 40).Spaces(17).Spaces(2);
  return e;
}

// Page 2, sheet 1 (administrators 1-6) or 2 (administrator 7).
ExpectedData Page2(int sheet) {
  ExpectedData e;
  if (sheet == 1) {
    e.Text(Administrator("12345678Z", "GARCIA LOPEZ JUAN").data());
    e.Text(Administrator("23456789Y", "MARTIN RUIZ ANA").data());
    for (int i = 3; i <= 6; ++i) {
      e.Text(Administrator("3000000" + std::to_string(i) + "X", "VOCAL " + std::to_string(i)).data());
    }
  } else {
    e.Text(Administrator("30000007X", "VOCAL 7").data());
    for (int i = 0; i < 5; ++i) e.Spaces(10).Text("0").Spaces(59);  // empty slots
  }
  EXPECT_EQ(e.Next(), 433);
  for (int i = 0; i < 3; ++i) e.Spaces(47).ZeroChars(209);  // no participations
  e.Zeros(1)                                                // 1201: no entries, total 0
      .Zeros(11);                                           // 1218
  for (int i = 0; i < 6; ++i) e.Spaces(15).Text("0").Spaces(40).ZeroChars(22);  // 1405
  e.Text("00000").Text("00000");                            // 1873, 1878
  EXPECT_EQ(e.Next(), 1883);
  return e;
}

TEST_F(FilingFileTest, AGeneralRegimeCompanyWithSevenAdministratorsIsFiledByteForByte) {
  CraftGeneralRegime(ctx());
  const std::string bytes = Write(7);
  ASSERT_GT(bytes.size(), 346u);
  EXPECT_EQ(bytes.substr(0, 17), "<T200020160A0000>");
  EXPECT_EQ(bytes.substr(17, 311),
            "<AUX>" + std::string(70, ' ') + "2.00" + std::string(4, ' ') + "B53817264" +
                std::string(213, ' ') + "</AUX>");
  EXPECT_EQ(bytes.substr(bytes.size() - 20), "</T200020160A0000>\r\n");
  EXPECT_EQ(bytes.find_first_of("\r\n"), bytes.size() - 2) << "one line ending, at the end";

  std::vector<std::pair<std::string, ExpectedData>> pages;
  pages.emplace_back("01", Page1());
  pages.emplace_back("02", Page2(1));
  pages.emplace_back("02C", Page2(2));
  {
    ExpectedData p3;
    p3.Amount("00000000000123450")   // 1 Σ[1..10]
        .Amount("00000000000123450") // 2 [1] + [2]
        .Zeros(3)
        .Amount("00000000000123450") // 6 [1]
        .Zeros(30)                   // 7-36
        .Amount("00000000000010000") // 37 Σ[11..21]
        .Zeros(13);                  // 38-50
    pages.emplace_back("03", p3);
    ExpectedData p4;
    p4.Amount("00000000000010000").Amount("00000000000010000").Amount("00000000000010000")  // 1-3
        .Zeros(28)                                                                         // 4-31
        .Amount("00000000000133450");                                                      // 32 total assets
    pages.emplace_back("04", p4);
    ExpectedData p5;
    p5.Amount("00000000000133450").Amount("00000000000133450").Amount("00000000000133450")
        .Amount("00000000000133450")  // 1-4
        .Zeros(42);
    pages.emplace_back("05", p5);
    ExpectedData p6;
    p6.Zeros(26).Amount("00000000000133450");  // 27 total equity and liabilities
    pages.emplace_back("06", p6);
    ExpectedData p7;
    p7.Amount("00000000000100000").Zeros(49).Amount("00000000000100000");  // 1, 51
    pages.emplace_back("07", p7);
    ExpectedData p8;
    p8.Zeros(32)
        .Amount("00000000000100000")   // 33 result before tax
        .Amount("N0000000000025000")   // 34 tax on profits
        .Amount("00000000000075000")   // 35 result of the year
        .Zeros(1)
        .Amount("00000000000075000");  // 37
    pages.emplace_back("08", p8);
    ExpectedData p10, p11;
    p10.Zeros(147);
    p11.Zeros(134);
    pages.emplace_back("10", p10);
    pages.emplace_back("11", p11);
    ExpectedData p12;
    p12.Amount("00000000000075000").Zeros(2).Amount("00000000000075000").Zeros(102);  // 1, 4
    pages.emplace_back("12", p12);
    ExpectedData p13;
    p13.Zeros(66).Text("0000").Zeros(9);
    pages.emplace_back("13", p13);
    ExpectedData p14;
    p14.Zeros(57).Amount("00000000000150025").Zeros(7);  // 58 the result
    pages.emplace_back("14", p14);
    ExpectedData p19;
    p19.Zeros(28)                       // 1-28: no "A6"
        .Amount("00000000000075000")    // 29 pos([1])
        .Zeros(2)
        .Amount("00000000000075000")    // 32 S1
        .Amount("00000000000075000")    // 33 Σ pos([4..6])
        .Zeros(1)
        .Amount("00000000000075000")    // 35 pos([5])
        .Zeros(9)                       // 36-44 (43: S1 − S2 = 0)
        .Amount("00000000000075000")    // 45 S1
        .Zeros(54)
        .Spaces(66).Spaces(26);
    pages.emplace_back("19", p19);
    ExpectedData d;
    d.Text("0").Text("2016").Text("1").Text("0A")
        .Text("010116").Text("311216")      // 21, 27
        .X("B12345678", 9)                  // 33
        .X(kFiledName, 40)                  // 42
        .Amount("00000000000600100")        // 82 L1:1
        .Amount("00000000000150025")        // 99 L1:10
        .Amount("00000000000150025")        // 116 R
        .Zeros(4)                           // 133
        .Text(" ")                          // 201 no refund
        .Zeros(1)                           // 202
        .Spaces(34).Spaces(11)              // 219, 253
        .Text("U").Text(" ").Text(" ")      // 264-266
        .Amount("00000000000150025")        // 267
        .X("ES2100491500051234567890", 34)  // 284
        .Zeros(2)                           // 318
        .Text("0");                         // 352
    EXPECT_EQ(d.Next(), 353);
    pages.emplace_back("DID", d);
  }

  const std::vector<FileRecord> records = SplitFilingFile(bytes);
  std::string tags;
  for (const FileRecord& r : records) tags += r.tag + (r.bytes[11] == 'C' ? "C " : " ");
  ASSERT_EQ(records.size(), pages.size()) << "pages 1, 2 (two sheets), 3-8, 10-14, 19 and D: " << tags;
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string& code = pages[i].first;
    const std::string tag = code == "02C" ? "020" : code == "DID" ? "DID" : code + "0";
    const char indicator = code == "02C" ? 'C' : ' ';
    EXPECT_EQ(records[i].tag, tag);
    EXPECT_TRUE(SameRecord(code, records[i].bytes, ExpectedRecord(tag, indicator, pages[i].second.data())));
  }
}

// ---- The pages every declaration has, as an empty declaration files them --

// Page 1 of a company without persons, staff figures, activity, telephone
// or flags of its regime row other than those given.
struct Page1Of {
  char type = ' ';
  std::string nif, name;      // the name as filed
  std::string regimes = "000000000000";  // 148-159
  std::string at169 = "000000000000";    // 169-180
  std::string at190 = "000000000";       // 190-198
  std::string file;           // the reference at 522
};

ExpectedData EmptyPage1(const Page1Of& p) {
  ExpectedData e;
  e.Text(std::string(1, p.type)).X(p.nif, 9).X(p.name, 80)  // 13, 14, 23
      .Text("2016").Text("0A").Text("20160101").Text("20161231").Text("1")  // 103-125
      .Text("0000").Text("000000000").Text("000000000")                     // 126, 130, 139
      .Text(p.regimes).Text("000").Text("0000").Text("00").Text(p.at169)   // 148-180
      .Text("0000").Text("0").Text("0").Text("000").Text(p.at190)          // 181-198
      .Text("000").Text("33").Text("0").Spaces(31)                         // 199-235
      .Text("000000000").Text("000000000").Text("0").ZeroChars(13)         // 236-267
      .Spaces(21).Spaces(9).Text("00000000");                              // 268-305
  for (int i = 0; i < 3; ++i) e.Spaces(45).Text("00000000").Spaces(12);    // 306-500
  e.Spaces(21).X(p.file, 20).Spaces(50).Text("000000000").Text("000000000").Spaces(50 + 13);
  EXPECT_EQ(e.Next(), 673);
  return e;
}

ExpectedData EmptyPage2() {
  ExpectedData e;
  for (int i = 0; i < 6; ++i) e.Spaces(10).Text("0").Spaces(59);
  for (int i = 0; i < 3; ++i) e.Spaces(47).ZeroChars(209);
  e.Zeros(12);
  for (int i = 0; i < 6; ++i) e.Spaces(15).Text("0").Spaces(40).ZeroChars(22);
  e.Text("0000000000");
  return e;
}

ExpectedData ZeroAmountsPage(int n) {
  ExpectedData e;
  e.Zeros(n);
  return e;
}

// A page given as its record tag ("010", "16B", "DID"), its sheet indicator
// and its data.
struct ExpectedPage {
  std::string tag;
  char indicator;
  ExpectedData data;
};

// Pages 3 to 11 of a declaration without balance sheet, profit and loss
// or changes in equity.
void AddEmptyAccounts(std::vector<ExpectedPage>& pages) {
  const std::pair<const char*, int> amounts[] = {{"030", 50}, {"040", 32}, {"050", 46}, {"060", 27},
                                                 {"070", 51}, {"080", 37}, {"100", 147}, {"110", 134}};
  for (const auto& [tag, n] : amounts) pages.push_back({tag, ' ', ZeroAmountsPage(n)});
}

ExpectedData EmptyPage19() {
  ExpectedData e;
  e.Zeros(99).Spaces(92);
  return e;
}

// Page D: the identification, L1:1, L1:10, the result and the two kinds.
struct PageDOf {
  std::string nif, name;
  long long base = 0, quota = 0, result = 0;  // cents
  char refund_kind = ' ';
  long long refund = 0;
  std::string refund_account;
  char payment_kind = ' ';
  long long payment = 0;
  std::string payment_account;
};

ExpectedData PageD(const PageDOf& p) {
  ExpectedData e;
  e.Text("0").Text("2016").Text("1").Text("0A").Text("010116").Text("311216")
      .X(p.nif, 9).X(p.name, 40)
      .Cents(p.base).Cents(p.quota).Cents(p.result).Zeros(4)
      .Text(std::string(1, p.refund_kind)).Cents(p.refund).X(p.refund_account, 34).Spaces(11)
      .Text(std::string(1, p.payment_kind)).Text("  ").Cents(p.payment).X(p.payment_account, 34)
      .Zeros(2).Text(p.result == 0 ? "1" : "0");
  EXPECT_EQ(e.Next(), 353);
  return e;
}

// The file's envelope, then its records compared one by one with `pages`.
void ExpectFile(const std::string& bytes, const std::vector<ExpectedPage>& pages) {
  ASSERT_GT(bytes.size(), 346u);
  EXPECT_EQ(bytes.substr(0, 17), "<T200020160A0000>");
  EXPECT_EQ(bytes.substr(17, 311), AuxBlock());
  EXPECT_EQ(bytes.substr(bytes.size() - 20), "</T200020160A0000>\r\n");
  EXPECT_EQ(bytes.find_first_of("\r\n"), bytes.size() - 2) << "one line ending, at the end";
  const std::vector<FileRecord> records = SplitFilingFile(bytes);
  std::string tags, expected_tags;
  for (const FileRecord& r : records) tags += r.tag + (r.bytes[11] == 'C' ? "C " : " ");
  for (const ExpectedPage& p : pages) expected_tags += p.tag + (p.indicator == 'C' ? "C " : " ");
  ASSERT_EQ(tags, expected_tags);
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string name = pages[i].tag + (pages[i].indicator == 'C' ? "C" : "");
    EXPECT_TRUE(SameRecord(name, records[i].bytes,
                           ExpectedRecord(pages[i].tag, pages[i].indicator, pages[i].data.data())));
  }
}

ExpectedData Amounts(std::initializer_list<long long> euros) {
  ExpectedData e;
  for (const long long v : euros) e.Cents(v * 100);
  return e;
}

// ---- A cooperative with its own loss quotas, paying without a bank row ------

TEST_F(FilingFileTest, ACooperativeIsFiledWithItsSettlementAndPage22) {
  RunContext& c = ctx();
  AddCompany(c, 21, "COOPERATIVA DEL CAMPO S.COOP.",
             {{"NIF", "F12345678"}, {"PERINI", "20160101"}, {"PERFIN", "20161231"}, {"PERIODO", "1"},
              {"ESTADO", "- "}});
  AddCaracRow(c, 21, "I3", Row(77, {{1, "4"}, {43, "20"}, {45, "1"}}));
  AddDatosRow(c, 21, "L1", {{1, 10000}, {2, 6000}, {3, 4000}, {7, 20}, {8, 1200}, {10, 1500},
                            {12, 2000}, {14, 1}, {15, 2}, {16, 3}, {17, 4}, {18, 5}, {19, 6}, {20, 7}});
  AddDatosRow(c, 21, "L5", {{19, 1500}});
  std::map<int, double> co;
  for (int n = 1; n <= 29; ++n) co[n] = n;
  AddDatosRow(c, 21, "CO", co);
  AddDatosRow(c, 21, "D5", {{1, 500}, {2, 2500}, {18, 9}});
  AddDatosRow(c, 21, "D6", {{15, 100}, {20, 30}, {25, 20}, {16, 50}, {21, 10}, {26, 5}, {30, 3}, {31, 4}});
  const std::string bytes = Write(21);

  std::vector<ExpectedPage> pages;
  Page1Of p1;
  p1.nif = "F12345678";
  p1.name = "COOPERATIVA DEL CAMPO S.COOP.";
  p1.regimes = "000000001000";  // 156: a cooperative of type 1
  p1.file = "AEAT 200 20016021.SO";
  pages.push_back({"010", ' ', EmptyPage1(p1)});
  pages.push_back({"020", ' ', EmptyPage2()});
  AddEmptyAccounts(pages);
  pages.push_back({"120", ' ', ZeroAmountsPage(106)});
  ExpectedData p13;
  p13.Zeros(54);
  p13.Text(Amounts({6000, 4000}).data()).Zeros(10);  // 55, 56: L1:2, L1:3; 63: 0; 64: A6:5
  p13.Text("2000");                                  // the cooperative's rate
  p13.Text(Amounts({1200, 1, 2, 3, 4, 2000, 5, 6, 7}).data());
  pages.push_back({"130", ' ', p13});
  ExpectedData p14;
  p14.Text(Amounts({7, 0}).data()).Zeros(55).Text(Amounts({1500}).data()).Zeros(7);  // 1, 2, 58
  pages.push_back({"140", ' ', p14});
  pages.push_back({"190", ' ', EmptyPage19()});
  ExpectedData p22;
  p22.Text(Amounts({100, 30, 20, 50, 10, 5, 35}).data()).Zeros(12).Text(Amounts({3, 4}).data());
  EXPECT_EQ(p22.Next(), 370);
  p22.Spaces(55);
  for (int i = 0; i < 3; ++i) p22.Spaces(59).Zeros(1);
  EXPECT_EQ(p22.Next(), 653);
  p22.Text(Amounts({1, 5, 2, 6, 3, 7, 28, 29, 8, 9, 15, 10, 16, 11, 17, 12, 18, 13, 14, 20, 21, 22}).data());
  EXPECT_EQ(p22.Next(), 1027);
  // The quotas against L1:12 = 2000: the second takes what is left.
  p22.Text(Amounts({500, 500, 0, 2500, 1500, 1000}).data()).Zeros(45);
  p22.Text(Amounts({3000, 2000, 1000, 9, 9}).data());
  pages.push_back({"220", ' ', p22});
  PageDOf d;
  d.nif = "F12345678";
  d.name = "COOPERATIVA DEL CAMPO S.COOP.";
  d.base = 1000000;
  d.quota = 150000;
  d.result = 150000;
  d.payment = 150000;  // no bank row: no kind, no account
  pages.push_back({"DID", ' ', PageD(d)});
  ExpectFile(bytes, pages);
}

// ---- A joint venture with twelve members and nothing to pay ------------------

TEST_F(FilingFileTest, ATransparentEntityWithTwelveMembersFilesTwoSheetsOfPage24) {
  RunContext& c = ctx();
  AddCompany(c, 33, "UTE OBRAS DEL NORTE",
             {{"NIF", "U12345678"}, {"PERINI", "20160101"}, {"PERFIN", "20161231"}, {"PERIODO", "1"},
              {"ESTADO", "- "}});
  AddCaracRow(c, 33, "I3", Row(77, {{1, "3"}, {45, "1"}}));
  AddDatosRow(c, 33, "A6", {{1, 5000}, {40, 1200}});
  for (int i = 1; i <= 12; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    AddCaracRow(c, 33, "T1",
                Row(62, {{1, "000000" + n + "T"}, {11, "SOCIO NUMERO " + n + " CON NOMBRE LA"},
                         {40, "46"}, {52, "  8.3333"}, {60, "F"}, {61, i == 12 ? "X" : "R"},
                         {62, i == 12 ? "X" : " "}}));
  }
  const std::string bytes = Write(33);

  std::vector<ExpectedPage> pages;
  Page1Of p1;
  p1.type = 'N';  // nothing to pay or refund
  p1.nif = "U12345678";
  p1.name = "UTE OBRAS DEL NORTE";
  p1.regimes = "000001000000";  // 153: transparent, type 1
  p1.file = "AEAT 200 20016033.SO";
  pages.push_back({"010", ' ', EmptyPage1(p1)});
  pages.push_back({"020", ' ', EmptyPage2()});
  AddEmptyAccounts(pages);
  pages.push_back({"120", ' ', ZeroAmountsPage(106)});
  ExpectedData p13;
  p13.Zeros(47).Text(Amounts({1200, 0, 0, 1200, 0, 0, 1200}).data()).Zeros(12).Text("0000").Zeros(9);
  pages.push_back({"130", ' ', p13});
  pages.push_back({"140", ' ', ZeroAmountsPage(65)});
  pages.push_back({"190", ' ', EmptyPage19()});
  auto member = [](int i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    ExpectedData e;
    e.X("000000" + n + "T", 9).Text(i == 12 ? "1" : "0").Text("F").Spaces(1)
        .X("SOCIO NUMERO " + n + " CON NOMBRE LA", 34).Text("46")
        .Cents(10000)  // A6:40 × 8.3333 % = 100.00
        .Text("0083333");
    return e.data();
  };
  for (int sheet = 1; sheet <= 2; ++sheet) {
    ExpectedData p24;
    p24.Text("0916663");  // eleven residents of 8.3333 %
    p24.Text(Amounts({0, 0, 0, 1200, 1200}).data());
    p24.ZeroChars(139).Zeros(3);
    EXPECT_EQ(p24.Next(), 295);
    for (int slot = 1; slot <= 11; ++slot) {
      const int i = 11 * (sheet - 1) + slot;
      if (i <= 12) {
        p24.Text(member(i));
      } else {
        p24.Spaces(9).Text("0").Spaces(38).ZeroChars(24);
      }
    }
    for (int g = 0; g < 11; ++g) p24.Spaces(22).ZeroChars(68);
    pages.push_back({"240", sheet == 1 ? ' ' : 'C', p24});
  }
  PageDOf d;
  d.nif = "U12345678";
  d.name = "UTE OBRAS DEL NORTE";
  pages.push_back({"DID", ' ', PageD(d)});
  ExpectFile(bytes, pages);
}

// ---- Group, restructuring and joint taxation; a refund waived ----------------

TEST_F(FilingFileTest, AGroupCompanyUnderJointTaxationWithAMergerWaivingItsRefund) {
  RunContext& c = ctx();
  AddCompany(c, 45, "GRUPO TORRES S.A.",
             {{"NIF", "A45454545"}, {"PERINI", "20160101"}, {"PERFIN", "20161231"}, {"PERIODO", "1"},
              {"ESTADO", "- "}});
  AddCaracRow(c, 45, "I3", Row(77, {{1, "0"}, {2, "+"}, {3, "+"}, {46, "+"}}));
  std::string group1, group2;
  for (int i = 1; i <= 7; ++i) group1 += "B0000000" + std::to_string(i);
  for (int i = 8; i <= 14; ++i) group2 += (i < 10 ? "B0000000" : "B000000") + std::to_string(i);
  AddCaracRow(c, 45, "GR", group1 + "   " + "      1234.56");
  AddCaracRow(c, 45, "GR", group2 + "  3" + "       100.25");
  AddCaracRow(c, 45, "FU", Row(79, {{1, "A"}, {2, "B12121212"}, {11, "ENTIDAD ABSORBIDA S.L."},
                                    {56, "30-06-16"}, {64, "    50000.00"}}));
  AddCaracRow(c, 45, "FU", Row(79, {{1, "A"}, {2, "B34343434"}, {11, "ENTIDAD BENEFICIARIA S.A."},
                                    {56, "     2500.50"}, {68, "       12.00"}}));
  AddDatosRow(c, 45, "TR", {{1, 1}, {2, 2}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8},
                            {9, 5000}, {10, 2500}, {11, 2500}, {13, 10000}});
  AddDatosRow(c, 45, "L5", {{4, 1000}, {12, 900}, {19, -200}, {20, 950}});
  AddCaracRow(c, 45, "BA", "2100491500051234567890" + std::string(13, ' ') + " +");
  const std::string bytes = Write(45);
  std::string same;
  ASSERT_TRUE(ReadFileToString(inst_.drive_dir() + "/AEAT/200/20016045.SOC", &same).ok());

  std::vector<ExpectedPage> pages;
  Page1Of p1;
  p1.type = 'R';  // a refund waived
  p1.nif = "A45454545";
  p1.name = "GRUPO TORRES S.A.";
  p1.at169 = "000010100000";  // 173 joint taxation, 175 merger regime
  p1.at190 = "000010000";     // 194 group
  p1.file = "AEAT 200 20016045.SO";
  pages.push_back({"010", ' ', EmptyPage1(p1)});
  pages.push_back({"020", ' ', EmptyPage2()});
  AddEmptyAccounts(pages);
  pages.push_back({"120", ' ', ZeroAmountsPage(106)});
  ExpectedData p13;
  p13.Zeros(66).Text("0000").Zeros(9);
  pages.push_back({"130", ' ', p13});
  ExpectedData p14;
  p14.Zeros(34).Text(Amounts({1000}).data()).Zeros(7).Text(Amounts({900}).data()).Zeros(14);  // 35, 43
  p14.Text(Amounts({-200, 950}).data()).Zeros(6);                                             // 58, 59
  pages.push_back({"140", ' ', p14});
  pages.push_back({"190", ' ', EmptyPage19()});
  ExpectedData p21;
  p21.Cents(123456)  // all 13 characters of the amount
      .Text("B00000001B00000002B00000003B00000004B00000005B00000006B00000007B00000008B00000009")
      .Cents(10025)
      .Text("003")
      .Text("B00000010B00000011B00000012B00000013B00000014")
      .Zeros(1)
      .ZeroChars(72);
  pages.push_back({"210", ' ', p21});
  ExpectedData p23;
  p23.Text("A").Text("B12121212").X("ENTIDAD ABSORBIDA S.L.", 40).Text("B34343434")
      .X("ENTIDAD BENEFICIARIA S.A.", 40).Text("20160630").Cents(5000000).Cents(250050).Cents(1200);
  for (int i = 0; i < 4; ++i) p23.Spaces(99).ZeroChars(8).Zeros(3);
  pages.push_back({"230", ' ', p23});
  ExpectedData p26;
  p26.Text(Amounts({1, 2, 4, 5, 6, 7, 8}).data()).Text("0500002500025000000010000");
  p26.Text(Amounts({500, 250, 250, 0, 1000}).data()).Zeros(15);  // rows 1-4
  p26.Text(Amounts({500, 250, 250, 0, 900}).data()).Zeros(5 + 5 + 10);  // row 7; 9; zeros; 10, 11
  p26.Text(Amounts({500, 250, 250, 0, 950}).data());                     // row 12
  pages.push_back({"260", ' ', p26});
  PageDOf d;
  d.nif = "A45454545";
  d.name = "GRUPO TORRES S.A.";
  d.result = -20000;
  d.refund_kind = 'R';
  d.refund = 20000;  // the waived refund is still stated; no account
  pages.push_back({"DID", ' ', PageD(d)});
  ExpectFile(bytes, pages);
  EXPECT_EQ(same, bytes) << "the file of company 45 is 20016045.SOC";
}

// ---- A value that does not fit: nothing is written ----------------------------

TEST_F(FilingFileTest, AValueThatDoesNotFitIsNamedAndNoFileIsWritten) {
  AddCompany(ctx(), 9, "NUEVE S.L.", {{"TELEFONO", "9155512345"}, {"ESTADO", "- "}});
  ctx().g.MNUMERO = 9;
  F_DATOSINI(ctx(), 9);
  EXPECT_EQ(WriteFilingFile(ctx()),
            std::vector<std::string>{
                "\xAD VALOR DEMASIADO GRANDE EN PAGINA 1 POSICION 130 ! FICHERO NO GRABADO"});
  EXPECT_FALSE(FileExists(inst_.drive_dir() + "/AEAT/200/20016009.SOC"));
}

// ---- Deductions of every family: the pages their sections call for ---------

TEST_F(FilingFileTest, DeductionsOfEveryFamilyBringTheirPagesInTheirPlaces) {
  RunContext& c = ctx();
  AddCompany(c, 8, "DEDUCCIONES S.L.",
             {{"NIF", "B88888888"}, {"PERINI", "20160101"}, {"PERFIN", "20161231"}, {"PERIODO", "1"},
              {"ESTADO", "- "}});
  AddDatosRow(c, 8, "D1", {{2, 100}, {34, 120}, {9, 30}, {35, 50}});
  AddDatosRow(c, 8, "D2", {{1, 25}, {62, 60}});
  AddDatosRow(c, 8, "D3", {{1, 11}, {14, 10}});
  AddDatosRow(c, 8, "D4", {{1, 100}, {25, 40}, {7, 30}, {31, 10}, {8, 50}, {9, 70}, {21, 5}, {32, 100}});
  AddDatosRow(c, 8, "D5", {{1, 100}});
  AddDatosRow(c, 8, "D7", {{1, 1000}});
  AddDatosRow(c, 8, "D8", {{11, 5}, {25, 5}});
  AddDatosRow(c, 8, "A6", {{3, 100}, {4, 150}, {29, 80}, {30, 30}, {25, 150}});
  const std::string bytes = Write(8);
  const std::vector<FileRecord> records = SplitFilingFile(bytes);
  std::string tags;
  for (const FileRecord& r : records) tags += r.tag + " ";
  ASSERT_EQ(tags, "010 020 030 040 050 060 070 080 100 110 120 130 140 150 160 16B 170 180 190 20B DID ");
  auto data = [&records](const std::string& tag, size_t pos, size_t n) {
    for (const FileRecord& r : records) {
      if (r.tag == tag) return r.bytes.substr(pos - 1, n);
    }
    return std::string();
  };
  EXPECT_EQ(data("150", 13, 51), Amounts({100, 100, 0}).data()) << "D5:1 within A6:25";
  EXPECT_EQ(data("160", 1252, 34), Amounts({100, 100}).data()) << "D1:2 within D1:34";
  EXPECT_EQ(data("16B", 13 + 17 * 83, 51), Amounts({255, 150, 105}).data());
  EXPECT_EQ(data("170", 13, 85), Amounts({30, 30, 0, 0, 0}).data()) << "D1:9 within D1:35";
  ExpectedData p2b = Amounts({100, 150, 0, 0, 0, 0, 80, 30, 50, 180, 180, 50, 0});
  p2b.ZeroChars(494);
  const std::string record_2b = data("20B", 1, 12 + 715 + 200 + 12);
  EXPECT_TRUE(SameRecord("20B", record_2b, ExpectedRecord("20B", ' ', p2b.data())));
}

}  // namespace
}  // namespace talvera::testing
