// The deposit document: three crafted companies written by CUEN_XML and
// compared byte for byte with documents written by hand from the layout
// (tests/golden/deposit), each also read by a real XML parser; and the
// value rules one by one.
#include "accounts/deposit_xml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shell/print_session.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "store/store.h"
#include "support/installation.h"
#include "support/open_company.h"
#include "support/xml_check.h"

namespace talvera::testing {
namespace {

std::string Golden(std::string_view name) {
  std::string bytes;
  const std::string path = std::string(TALVERA_SOURCE_DIR) + "/tests/golden/deposit/" +
                           std::string(name);
  EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
  return bytes;
}

// An 80-character row with each text at its column (1-based).
std::string RowAt(const std::vector<std::pair<int, std::string>>& parts) {
  std::string row(80, ' ');
  for (const auto& [col, text] : parts) row.replace(static_cast<size_t>(col - 1), text.size(), text);
  return row;
}

class DepositXmlTest : public ::testing::Test {
 protected:
  DepositXmlTest() : ws_(inst_) {}

  RunContext& ctx() { return ws_.ctx(); }

  void Company(int number, std::string_view name, const std::map<std::string, std::string>& fields,
               Date perini, Date perfin) {
    AddCompany(ctx(), number, name, fields);
    ASSERT_TRUE(LocateCompany(Db(ctx(), number)));
    DbfTable& t = ctx().db.EMPRE;
    ASSERT_TRUE(t.RecLock(0).ok());
    ASSERT_TRUE(t.SetField("PERINI", perini).ok());
    ASSERT_TRUE(t.SetField("PERFIN", perfin).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
    std::filesystem::create_directories(inst_.drive_dir() + "/D2_2016/" + Digits(number));
  }

  static std::string Digits(int n) {
    std::string s = std::to_string(n);
    return std::string(3 - s.size(), '0') + s;
  }

  // Opens the company as the company prompt does and writes its document.
  std::string Write(int number) {
    ctx().g.MNUMERO = number;
    F_DATOSINI(ctx(), number);
    bool written = false;
    EXPECT_EQ(ws_.Run([&](RunContext& c) { written = CUEN_XML(c); }), Outcome::kReturned);
    EXPECT_TRUE(written);
    return File(number);
  }

  std::string File(int number) {
    return inst_.drive_dir() + "/D2_2016/" + Digits(number) + "/DEPOSITO.XML";
  }

  std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
    return bytes;
  }

  Installation inst_;
  Workstation ws_;
};

const Date kJan1 = Date::FromYmd(2016, 1, 1);
const Date kDec31 = Date::FromYmd(2016, 12, 31);

// A profit, every balance key, the staff, one certificate signer of two
// persons, the presenter, a memoria figure and a calendar year.
TEST_F(DepositXmlTest, ShouldWriteAProfitableCompanyByteForByte) {
  Company(7, "ALFA COMERCIAL S.L.",
          {{"NIF", "B12345678"}, {"CODIGVIA", "CL"}, {"NOMBRVIA", "MAYOR"}, {"NUMERVIA", "12"},
           {"PISOVIA", "3"}, {"PUERTVIA", "B"}, {"MUNIC", "VALENCIA"}, {"CODIGPOS", "46001"},
           {"PROVI", "VALENCIA"}, {"TELEFONO", "963000000"}, {"CNAE", "4711"}, {"TOMO", "1234"},
           {"FOLIO", "56"}, {"HOJA", "V-7890"}},
          kJan1, kDec31);
  std::map<int, double> acti1, pasi1, resu1;
  for (int n = 1; n <= 21; ++n) acti1[n] = n;
  for (int n = 1; n <= 32; ++n) pasi1[n] = n;
  for (int n = 1; n <= 50; ++n) resu1[n] = 10 * n;
  // Distribution 2016 (values 51-63): 4060, 100, 0, 406, 0, 1000, 0, 0, 0, 2654, 0, 0, 99.
  for (const auto& [n, v] : std::map<int, double>{
           {1, 4060}, {2, 100}, {4, 406}, {6, 1000}, {10, 2654}, {13, 99}}) {
    resu1[50 + n] = v;
  }
  AddDatosRow(ctx(), 7, "B ", acti1);
  AddDatosRow(ctx(), 7, "B ", pasi1);
  AddDatosRow(ctx(), 7, "B ", {{1, 1234.5}, {12, -80}});
  AddDatosRow(ctx(), 7, "B ", {{1, 1154.5}});
  AddDatosRow(ctx(), 7, "PE", resu1);
  AddDatosRow(ctx(), 7, "PE", {{1, 0.1}, {2, 0.2}, {3, -0.3}, {51, 500}, {54, 50}, {58, 450}});
  AddDatosRow(ctx(), 7, "M6", {{1, 12}});
  AddDatosRow(ctx(), 7, "M6", {{1, 10}});
  AddCaracRow(ctx(), 7, "I2", RowAt({{1, "COMERCIO AL POR MENOR DE ALIMENTACION"}, {65, "6471"}}));
  AddCaracRow(ctx(), 7, "I3",
              RowAt({{1, "0 "}, {15, "    12"}, {21, "  11.5"}, {27, "     3"}, {33, "     0"}}));
  AddCaracRow(ctx(), 7, "I3",
              "     1     6     1     5     2     0     7     2     5     1");
  AddCaracRow(ctx(), 7, "I4", RowAt({{1, "12345678Z"}, {11, "GARCIA LOPEZ, JUAN"}, {46, "F1++P+"}}));
  AddCaracRow(ctx(), 7, "I4", RowAt({{1, "01-01-16"}}));
  AddCaracRow(ctx(), 7, "I4", RowAt({{1, "87654321X"}, {11, "PEREZ GIL, ANA"}, {46, "F2+ S+"}}));
  AddCaracRow(ctx(), 7, "I4", RowAt({{1, "01-01-16"}}));
  Settings& mem = ctx().mem;
  mem.MMEMPRENOM = PadRight("GESTORIA LOPEZ", 40);
  mem.MMEMPRENIF = "B46000000";
  mem.MMEMPREDIR = PadRight("AV. DEL PUERTO", 30);
  mem.MMEMPRENUM = "15  ";
  mem.MMEMPREMUN = PadRight("VALENCIA", 30);
  mem.MMEMPRECOD = "46023";
  mem.MMEMPREPRO = PadRight("VALENCIA", 20);
  mem.MMEMPRETEL = "963111222";
  mem.MMEMPRECOR = PadRight("info@gestoria.es", 50);

  const std::string path = Write(7);
  EXPECT_EQ(Read(path), Golden("profit.xml"));
  EXPECT_TRUE(WellFormedXml(path));
}

// A loss, a NIF beginning with A, a period that is not the calendar year, a
// name with Ñ, ñ, Ú and "&", an e-mail with "ñ" and "<"; no I2, I3, I4, M6.
TEST_F(DepositXmlTest, ShouldWriteACompanyWithALossByteForByte) {
  Company(8, "HERMANOS PE\xA5" "A & \xA5" "AND\xE9 ni\xA4o SA",
          {{"NIF", "A08000001"}, {"CODIGVIA", "PZ"}, {"NOMBRVIA", "ESPA\xA5" "A"},
           {"NUMERVIA", "1"}, {"MUNIC", "A CORU\xA5" "A"}, {"CODIGPOS", "15001"},
           {"CNAE", "0111"}},
          Date::FromYmd(2015, 7, 1), Date::FromYmd(2016, 6, 30));
  AddDatosRow(ctx(), 8, "B ", {{21, 500}});
  AddDatosRow(ctx(), 8, "B ", {{1, 800}, {10, -300}});
  AddDatosRow(ctx(), 8, "PE", {{1, 1000}, {4, -1300}, {51, -300}, {52, 50}, {53, 25}, {61, -300}});
  ctx().mem.MMEMPRECOR = PadRight("pe\xA4" "a<b>@x.es", 50);

  const std::string path = Write(8);
  EXPECT_EQ(Read(path), Golden("loss.xml"));
  EXPECT_TRUE(WellFormedXml(path));
}

// An empty balance sheet and account, a NIF beginning with G, the cause
// text of "I3" rows 3 and 4, eleven certificate signers and a blank e-mail.
TEST_F(DepositXmlTest, ShouldWriteACompanyWithoutFiguresByteForByte) {
  Company(9, "ASOCIACION VECINAL EL CARMEN", {{"NIF", "G46111111"}, {"MUNIC", "VALENCIA"}},
          kJan1, kDec31);
  AddCaracRow(ctx(), 9, "I3", RowAt({{1, "0"}}));
  AddCaracRow(ctx(), 9, "I3", "");
  AddCaracRow(ctx(), 9, "I3", "LA ENTIDAD NO HA TENIDO ACTIVIDAD");
  AddCaracRow(ctx(), 9, "I3", "EN EL EJERCICIO.");
  for (int n = 1; n <= 11; ++n) {
    const std::string name = std::string("SOCIO ") + (n < 10 ? "0" : "") + std::to_string(n);
    AddCaracRow(ctx(), 9, "I4", RowAt({{11, name}, {46, "F11+ +"}}));
    AddCaracRow(ctx(), 9, "I4", "");
  }

  const std::string path = Write(9);
  EXPECT_EQ(Read(path), Golden("empty.xml"));
  EXPECT_TRUE(WellFormedXml(path));
}

TEST(XmlValueFilterTest, ShouldKeepPlainCharactersAndConvertSpanishLetters) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"ABC xyz 0-9 .,;:()/  ", "ABC xyz 0-9 .,;:()/"},
      {"\xA4\xA5\x80\x87\xA0\x82\xA1\xA2\xA3", "nNCcaeiou"},
      {"\xB5\x90\xD6\xE0\xE9\x81\xA7\xA6", "        "},  // Á É Í Ó Ú ü º ª
      {"a^b`c{d}e~f|", "a b c d e f "},
      {"&<>\"'", "&<>\"'"},  // kept by the filter; entities come after it
  };
  for (const Case& c : cases) EXPECT_EQ(F_ALFAXML(c.in), c.out) << c.in;
  EXPECT_EQ(XmlEscape("A&B <c> \"d\" 'e'"), "A&amp;B &lt;c&gt; &quot;d&quot; &apos;e&apos;");
  EXPECT_EQ(XmlAscii("x\xA4{~}\x01\xB5"), "xn{~}  ");
}

TEST(XmlValueFilterTest, ShouldWriteEachKindOfValueOrNothing) {
  Installation inst;
  Workstation ws(inst);
  std::filesystem::create_directories(inst.drive_dir() + "/OUT");
  ws.Run([&](RunContext& c) {
    PrintSession ps(c);
    ASSERT_TRUE(ps.BeginFile("\\OUT\\V.XML"));
    F_XMLSIM(ps, 0, 0, "<V>");
    EXPECT_TRUE(F_XMLCOD(ps, 1, 1234.5));
    EXPECT_TRUE(F_XMLCOD(ps, 2, -1500.0));
    EXPECT_FALSE(F_XMLCOD(ps, 3, 0.0));
    EXPECT_FALSE(F_XMLCOD(ps, 4, 0.1 + 0.2 - 0.3));  // 0 in cents
    EXPECT_FALSE(F_XMLCOD(ps, 5, 0.004));
    EXPECT_TRUE(F_XMLCOD(ps, 6, 3, 2, 0));
    EXPECT_TRUE(F_XMLCOD(ps, 7, Date::FromYmd(2016, 3, 9)));
    EXPECT_FALSE(F_XMLCOD(ps, 8, Date()));
    EXPECT_FALSE(F_XMLCOD(ps, 9, "     "));
    EXPECT_TRUE(F_XMLCOD(ps, 10, "  R&D \xA5  "));
    F_XMLSIM(ps, 2, 0, "</V>");
    ps.EndFile();
  });
  std::string bytes;
  ASSERT_TRUE(ReadFileToString(inst.drive_dir() + "/OUT/V.XML", &bytes).ok());
  EXPECT_EQ(bytes,
            "<V>\r\n"
            "<Clave><Codigo>1</Codigo><Valor>1234.50</Valor></Clave>\r\n"
            "<Clave><Codigo>2</Codigo><Valor>-1500.00</Valor></Clave>\r\n"
            "<Clave><Codigo>6</Codigo><Valor>3</Valor></Clave>\r\n"
            "<Clave><Codigo>7</Codigo><Valor>09.03.2016</Valor></Clave>\r\n"
            "<Clave><Codigo>10</Codigo><Valor>R&amp;D N</Valor></Clave>\r\n"
            "\r\n</V>");
}

}  // namespace
}  // namespace talvera::testing
