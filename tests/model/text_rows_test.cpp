// The codecs of the text sections: every position read and written, and the
// rows written back as they were read.
#include "model/text_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/i3_rows.h"

namespace talvera {
namespace {

// ---- "I3" ---------------------------------------------------------------------------

// A row of `width` blanks with texts at 1-based positions.
std::string RowAt(int width, const std::map<int, std::string>& at) {
  std::string row(static_cast<size_t>(width), ' ');
  for (const auto& [pos, text] : at) row.replace(static_cast<size_t>(pos) - 1, text.size(), text);
  return row;
}

TEST(I3Layout, CraftedRowsHaveTheirDocumentedWidths) {
  EXPECT_EQ(CraftedI3Row1().size(), static_cast<size_t>(kI3Row1Width));
  EXPECT_EQ(CraftedI3Row2().size(), static_cast<size_t>(kI3Row2Width));
}

TEST(I3Layout, ReadsEveryPosition) {
  const I3Data d =
      I3Data::Decode({CraftedI3Row1(), CraftedI3Row2(), I3Cause("PRIMERA"), I3Cause("SEGUNDA")});
  const std::string flags = "1+ +X6 ++ + + + + +  2+";
  for (int n = 1; n <= kAregimCount; ++n) {
    EXPECT_EQ(d.AREGIM(n), flags.substr(static_cast<size_t>(n - 1), 1)) << "AREGIM " << n;
  }
  const char* staff[] = {"    12", "    11", "     3", "     2", "     1", "    20", "    21",
                         "    22", "    23", "     4", "    30", "    31", "    32", "    33"};
  for (int n = 1; n <= kApersoCount; ++n) EXPECT_EQ(d.APERSO(n), staff[n - 1]) << "APERSO " << n;
  EXPECT_EQ(d.M_HOJASREG, "5A  ");
  EXPECT_EQ(d.M_TIPOCOOP, 25);
  EXPECT_EQ(d.M_TIPOTRAN, "4");
  EXPECT_DOUBLE_EQ(d.M_PARTNOAF, 1.5);
  EXPECT_DOUBLE_EQ(d.M_PARTPROF, 12.25);
  EXPECT_EQ(d.M_FECHAFIR, Date::FromYmd(2017, 4, 15));
  EXPECT_EQ(d.ANODAT(1), I3Cause("PRIMERA"));
  EXPECT_EQ(d.ANODAT(2), I3Cause("SEGUNDA"));
}

TEST(I3Layout, WritesBackWhatItRead) {
  const std::vector<std::string> rows = {CraftedI3Row1(), CraftedI3Row2(), I3Cause("PRIMERA"),
                                         I3Cause("SEGUNDA")};
  EXPECT_EQ(I3Data::Decode(rows).Encode(), rows);
}

TEST(I3Layout, WritesEachValueAtItsPosition) {
  const struct {
    const char* what;
    void (*set)(I3Data&);
    int first;  // 1-based
    const char* expected;
  } cases[] = {
      {"AREGIM 1", [](I3Data& d) { d.AREGIM(1) = "9"; }, 1, "9"},
      {"AREGIM 14", [](I3Data& d) { d.AREGIM(14) = "+"; }, 14, "+"},
      {"APERSO 1", [](I3Data& d) { d.APERSO(1) = "ABCDEF"; }, 15, "ABCDEF"},
      {"APERSO 4", [](I3Data& d) { d.APERSO(4) = "UVWXYZ"; }, 33, "UVWXYZ"},
      {"M_HOJASREG", [](I3Data& d) { d.M_HOJASREG = "12AB"; }, 39, "12AB"},
      {"a rate of 25", [](I3Data& d) { d.M_TIPOCOOP = 25; }, 43, "25"},
      {"a rate of 5", [](I3Data& d) { d.M_TIPOCOOP = 5; }, 43, " 5"},
      {"M_TIPOTRAN", [](I3Data& d) { d.M_TIPOTRAN = "3"; }, 45, "3"},
      {"AREGIM 15", [](I3Data& d) { d.AREGIM(15) = "+"; }, 46, "+"},
      {"AREGIM 16", [](I3Data& d) { d.AREGIM(16) = "+"; }, 47, "+"},
      {"AREGIM 22", [](I3Data& d) { d.AREGIM(22) = "2"; }, 53, "2"},
      {"AREGIM 23", [](I3Data& d) { d.AREGIM(23) = "+"; }, 54, "+   "},
      {"M_PARTNOAF", [](I3Data& d) { d.M_PARTNOAF = 3.456; }, 58, "  3.46"},
      {"M_PARTPROF", [](I3Data& d) { d.M_PARTPROF = 100; }, 64, "100.00"},
      {"M_FECHAFIR", [](I3Data& d) { d.M_FECHAFIR = Date::FromYmd(2017, 6, 30); }, 70, "30-06-17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    I3Data d;
    c.set(d);
    const std::vector<std::string> rows = d.Encode();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), static_cast<size_t>(kI3Row1Width));
    const std::string expected = c.expected;
    EXPECT_EQ(rows[0].substr(static_cast<size_t>(c.first - 1), expected.size()), expected);
  }
}

TEST(I3Layout, StaffFiveToFourteenGoToRow2) {
  I3Data d;
  d.APERSO(5) = "AAAAAA";
  d.APERSO(14) = "ZZZZZZ";
  const std::vector<std::string> rows = d.Encode();
  EXPECT_EQ(rows[1], "AAAAAA" + std::string(48, ' ') + "ZZZZZZ");
}

TEST(I3Layout, ADeletedCauseRowReadsBlank) {
  const I3Data d = I3Data::Decode({CraftedI3Row1(), CraftedI3Row2(), "", I3Cause("SEGUNDA")});
  EXPECT_EQ(d.ANODAT(1), std::string(64, ' '));
  EXPECT_EQ(d.ANODAT(2), I3Cause("SEGUNDA"));
}

TEST(I3Layout, WritesOnlyTheCauseTextsThatAreNotBlank) {
  const struct {
    const char* first;
    const char* second;
    std::vector<std::string> causes;
  } cases[] = {
      {"", "", {}},
      {"UNA", "", {I3Cause("UNA")}},
      {"", "OTRA", {I3Cause("OTRA")}},
      {"UNA", "OTRA", {I3Cause("UNA"), I3Cause("OTRA")}},
  };
  for (const auto& c : cases) {
    I3Data d;
    d.ANODAT(1) = I3Cause(c.first);
    d.ANODAT(2) = I3Cause(c.second);
    const std::vector<std::string> rows = d.Encode();
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 2, rows.end()), c.causes)
        << c.first << "/" << c.second;
  }
}

// The regime globals, each flag set on its own in row 1, so that a flag
// read from a neighbour's character, or a global taken from a neighbouring
// flag, shows.  The same rule serves page 3's save and the loading of a
// declaration.
TEST(I3Layout, EachRegimeGlobalComesFromItsOwnFlag) {
  const struct Case {
    int flag;             // the only AREGIM element set
    int character;        // its character in row 1
    const char* value;
    const char* globals;  // M_REGGRUPO M_REGCONJU M_REGFUSIO M_REDUDIME
  } cases[] = {
      {2, 2, "+", "+  0"},   // group taxation
      {3, 3, "+", " + 0"},   // joint taxation
      {4, 4, "+", "   1"},   // reduced size
      {15, 46, "+", "  +0"},  // merger regime
      {16, 47, "+", "   0"},  // no reduced rate
      {5, 5, "+", "   0"},
      {14, 14, "+", "   0"},
      {15, 46, "X", "   0"},  // the merger flag is "+" or a blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    const I3Data d = I3Data::Decode({RowAt(kI3Row1Width, {{1, "0"}, {c.character, c.value}})});
    EXPECT_EQ(d.AREGIM(c.flag), c.value);
    Declaration decl;
    SetRegimeGlobals(decl, d);
    EXPECT_EQ(decl.M_REGTRIBU, "0");
    EXPECT_EQ(decl.M_REGGRUPO + decl.M_REGCONJU + decl.M_REGFUSIO + decl.M_REDUDIME, c.globals)
        << "AREGIM " << c.flag;
  }
}

// ---- "I4" ---------------------------------------------------------------------------

TEST(PersonRowsLayout, ReadsAndWritesBothRows) {
  const std::string row1 = "B12345678 GARCIA LOPEZ, JUAN" + std::string(17, ' ') + "J1++P+";
  const std::string row2 = "15-04-15" "05" "NOTARIO SANCHEZ" "  123" "   45" "7" "46" "CALLE MAYOR 1  " +
                           std::string(25, '.');
  const PersonRows p = PersonRows::Decode(row1, row2);
  EXPECT_EQ(p.nif, "B12345678 ");
  EXPECT_EQ(p.name, "GARCIA LOPEZ, JUAN" + std::string(17, ' '));
  EXPECT_EQ(p.kind + p.office + p.signs_return + p.signs_certificate + p.at_meeting +
                p.signs_accounts,
            "J1++P+");
  EXPECT_EQ(p.Office(), '1');
  const OfficeData& o = p.office_data;
  EXPECT_EQ(o.appointed, "15-04-15");
  EXPECT_EQ(o.AppointedDate(), Date::FromYmd(2015, 4, 15));
  EXPECT_EQ(o.duration + "|" + o.notary + "|" + o.volume + "|" + o.folio + "|" + o.entry + "|" +
                o.province + "|" + o.address,
            "05|NOTARIO SANCHEZ|  123|   45|7|46|CALLE MAYOR 1  ");
  EXPECT_EQ(o.kept, std::string(25, '.'));
  EXPECT_EQ(p.Encode(), (std::vector<std::string>{row1, row2}));
  EXPECT_EQ(row1.size(), 51u);
  EXPECT_EQ(row2.size(), 78u);
}

TEST(PersonRowsLayout, PersonsAreRowsTwoByTwo) {
  const std::vector<PersonRows> persons =
      DecodePersons({"A1", "15-04-15", "", "", "B2"});  // the last person has no second row
  ASSERT_EQ(persons.size(), 3u);
  EXPECT_EQ(persons[0].nif, "A1        ");
  EXPECT_EQ(persons[0].office_data.appointed, "15-04-15");
  EXPECT_TRUE(persons[1].Blank());
  EXPECT_FALSE(persons[2].Blank());
  EXPECT_TRUE(persons[2].office_data.AppointedDate().blank());
}

// ---- The lists ------------------------------------------------------------------------

// Each list row as the list editor stores it: read, and written back.
TEST(ListRowsLayout, ReadAndWrittenBack) {
  {
    const std::string row = "ASESORIA FISCAL" + std::string(35, ' ') + "6920  ";
    const ActivityRow a = ActivityRow::Decode(row);
    EXPECT_EQ(a.code, "6920  ");
    EXPECT_EQ(a.Encode(), row);
  }
  {
    // "P1": NIF, name, province, amount STR(10, 2), percentage STR(6, 2).
    const std::string row = "A11111111 FILIAL S.A." + std::string(24, ' ') + "46" +
                            "  12000.50" + " 25.00";
    const ParticipationRow p = ParticipationRow::Decode(row);
    EXPECT_EQ(p.province, "46");
    EXPECT_DOUBLE_EQ(p.amount, 12000.5);
    EXPECT_DOUBLE_EQ(p.percentage, 25);
    EXPECT_EQ(p.Encode(), row);
  }
  {
    // "P2": the first entry carries the rest of persons and of entities.
    const std::string row = "B22222222 SOCIO S.L." + std::string(19, ' ') + "28" + "   3000.00" +
                            " 60.00" + "JX" + " 30.00" + " 10.00";
    const ShareholderRow p = ShareholderRow::Decode(row);
    EXPECT_EQ(p.kind + p.representative, "JX");
    EXPECT_DOUBLE_EQ(p.amount, 3000);
    EXPECT_DOUBLE_EQ(p.percentage, 60);
    EXPECT_DOUBLE_EQ(p.rest_of_persons, 30);
    EXPECT_DOUBLE_EQ(p.rest_of_entities, 10);
    EXPECT_EQ(p.Encode(), row);
  }
  {
    // "T1": a member's percentage with 4 decimals; 0 is written as spaces.
    const std::string row = "C33333333 MIEMBRO" + std::string(22, ' ') + "08" + std::string(10, ' ') +
                            " 33.3333" + "FR" + " ";
    const MemberRow m = MemberRow::Decode(row);
    EXPECT_DOUBLE_EQ(m.share, 0);
    EXPECT_DOUBLE_EQ(m.percentage, 33.3333);
    EXPECT_EQ(m.kind + m.residence + m.representative, "FR ");
    EXPECT_EQ(m.Encode(), row);
  }
}

TEST(ListRowsLayout, NumbersAreRoundedToTheirDecimals) {
  EXPECT_DOUBLE_EQ(MemberRow::Decode(RowAt(62, {{52, "12.34567"}})).percentage, 12.3457);
  EXPECT_DOUBLE_EQ(ParticipationRow::Decode(RowAt(63, {{48, "   1.125  "}})).amount, 1.13);
  EXPECT_EQ(ListNumberText(0.004, {1, 6}, 2), "      ");
  EXPECT_EQ(ListNumberText(-2.5, {1, 6}, 2), " -2.50");
}

// ---- "GR", "FU", "BA" ----------------------------------------------------------------

TEST(GroupRows, AmountsAndNumberReadBackUnchanged) {
  GroupData d;
  for (int i = 0; i < 14; ++i) d.ids[i] = "B" + std::to_string(10000000 + i);
  d.first_amount = 1234567.89;
  d.number = 12;
  d.second_amount = -5.5;
  const std::vector<std::string> rows = d.Encode();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(63), "      1234567.89");
  EXPECT_EQ(rows[1].substr(63), " 12        -5.50");
  EXPECT_EQ(rows[0].substr(0, 18), "B10000000B10000001");
  EXPECT_EQ(rows[1].substr(0, 9), "B10000007");
  EXPECT_EQ(GroupData::Decode(rows), d);
}

TEST(RestructuringRows, LayoutOfBothRows) {
  RestructuringData d;
  d.kind = "B";
  d.first_id = "A12345678";
  d.first_name = std::string("ALFA S.A.") + std::string(36, ' ');
  d.date = Date::FromYmd(2016, 6, 30);
  d.first_amount = 1234.5;
  d.second_id = "B87654321";
  d.second_name = std::string("BETA S.L.") + std::string(36, ' ');
  d.second_amount = 999999999.99;
  d.third_amount = 0;
  const std::vector<std::string> rows = d.Encode();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "BA12345678" + d.first_name + "30-06-16" + "     1234.50");
  EXPECT_EQ(rows[1], "BB87654321" + d.second_name + "999999999.99" + "        0.00");
  EXPECT_EQ(rows[0].size(), 75u);
  EXPECT_EQ(rows[1].size(), 79u);
  EXPECT_EQ(RestructuringData::Decode(rows), d);
  EXPECT_EQ(RestructuringData::Decode({}), RestructuringData());
}

TEST(BankRows, ElementsAtTheirColumnsAndNoRowWhenBlank) {
  const std::string row = "12" "0049" "1500" "0512" "3456" "7890" "0000000012345" "+ ";
  const BankData b = BankData::Decode({row});
  EXPECT_EQ(b.A_BANCO[1], "12");
  EXPECT_EQ(b.A_BANCO[6], "7890");
  EXPECT_EQ(b.Account(), "1200491500051234567890");
  EXPECT_EQ(b.Receipt(), "0000000012345");
  EXPECT_TRUE(b.PaidInCash());
  EXPECT_FALSE(b.RefundWaived());
  EXPECT_EQ(b.Encode(), std::vector<std::string>{row});
  EXPECT_EQ(BankData::Decode({}), BankData());
  EXPECT_TRUE(BankData().Encode().empty()) << "a blank bank row is not kept";
}

// ---- "IG", "CJ", "CE" ----------------------------------------------------------------

TEST(AccountsTextRows, ReportCertificateAndMeeting) {
  const ManagementReport r = ManagementReport::Decode({"BUENA MARCHA"});
  EXPECT_EQ(r.lines[0], "BUENA MARCHA" + std::string(48, ' '));
  EXPECT_EQ(r.lines[7], std::string(60, ' '));
  EXPECT_EQ(r.Encode().size(), 8u);

  const std::string row = "3VALENCIA       30-06-17  1  4LAS PROVINCIAS 01-06-1702-06-171 12 60  3 20100";
  const Certificate c = Certificate::Decode({row, "A RESERVAS"});
  EXPECT_EQ(c.ModelNumber(), 3);
  EXPECT_EQ(c.place, "VALENCIA       ");
  EXPECT_EQ(c.certificate_date, Date::FromYmd(2017, 6, 30));
  EXPECT_DOUBLE_EQ(c.audit_to, 4);
  EXPECT_EQ(c.gazette_date, Date::FromYmd(2017, 6, 2));
  EXPECT_DOUBLE_EQ(c.present_pct, 60);
  EXPECT_DOUBLE_EQ(c.approving_pct, 100);
  EXPECT_EQ(c.result1, "A RESERVAS" + std::string(50, ' '));
  EXPECT_EQ(c.EncodeRow(), row);

  const std::string ce = std::string(17, ' ') + "30-06-17" + std::string(53, 'x');
  EXPECT_EQ(MeetingDate({ce}), Date::FromYmd(2017, 6, 30));
  EXPECT_EQ(MeetingRow({ce}, Date::FromYmd(2017, 7, 1)),
            std::string(17, ' ') + "01-07-17" + std::string(53, 'x'));
  EXPECT_EQ(MeetingRow({}, Date::FromYmd(2017, 7, 1)),
            std::string(17, ' ') + "01-07-17" + std::string(53, ' '));
}

}  // namespace
}  // namespace talvera
