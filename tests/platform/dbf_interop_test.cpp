// Interoperability: tables written by other programs are read, and tables
// we write are read by an independent reader (Debian's python3-dbfread).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "platform/runner.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::ReadBytes;
using testing::TempDir;

// A copy of a fixture in a temporary folder (fixtures are never written).
std::string CopyFixture(const TempDir& dir, const std::string& name) {
  // Copies from the fixtures folder's dbf subfolder into the temporary one so tests may write the
  // copy; a failed copy is reported with the name.
  const std::string to = dir.File(name);
  EXPECT_TRUE(CopyFile(std::string(TALVERA_FIXTURES_DIR) + "/dbf/" + name, to).ok()) << name;
  return to;
}

std::string Trimmed(std::string_view text) {
  std::string out(text);
  // An all-blank text yields npos, and npos + 1 wraps to 0, emptying the string.
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

// The fixture holds five rows with mixed alignment, blanks and one deleted row. Fields are read by
// name in any case and by number from 1. Reading must leave the file unchanged, and a later append
// must add the record and the missing end mark.
TEST(DbfInterop, ShouldReadATableAsASpreadsheetSavesIt) {
  TempDir dir;
  const std::string path = CopyFixture(dir, "FOREIGN3.DBF");
  const std::string before = ReadBytes(path);
  DbfTable t;
  ASSERT_TRUE(t.Open(path, DbfOpenMode::kShared).ok());
  EXPECT_TRUE(t.warning().empty()) << t.warning();
  EXPECT_TRUE(t.layout().last_update.blank());  // a header date of 0
  EXPECT_EQ(t.RecCount(), 5u);
  EXPECT_EQ(t.field(1).name, "NUMERO");  // written in lower case
  // Row 1: right-aligned numbers, a date, T.
  EXPECT_EQ(t.Number("numero"), 7);
  EXPECT_EQ(Trimmed(t.Text("NOMBRE")), "ACME S.A.");
  EXPECT_DOUBLE_EQ(t.Number("IMPORTE"), 1234.5);
  EXPECT_EQ(t.DateValue("ALTA"), Date::FromYmd(2016, 12, 31));
  EXPECT_TRUE(t.Logical("ACTIVO"));
  // Row 2: left-aligned numbers, a blank date, '?', code page 850 text.
  ASSERT_TRUE(t.Skip().ok());
  EXPECT_EQ(t.Number("NUMERO"), 17);
  EXPECT_EQ(Trimmed(t.Text("NOMBRE")),
            "ESPA\xA5"
            "A");
  EXPECT_DOUBLE_EQ(t.Number("IMPORTE"), -12.5);
  EXPECT_TRUE(t.DateValue("ALTA").blank());
  EXPECT_FALSE(t.Logical("ACTIVO"));
  // Row 3 is deleted and hidden; row 4 is all blank.
  ASSERT_TRUE(t.Skip().ok());
  // Row 3 is deleted, so one Skip from row 2 lands on record 4.
  EXPECT_EQ(t.RecNo(), 4u);
  double value = -1;
  // A blank number reports kBlank and yields 0.
  EXPECT_EQ(t.ReadNumber(1, &value), NumberText::kBlank);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(t.DateValue("ALTA").blank());  // "00000000"
  // Row 5: an overflow mark reads as 0 and is reported.
  ASSERT_TRUE(t.Skip().ok());
  EXPECT_EQ(t.ReadNumber(t.FieldNumber("IMPORTE"), &value), NumberText::kInvalid);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(t.Logical("ACTIVO"));  // 't'
  ASSERT_TRUE(t.Close().ok());
  EXPECT_EQ(ReadBytes(path), before) << "reading changes nothing";

  // Appending to it adds the end mark it lacked.
  ASSERT_TRUE(t.Open(path, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(t.AddRec(0, {{"NUMERO", 8}, {"NOMBRE", "NUEVA"}}).ok());
  ASSERT_TRUE(t.Close().ok());
  const std::string after = ReadBytes(path);
  // The file grows by one record (37 bytes in this fixture) plus the one end-mark byte.
  EXPECT_EQ(after.size(), before.size() + 37 + 1);
  EXPECT_EQ(after.back(), 0x1A);
  // In the dBASE header, byte 0 is the version and bytes 1-3 the last update date, which was zero
  // before the write.
  EXPECT_EQ(after.compare(0, 4, before, 0, 4) != 0, true);  // the date is set now
}

TEST(DbfInterop, ShouldReadMemoAndFoxProVersionsIgnoringTheirExtras) {
  TempDir dir;
  DbfTable memo;
  ASSERT_TRUE(memo.Open(CopyFixture(dir, "MEMO83.DBF"), DbfOpenMode::kReadOnly).ok());
  EXPECT_EQ(memo.layout().version, 0x83);
  EXPECT_EQ(memo.RecCount(), 2u);
  EXPECT_EQ(Trimmed(memo.Text("TEXTO")), "IDENTIFICACION");
  EXPECT_EQ(memo.Text("NOTAS"), "         1");  // the memo pointer, as text

  DbfTable fox;
  ASSERT_TRUE(fox.Open(CopyFixture(dir, "FOXPRO30.DBF"), DbfOpenMode::kReadOnly).ok());
  // The 32-byte header, three 32-byte field descriptors and a terminator byte, followed by 263
  // more bytes that the reader must step over.
  EXPECT_EQ(fox.layout().header_length, 32u + 3 * 32 + 1 + 263);
  EXPECT_EQ(fox.Number("EMPRESA"), 42);
  EXPECT_DOUBLE_EQ(fox.Number("RATIO"), 0.125);  // an F field reads as a number
  ASSERT_TRUE(fox.Skip().ok());
  EXPECT_DOUBLE_EQ(fox.Number("RATIO"), -2.5);
  EXPECT_EQ(Trimmed(fox.Text("NOMBRE")), "PRO");
}

TEST(DbfInterop, ShouldIndexAndSeekSectionsOfAForeignTable) {
  TempDir dir;
  DbfTable t;
  KeyExpression key;
  ASSERT_TRUE(KeyExpression::Parse("STR(EMPRESA,3)+APARTADO", &key).ok());
  // The temporary folder holds no SECTIONS.NDX, so UseIndex must work from the table alone.
  ASSERT_TRUE(t.Open(CopyFixture(dir, "SECTIONS.DBF"), DbfOpenMode::kShared).ok());
  ASSERT_TRUE(t.UseIndex(dir.File("SECTIONS.NDX"), key).ok());
  bool found = false;
  ASSERT_TRUE(t.Seek("  7I4", &found).ok());
  ASSERT_TRUE(found);
  std::vector<std::string> texts;
  // The loop checks both fields rather than a key prefix, and stops on the first row of another
  // section.
  while (!t.Eof() && t.Text("APARTADO") == "I4" && t.Number("EMPRESA") == 7) {
    texts.push_back(Trimmed(t.Text("TEXTO")));
    ASSERT_TRUE(t.Skip().ok());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"persona uno", "persona dos", "a\xA4o \xA0rbol"}));
  EXPECT_EQ(t.Number("EMPRESA"), 17);  // next in index order
}

// The python interpreter that has dbfread, or "" when none does.
std::string PythonWithDbfread() {
  // Tries the search path, then the usual absolute path. The probe exits 0 only when find_spec
  // finds dbfread, because sys.exit(False) gives status 0.
  for (const char* candidate : {"python3", "/usr/bin/python3"}) {
    std::string python, output;
    int code = -1;
    if (!FindInSearchPath(candidate, &python).ok()) continue;
    const char* probe =
        "import importlib.util, sys; sys.exit(importlib.util.find_spec('dbfread') is None)";
    if (RunCapturingOutput(python, {"-c", probe}, &output, &code).ok() && code == 0) {
      return python;
    }
  }
  return "";
}

// Prints the header, the field list, one line per live record and the count of deleted ones;
// dbfread keeps deleted rows out of records.
constexpr char kDumpScript[] = R"(
import sys, dbfread
t = dbfread.DBF(sys.argv[1], load=True)
print("version 0x%02x language 0x%02x encoding %s" % (t.header.dbversion, t.header.language_driver, t.encoding))
print("date", t.date)
print("fields", ",".join("%s:%s:%d:%d" % (f.name, f.type, f.length, f.decimal_count) for f in t.fields))
for r in t.records:
    print("|".join("None" if v is None else str(v) for v in r.values()))
print("deleted", len(t.deleted))
)";

// Writes three rows and deletes the second. dbfread must report version 0x03, language driver 0x02
// as cp850 and the header date as today, and must decode the code page 850 name into the UTF-8 it
// prints. Blank text prints as empty, a blank date as None, and -999999999.99 exactly fills the
// 13-wide, 2-decimal field.
TEST(DbfInterop, TablesWeWriteShouldBeReadByDbfread) {
  const std::string python = PythonWithDbfread();
  if (python.empty()) GTEST_SKIP() << "python3-dbfread is not installed";
  TempDir dir;
  const std::string path = dir.File("EXPORT.DBF");
  ASSERT_TRUE(DbfTable::Create(path, {{"NUMERO", 'N', 3, 0},
                                      {"NOMBRE", 'C', 12, 0},
                                      {"ALTA", 'D', 8, 0},
                                      {"ACTIVO", 'L', 1, 0},
                                      {"IMPORTE", 'N', 13, 2}})
                  .ok());
  DbfTable t;
  ASSERT_TRUE(t.Open(path, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(t.AddRec(0, {{"NUMERO", 7},
                           {"NOMBRE",
                            "ESPA\xA5"
                            "A"},  // ESPAÑA
                           {"ALTA", Date::FromYmd(2016, 12, 31)},
                           {"ACTIVO", DbfValue::Logical(true)},
                           {"IMPORTE", 1234.5}})
                  .ok());
  ASSERT_TRUE(t.AddRec(0, {{"NUMERO", 1}, {"NOMBRE", "BORRADA"}}).ok());
  ASSERT_TRUE(t.Delete().ok());
  ASSERT_TRUE(
      t.AddRec(0,
               {{"NUMERO", 998}, {"ACTIVO", DbfValue::Logical(false)}, {"IMPORTE", -999999999.99}})
          .ok());
  ASSERT_TRUE(t.Close().ok());

  std::string output;
  int code = -1;
  ASSERT_TRUE(RunCapturingOutput(python, {"-c", kDumpScript, path}, &output, &code).ok());
  ASSERT_EQ(code, 0) << output;
  // The header date is set when the table is written, so the expected text is built from DbfToday.
  const Date today = DbfToday();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year(), today.month(), today.day());
  const std::string expected = std::string("version 0x03 language 0x02 encoding cp850\n") +
                               "date " + date + "\n" +
                               "fields NUMERO:N:3:0,NOMBRE:C:12:0,ALTA:D:8:0,ACTIVO:L:1:0,"
                               "IMPORTE:N:13:2\n"
                               "7|ESPA\xC3\x91"
                               "A|2016-12-31|True|1234.5\n"
                               "998||None|False|-999999999.99\n"
                               "deleted 1\n";
  EXPECT_EQ(output, expected);
}

// LibreOffice's dBASE import is checked when LibreOffice is installed
// (Debian's libreoffice-calc-nogui and libreoffice-base-drivers); it is too
// large to install for every test run, so the test is skipped without it.
TEST(DbfInterop, TablesWeWriteShouldBeReadByLibreOffice) {
  // Both soffice and timeout are needed. timeout caps the conversion at 120 seconds, and a private
  // user profile in the temporary folder keeps the run apart from any other LibreOffice profile.
  std::string soffice, timeout;
  if (!FindInSearchPath("soffice", &soffice).ok() || !FindInSearchPath("timeout", &timeout).ok()) {
    GTEST_SKIP() << "LibreOffice is not installed";
  }
  TempDir dir;
  const std::string path = dir.File("EXPORT.DBF");
  ASSERT_TRUE(DbfTable::Create(path, {{"NUMERO", 'N', 3, 0},
                                      {"NOMBRE", 'C', 12, 0},
                                      {"ALTA", 'D', 8, 0},
                                      {"IMPORTE", 'N', 13, 2}})
                  .ok());
  DbfTable t;
  ASSERT_TRUE(t.Open(path, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(t.AddRec(0, {{"NUMERO", 7},
                           {"NOMBRE",
                            "ESPA\xA5"
                            "A"},
                           {"ALTA", Date::FromYmd(2016, 12, 31)},
                           {"IMPORTE", 1234.5}})
                  .ok());
  ASSERT_TRUE(t.AddRec(0, {{"NUMERO", 1}, {"NOMBRE", "BORRADA"}}).ok());
  ASSERT_TRUE(t.Delete().ok());
  ASSERT_TRUE(t.AddRec(0, {{"NUMERO", 998}, {"IMPORTE", -999999999.99}}).ok());
  ASSERT_TRUE(t.Close().ok());

  std::string output;
  int code = -1;
  ASSERT_TRUE(
      RunCapturingOutput(timeout,
                         {"120", soffice, "-env:UserInstallation=file://" + dir.File("profile"),
                          "--headless", "--infilter=dBase", "--convert-to",
                          "csv:Text - txt - csv (StarCalc):44,34,76", path, "--outdir", dir.path()},
                         &output, &code)
          .ok());
  ASSERT_EQ(code, 0) << output;
  // The date's form follows the locale: "12/31/16" in en-US.
  const std::string csv = ReadBytes(dir.File("EXPORT.csv"));
  // Locates row 1 by its number and UTF-8 name; the match is 11 bytes: newline, "7", comma,
  // "ESPA", the two-byte letter, "A" and comma.
  const size_t row1 = csv.find(
      "\n7,ESPA\xC3\x91"
      "A,");
  ASSERT_NE(row1, std::string::npos) << csv;
  // The date runs from just past the match to the next comma; its form varies by locale, so only
  // its day and month digits are checked.
  const std::string date = csv.substr(row1 + 11, csv.find(',', row1 + 11) - row1 - 11);
  EXPECT_NE(date.find("31"), std::string::npos) << csv;
  EXPECT_NE(date.find("12"), std::string::npos) << csv;
  // The date is followed by the amount with two decimals, then row 998 with empty name and date
  // fields.
  EXPECT_NE(csv.find("," + date + ",1234.50\n998,,,-999999999.99\n"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("BORRADA"), std::string::npos) << "deleted rows are not imported";
}

}  // namespace
}  // namespace talvera
