/*
 * Tests the memory file codec and the settings built on it. EncodeMemFile and DecodeMemFile turn a
 * list of MemVar records into bytes and back. Each record shown here has a 32-byte header: name
 * bytes padded with zeros, a type byte at offset 11, a two-byte little-endian length at offset 16,
 * then the value; one end byte closes the file. LoadSettings and SaveSettings map records onto
 * named Settings members through the SettingFields table, keep other variables in extra, and
 * record width and decimals in numeric_format.
 */
#include "store/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::TempDir;

// These helpers fill only the name, the type and the members that type uses; everything else stays
// at MemVar's defaults.
MemVar TextVar(const std::string& name, const std::string& text) {
  MemVar v;
  v.name = name;
  v.type = MemVar::Type::kChar;
  v.text = text;
  return v;
}

// Width and decimals travel with the record, and the round-trip test compares them.
MemVar NumberVar(const std::string& name, double number, uint8_t width, uint8_t decimals) {
  MemVar v;
  v.name = name;
  v.type = MemVar::Type::kNumeric;
  v.number = number;
  v.width = width;
  v.decimals = decimals;
  return v;
}

MemVar DateVar(const std::string& name, Date date) {
  MemVar v;
  v.name = name;
  v.type = MemVar::Type::kDate;
  v.date = date;
  return v;
}

MemVar LogicalVar(const std::string& name, bool value) {
  MemVar v;
  v.name = name;
  v.type = MemVar::Type::kLogical;
  v.logical = value;
  return v;
}

// The image of a list of variables, failing the test when it cannot be made.
std::string Encode(const std::vector<MemVar>& vars) {
  // EXPECT rather than ASSERT because the helper returns a value; on failure the test is marked
  // and whatever bytes holds is returned.
  std::string bytes;
  EXPECT_TRUE(EncodeMemFile(vars, &bytes).ok());
  return bytes;
}

// Returns the first extra with exactly that name, or nullptr when there is none.
const MemVar* FindExtra(const Settings& s, const std::string& name) {
  for (const MemVar& v : s.extra) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

TEST(SettingsFile, ShouldWriteTheExactRecordLayout) {
  using namespace std::string_literals;
  // Each record is 11 name bytes, the type byte, four zero bytes, the two-byte length and 14 zero
  // bytes, which is 32 in all, followed by the value.
  const std::string expected =
      // "MMEMDOS" = "+": length 2 (text and its byte 0).
      "MMEMDOS\0\0\0\0"s
      "\xC3"
      "\0\0\0\0"s
      "\x02\0"s +
      std::string(14, '\0') + "+\0"s +
      // "MMEMCURSOR" = 2, width 1, no decimals: the double 2.0 little-endian.
      "MMEMCURSOR\0"s
      "\xCE"
      "\0\0\0\0"s
      "\x01\0"s +
      std::string(14, '\0') + "\0\0\0\0\0\0\0\x40"s +
      // "MMEMDIA" = 01-01-2016, Julian day 2457389 as a double; width 1.
      "MMEMDIA\0\0\0\0"s
      "\xC4"
      "\0\0\0\0"s
      "\x01\0"s +
      std::string(14, '\0') + "\0\0\0\x80\x96\xBF\x42\x41"s +
      // "MMEMSI" = true: one byte.
      "MMEMSI\0\0\0\0\0"s
      "\xCC"
      "\0\0\0\0"s
      "\x01\0"s +
      std::string(14, '\0') + "\x01"s +
      // "MMEMAVISO" = "": length 1, the byte 0 alone.
      "MMEMAVISO\0\0"s
      "\xC3"
      "\0\0\0\0"s
      "\x01\0"s +
      std::string(14, '\0') + "\0"s + "\x1A"s;
  // Records come out in the order of the input vector, and one end byte follows the last record.
  EXPECT_EQ(Encode({TextVar("MMEMDOS", "+"), NumberVar("MMEMCURSOR", 2, 1, 0),
                    DateVar("MMEMDIA", Date::FromYmd(2016, 1, 1)), LogicalVar("MMEMSI", true),
                    TextVar("MMEMAVISO", "")}),
            expected);
}

TEST(SettingsFile, ShouldStoreTheEmptyTextWithLengthOne) {
  const std::string bytes = Encode({TextVar("MMEMAVISO", "")});
  // 32 header bytes, one value byte and the end byte.
  ASSERT_EQ(bytes.size(), 32u + 1 + 1);
  EXPECT_EQ(bytes[16], 1);
  EXPECT_EQ(bytes[17], 0);
  // The value's only byte is the 0 that ends the empty text.
  EXPECT_EQ(bytes[32], 0);
  std::vector<MemVar> vars;
  ASSERT_TRUE(DecodeMemFile(bytes, "X.MEM", &vars).ok());
  ASSERT_EQ(vars.size(), 1u);
  EXPECT_EQ(vars[0].type, MemVar::Type::kChar);
  EXPECT_EQ(vars[0].text, "");
}

// 70000 characters do not fit the 16-bit length, so the length is capped at 65535. That length
// counts the closing 0, which leaves 65535 - 1 = 65534 characters.
TEST(SettingsFile, ShouldCutTextsBeyondTheLengthField) {
  const std::string long_text(70000, 'A');
  const std::string bytes = Encode({TextVar("MMEMLARGO", long_text), TextVar("MMEMDOS", "-")});
  EXPECT_EQ(static_cast<uint8_t>(bytes[16]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[17]), 0xFF);
  std::vector<MemVar> vars;
  ASSERT_TRUE(DecodeMemFile(bytes, "X.MEM", &vars).ok());
  ASSERT_EQ(vars.size(), 2u);
  EXPECT_EQ(vars[0].text, std::string(65534, 'A'));
  EXPECT_EQ(vars[1].text, "-");  // the next record is still where the length says
}

TEST(SettingsFile, ShouldRefuseNamesTheFileCannotHold) {
  std::string bytes;
  // Names covering emptiness, excess length, a space and a byte outside plain letters must all be
  // refused before anything is written.
  for (const char* name : {"", "MMEMDEMASIADO", "MMEM PRE", "MMEM\xA4"}) {
    const Status s = EncodeMemFile({TextVar(name, "x")}, &bytes);
    EXPECT_TRUE(s.IsInvalidArgument()) << name;
  }
}

TEST(SettingsFile, ShouldRoundTripEverySettingAndExtraVariable) {
  TempDir dir;
  Settings written;
  written.MMEMDOS = "-";
  written.MMEMPRENOM =
      "ASESORES \xA5"
      "ORTE";  // "Ñ" in code page 850
  written.MMEMAVISO = "";
  written.MMEMCURSOR = 3;
  written.MMEMPAGINA = 72;
  // Width 2 and no decimals for MMEMPAGINA, which must survive the trip as well.
  written.numeric_format["MMEMPAGINA"] = {2, 0};
  written.extra = {TextVar("MMEMOTRA", "abc"), NumberVar("MMEMTIPO", 25.5, 5, 2),
                   DateVar("MMEMFECHA", Date::FromYmd(2016, 3, 30)), DateVar("MMEMVACIA", Date{}),
                   LogicalVar("MMEMACTIVO", true)};
  ASSERT_TRUE(SaveSettings(dir.File(kSettingsFileName), written).ok());

  Settings read;
  ASSERT_TRUE(LoadSettings(dir.File(kSettingsFileName), &read).ok());
  // Each table entry points at either a text member or a number member of Settings, chosen by its
  // type.
  for (const SettingField& f : SettingFields()) {
    if (f.type == MemVar::Type::kChar)
      EXPECT_EQ(read.*f.text, written.*f.text) << f.name;
    else
      EXPECT_EQ(read.*f.number, written.*f.number) << f.name;
  }
  ASSERT_EQ(read.extra.size(), written.extra.size());
  for (size_t i = 0; i < read.extra.size(); ++i) {
    const MemVar& r = read.extra[i];
    const MemVar& w = written.extra[i];
    EXPECT_EQ(r.name, w.name);
    EXPECT_EQ(r.type, w.type) << r.name;
    EXPECT_EQ(r.text, w.text) << r.name;
    EXPECT_EQ(r.number, w.number) << r.name;
    EXPECT_EQ(r.date, w.date) << r.name;
    EXPECT_EQ(r.logical, w.logical) << r.name;
    if (r.type == MemVar::Type::kNumeric) {
      EXPECT_EQ(r.width, w.width);
      EXPECT_EQ(r.decimals, w.decimals);
    }
  }
  EXPECT_EQ(read.numeric_format["MMEMPAGINA"], (std::pair<uint8_t, uint8_t>{2, 0}));
  // MMEMCURSOR was given no format, yet it reads back with width 1 and no decimals, the format it
  // is written with.
  EXPECT_EQ(read.numeric_format["MMEMCURSOR"], (std::pair<uint8_t, uint8_t>{1, 0}));
  // Writing what was read gives the same file again.
  ASSERT_TRUE(SaveSettings(dir.File("AGAIN.MEM"), read).ok());
  EXPECT_EQ(dir.Read("AGAIN.MEM"), dir.Read(kSettingsFileName));
}

TEST(SettingsFile, ShouldWriteEveryNamedSettingOnceInTableOrder) {
  // Default settings give one variable per table entry, in table order. Each name starts with MMEM
  // and appears once, and the table holds 36 entries.
  const std::vector<MemVar> vars = SettingsToMemVars(Settings{});
  const auto fields = SettingFields();
  ASSERT_EQ(vars.size(), fields.size());
  std::set<std::string> names;
  for (size_t i = 0; i < vars.size(); ++i) {
    EXPECT_EQ(vars[i].name, fields[i].name);
    EXPECT_TRUE(vars[i].name.starts_with("MMEM"));
    EXPECT_TRUE(names.insert(vars[i].name).second) << "twice: " << vars[i].name;
  }
  EXPECT_EQ(fields.size(), 36u);
  EXPECT_NE(FindSettingField("MMEMLUGAR"), nullptr);
  EXPECT_EQ(FindSettingField("MMEMNADA"), nullptr);
}

// MVERSION survives loading in extra but is left out of the saved file. MMEMNUEVA is written, and
// it comes after the named settings.
TEST(SettingsFile, ShouldKeepExtraVariablesAndWriteOnlyThoseOfTheMmemFamily) {
  TempDir dir;
  dir.Write("IN.MEM", Encode({TextVar("MMEMNUEVA", "x"), TextVar("MVERSION", "15"),
                              TextVar("MMEMDOS", "-")}));
  Settings s;
  ASSERT_TRUE(LoadSettings(dir.File("IN.MEM"), &s).ok());
  EXPECT_EQ(s.MMEMDOS, "-");
  ASSERT_NE(FindExtra(s, "MMEMNUEVA"), nullptr);
  ASSERT_NE(FindExtra(s, "MVERSION"), nullptr);  // kept in memory

  ASSERT_TRUE(SaveSettings(dir.File("OUT.MEM"), s).ok());
  std::vector<MemVar> vars;
  ASSERT_TRUE(DecodeMemFile(dir.Read("OUT.MEM"), "OUT.MEM", &vars).ok());
  EXPECT_EQ(vars.back().name, "MMEMNUEVA");
  for (const MemVar& v : vars) EXPECT_NE(v.name, "MVERSION");
}

// Loading only overwrites what the file holds. A repeated extra name keeps just the later value,
// and loading the same file again does not add a second copy.
TEST(SettingsFile, ShouldLoadAdditively) {
  TempDir dir;
  dir.Write("IN.MEM", Encode({TextVar("MMEMCONFIR", "+"), TextVar("MMEMOTRA", "1"),
                              TextVar("MMEMOTRA", "2")}));
  Settings s;
  s.MMEMCOLOR = "-";  // not in the file: stays
  ASSERT_TRUE(LoadSettings(dir.File("IN.MEM"), &s).ok());
  EXPECT_EQ(s.MMEMCONFIR, "+");
  EXPECT_EQ(s.MMEMCOLOR, "-");
  EXPECT_EQ(s.MMEMDIRWIN, Settings{}.MMEMDIRWIN);
  ASSERT_EQ(s.extra.size(), 1u);  // the later record replaced the earlier one
  EXPECT_EQ(s.extra[0].text, "2");
  // Loading over existing extras replaces them too.
  ASSERT_TRUE(LoadSettings(dir.File("IN.MEM"), &s).ok());
  EXPECT_EQ(s.extra.size(), 1u);
}

// A missing file is NotFound with the path as context, and the settings passed in are left
// unchanged.
TEST(SettingsFile, ShouldLeaveSettingsAloneWhenTheFileIsMissing) {
  TempDir dir;
  Settings s;
  s.MMEMDOS = "-";
  const Status status = LoadSettings(dir.File("NADA.MEM"), &s);
  EXPECT_TRUE(status.IsNotFound());
  EXPECT_EQ(status.context(), dir.File("NADA.MEM"));
  EXPECT_EQ(s.MMEMDOS, "-");
}

// A text " 3" is taken for a number setting, but a number is not taken for a text setting, nor a
// logical for one. "mucho" and NaN are both rejected, and names of known settings never spill into
// extra.
TEST(SettingsFile, ShouldConvertOrIgnoreValuesOfAnotherType) {
  TempDir dir;
  dir.Write("IN.MEM", Encode({TextVar("MMEMCURSOR", " 3"), NumberVar("MMEMCONFIR", 1, 1, 0),
                              TextVar("MMEMPAGINA", "mucho"), LogicalVar("MMEMCOLOR", false),
                              NumberVar("MMEMPAGINA", std::nan(""), 10, 0)}));
  Settings s;
  ASSERT_TRUE(LoadSettings(dir.File("IN.MEM"), &s).ok());
  EXPECT_EQ(s.MMEMCURSOR, 3);                      // a text holding a number is taken
  EXPECT_EQ(s.MMEMCONFIR, Settings{}.MMEMCONFIR);  // a number for a text setting is not
  EXPECT_EQ(s.MMEMCOLOR, Settings{}.MMEMCOLOR);
  EXPECT_EQ(s.MMEMPAGINA, Settings{}.MMEMPAGINA);  // neither a word nor NaN
  EXPECT_TRUE(s.extra.empty());                    // a known name never turns into an extra
}

TEST(SettingsFile, ShouldReadTheHandMadeFixture) {
  Settings s;
  const std::string path = std::string(TALVERA_FIXTURES_DIR) + "/mem/SOCMEMOR.MEM";
  ASSERT_TRUE(LoadSettings(path, &s).ok());
  EXPECT_EQ(s.MMEMCONFIR, "+");
  EXPECT_EQ(s.MMEMCURSOR, 3);
  EXPECT_EQ(s.MMEMAVISO, "");
  EXPECT_EQ(s.MMEMPAGINA, 72);
  EXPECT_EQ(s.numeric_format["MMEMPAGINA"], (std::pair<uint8_t, uint8_t>{2, 0}));
  // Text settings keep the trailing blanks the fixture stores, so names are compared padded to
  // their full width.
  EXPECT_EQ(s.MMEMPRENOM, "ASESORES MU\xA5OZ S.L." + std::string(21, ' '));
  EXPECT_EQ(s.MMEMDIRANT, "TALV07  ");
  EXPECT_EQ(s.MMEMDIRWIN, "C:\\UTIL\\EDIT" + std::string(28, ' '));
  EXPECT_EQ(s.MMEMDOS, "+");  // not in the file
  // Extras keep the order the file lists them in, and an extra outside the MMEM family is
  // included.
  ASSERT_EQ(s.extra.size(), 4u);
  EXPECT_EQ(s.extra[0].name, "MMEMFECHA");
  EXPECT_EQ(s.extra[0].date, Date::FromYmd(2016, 3, 30));
  EXPECT_EQ(s.extra[1].name, "MMEMACTIVO");
  EXPECT_TRUE(s.extra[1].logical);
  EXPECT_EQ(s.extra[2].number, 25.5);
  EXPECT_EQ(s.extra[2].width, 5);
  EXPECT_EQ(s.extra[2].decimals, 2);
  EXPECT_EQ(s.extra[3].name, "MVERSION");
}

// A file image damaged in one way, and what must survive of it.
struct DamageCase {
  const char* what;
  std::string bytes;
  // Both DecodeMemFile and LoadSettings are expected to keep exactly this many leading records.
  size_t records_before;  // records read before the damage
};

TEST(SettingsFile, ShouldReportDamageNamingTheFileAndKeepTheRecordsBefore) {
  const std::string good = Encode({TextVar("MMEMDOS", "-"), NumberVar("MMEMCURSOR", 4, 1, 0)});
  const std::string body = good.substr(0, good.size() - 1);  // without the end byte
  // The first record is the 32-byte header plus "-" and its closing 0, so the second record starts
  // at byte 34.
  const size_t first = 32 + 2;                               // size of the first record
  std::string bad_type = good;
  // Overwrites the second record's type byte at offset 34 + 11 with one the decoder must reject.
  bad_type[first + 11] = static_cast<char>(0xC5);  // "E" + 128
  std::string bad_name = good;
  // The second record's name now begins with a control byte.
  bad_name[first] = '\x01';
  std::string long_name = good;
  long_name[first + 10] = 'X';  // 11 name bytes without a byte 0
  std::string long_text = good;
  // The length also counts the closing 0, so 200 claims 199 characters. That runs past the end,
  // and even the first record is lost.
  long_text[16] = static_cast<char>(200);  // the first text claims 199 characters
  const DamageCase cases[] = {
      {"missing end byte", body, 2},
      {"empty file", "", 0},
      {"truncated header", body + "MMEMX", 2},
      {"truncated value", body.substr(0, body.size() - 3), 1},
      {"bad type byte", bad_type, 1},
      {"bad name", bad_name, 1},
      {"name without end", long_name, 1},
      {"text running past the end", long_text, 0},
      {"garbage", "this is not a memory file at all, not even close", 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("SOCMEMOR.MEM", c.bytes);
    Settings s;
    const Status status = LoadSettings(dir.File("SOCMEMOR.MEM"), &s);
    EXPECT_TRUE(status.IsCorruption()) << c.what << ": " << status.ToString();
    EXPECT_EQ(status.context(), dir.File("SOCMEMOR.MEM")) << c.what;
    EXPECT_NE(status.ToString().find("at byte"), std::string::npos) << c.what;
    std::vector<MemVar> vars;
    (void)DecodeMemFile(c.bytes, "X", &vars);
    EXPECT_EQ(vars.size(), c.records_before) << c.what;
    // Unread settings keep their defaults, "+" and 1, while every record read before the damage is
    // applied.
    EXPECT_EQ(s.MMEMDOS, c.records_before >= 1 ? "-" : "+") << c.what;
    EXPECT_EQ(s.MMEMCURSOR, c.records_before >= 2 ? 4 : 1) << c.what;
  }
}

TEST(SettingsFile, ShouldIgnoreBytesAfterTheEndByte) {
  std::vector<MemVar> vars;
  // Decoding stops at the first end byte and ignores everything after it.
  const std::string bytes = Encode({TextVar("MMEMDOS", "-")}) + "\x1A\x1A garbage";
  EXPECT_TRUE(DecodeMemFile(bytes, "X", &vars).ok());
  EXPECT_EQ(vars.size(), 1u);
}

TEST(SettingsFile, ShouldReadTypeLettersWithoutTheHighBit) {
  std::string bytes = Encode({TextVar("MMEMDOS", "-")});
  // The type byte without its high bit is still read as a text record.
  bytes[11] = 'C';
  std::vector<MemVar> vars;
  ASSERT_TRUE(DecodeMemFile(bytes, "X", &vars).ok());
  EXPECT_EQ(vars[0].text, "-");
}

// Old contents much longer than the new image must not survive past the new end of the file.
TEST(SettingsFile, ShouldReplaceTheFileWhole) {
  TempDir dir;
  dir.Write(kSettingsFileName,
            "old contents that are much longer than the new file will be" + std::string(5000, 'x'));
  Settings s;
  ASSERT_TRUE(SaveSettings(dir.File(kSettingsFileName), s).ok());
  std::string expected;
  ASSERT_TRUE(EncodeMemFile(SettingsToMemVars(s), &expected).ok());
  EXPECT_EQ(dir.Read(kSettingsFileName), expected);
  // Only the settings file is left, so the temporary file used while saving is gone.
  EXPECT_EQ(dir.List(), std::vector<std::string>{kSettingsFileName});  // no temporary left
}

TEST(SettingsFile, ShouldReportAFileThatCannotBeWrittenAndLeaveNothingBehind) {
  TempDir dir;
  const std::string missing_folder = dir.File("NOFOLDER/SOCMEMOR.MEM");
  // A save into a folder that does not exist fails, with the target path as context.
  Status s = SaveSettings(missing_folder, Settings{});
  EXPECT_FALSE(s.ok());
  EXPECT_EQ(s.context(), missing_folder);

  // A folder standing where the file should be: the rename fails after the
  // temporary file was written, and the temporary file must go.
  const std::string blocked = dir.File("BLOCKED");
  ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
  s = SaveSettings(blocked, Settings{});
  EXPECT_TRUE(s.IsIOError()) << s.ToString();
  EXPECT_EQ(s.context(), blocked);
  // Only the blocking folder itself remains.
  EXPECT_EQ(dir.List(), std::vector<std::string>{"BLOCKED"});
}

}  // namespace
}  // namespace talvera
