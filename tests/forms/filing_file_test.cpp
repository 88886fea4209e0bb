// The filing file of crafted declarations, compared with records written
// by hand field by field; a difference is named by page and position.
#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(WriteFilingFile(ctx()), "");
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

}  // namespace
}  // namespace talvera::testing
