// Start-up's handling of the settings file: the first start (previous
// year's file, template, neither), reading, the forced settings and the
// previous-year directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "shell/startup.h"
#include "store/settings_file.h"
#include "support/driver.h"
#include "support/temp_dir.h"

namespace talvera::testing {
namespace {

MemVar Text(const std::string& name, const std::string& text) {
  MemVar v;
  v.name = name;
  v.text = text;
  return v;
}

MemVar Number(const std::string& name, double number, uint8_t width) {
  MemVar v;
  v.name = name;
  v.type = MemVar::Type::kNumeric;
  v.number = number;
  v.width = width;
  return v;
}

std::string Image(const std::vector<MemVar>& vars) {
  std::string bytes;
  EXPECT_TRUE(EncodeMemFile(vars, &bytes).ok());
  return bytes;
}

// The value of a text variable in a settings file image ("?" when absent).
std::string TextIn(const std::string& bytes, const std::string& name) {
  std::vector<MemVar> vars;
  EXPECT_TRUE(DecodeMemFile(bytes, "test", &vars).ok());
  for (const MemVar& v : vars) {
    if (v.name == name) return v.text;
  }
  return "?";
}

// Last year's settings as a previous installation would have left them.
std::vector<MemVar> PreviousYear() {
  return {Text("MMEMCONFIR", "+"),
          Text("MMEMCOLOR", "-"),
          Text("MMEMAVISO", ""),
          Number("MMEMCURSOR", 3, 1),
          Number("MMEMPAGINA", 70, 2),
          Text("MMEMDIRANT", "TALV14  "),
          Text("MMEMDISTRI", "GESTORIA PEREZ" + std::string(24, ' ')),
          Text("MMEMLIMI2", "-"),
          Text("MMEMEUROS", "-"),
          Text("MMEMVALEN", "+"),
          Text("MMEMPRENOM", "ASESORES SL" + std::string(29, ' ')),
          Text("MMEMCIRCU1", "UNA VARIABLE QUE ESTE PROGRAMA NO USA")};
}

// A drive with the installation directory TALV16 in it.
class StartUpSettingsTest : public ::testing::Test {
 protected:
  StartUpSettingsTest() {
    install_ = drive_.File("TALV16");
    EXPECT_TRUE(MakeDirectory(install_).ok());
    d_.ctx().paths = InstallPaths::At(install_);
  }

  std::string InInstall(const std::string& name) const { return install_ + "/" + name; }
  void WritePrevious(const std::string& folder, const std::string& name,
                     const std::vector<MemVar>& vars) {
    ASSERT_TRUE(MakeDirectory(drive_.File(folder)).ok());
    WriteBytes(drive_.File(folder) + "/" + name, Image(vars));
  }

  Outcome Run() {
    return d_.Run([](RunContext& c) { StartUpSettings(c); });
  }

  TempDir drive_;
  std::string install_;
  Driver d_;
};

TEST_F(StartUpSettingsTest, FirstStartCarriesLastYearsSettingsOver) {
  WritePrevious("TALV15", "SOCMEMOR.MEM", PreviousYear());
  WriteBytes(InInstall("SOCMEMOR.RES"), Image({Text("MMEMDISTRI", "PLANTILLA")}));
  ASSERT_EQ(Run(), Outcome::kReturned) << d_.Dump();

  const Settings& mem = d_.ctx().mem;
  EXPECT_EQ(mem.MMEMCONFIR, "+");
  EXPECT_EQ(mem.MMEMCOLOR, "-");
  EXPECT_EQ(mem.MMEMAVISO, "");
  EXPECT_EQ(mem.MMEMCURSOR, 3);
  EXPECT_EQ(mem.MMEMPAGINA, 70);
  EXPECT_EQ(mem.MMEMDISTRI, "GESTORIA PEREZ" + std::string(24, ' '));
  EXPECT_EQ(mem.MMEMDIRANT, "TALV15  ");
  EXPECT_EQ(mem.MMEMLIMI2, "+") << "forced in memory";
  EXPECT_EQ(mem.MMEMEUROS, "+");
  EXPECT_EQ(mem.MMEMVALEN, "-");
  EXPECT_EQ(mem.MMEMDOS, "+") << "a default the old file did not hold";

  const std::string file = ReadBytes(InInstall("SOCMEMOR.MEM"));
  ASSERT_FALSE(file.empty()) << "SOCMEMOR.MEM written";
  EXPECT_EQ(TextIn(file, "MMEMDIRANT"), "TALV15  ");
  EXPECT_EQ(TextIn(file, "MMEMDISTRI"), "GESTORIA PEREZ" + std::string(24, ' '));
  EXPECT_EQ(TextIn(file, "MMEMLIMI2"), "-") << "the file keeps what it said";
  EXPECT_EQ(TextIn(file, "MMEMVALEN"), "+");
  EXPECT_EQ(TextIn(file, "MMEMCIRCU1"), "UNA VARIABLE QUE ESTE PROGRAMA NO USA");
  EXPECT_EQ(TextIn(file, "MMEMDOS"), "+") << "every MMEM variable written";
  EXPECT_TRUE(FileExists(InInstall("SOCMEMOR.RES"))) << "the template is not used";
  EXPECT_EQ(d_.ctx().con.A_VENTANA.size(), 0u);
}

TEST_F(StartUpSettingsTest, FirstStartFindsLastYearsFileWhateverItsCase) {
  WritePrevious("talv15", "socmemor.mem", PreviousYear());
  ASSERT_EQ(Run(), Outcome::kReturned);
  EXPECT_EQ(d_.ctx().mem.MMEMPAGINA, 70);
  EXPECT_TRUE(FileExists(InInstall("SOCMEMOR.MEM")));
}

TEST_F(StartUpSettingsTest, FirstStartWithoutLastYearMovesTheTemplateIntoPlace) {
  const std::string templ = Image({Text("MMEMCONFIR", "+"), Text("MMEMDIRANT", "TALV07"),
                                   Text("MMEMLIMI2", "-"), Number("MMEMCURSOR", 2, 1)});
  WriteBytes(InInstall("SOCMEMOR.RES"), templ);
  ASSERT_EQ(Run(), Outcome::kReturned);
  EXPECT_FALSE(FileExists(InInstall("SOCMEMOR.RES"))) << "moved, not copied";
  EXPECT_EQ(ReadBytes(InInstall("SOCMEMOR.MEM")), templ) << "the template as it was";
  EXPECT_EQ(d_.ctx().mem.MMEMCONFIR, "+");
  EXPECT_EQ(d_.ctx().mem.MMEMCURSOR, 2);
  EXPECT_EQ(d_.ctx().mem.MMEMLIMI2, "+");
  EXPECT_EQ(d_.ctx().mem.MMEMDIRANT, "TALV15  ") << "normalised in memory";
}

TEST_F(StartUpSettingsTest, WithoutFileOrTemplateTheSafeValuesHold) {
  ASSERT_EQ(Run(), Outcome::kReturned);
  const Settings safe;
  const Settings& mem = d_.ctx().mem;
  EXPECT_EQ(mem.MMEMCONFIR, safe.MMEMCONFIR);
  EXPECT_EQ(mem.MMEMCOLOR, "+");
  EXPECT_EQ(mem.MMEMAVISO, "\a");
  EXPECT_EQ(mem.MMEMCURSOR, 1);
  EXPECT_EQ(mem.MMEMPAGINA, 66);
  EXPECT_EQ(mem.MMEMDIRANT, "TALV15  ");
  EXPECT_EQ(mem.MMEMDISTRI.size(), 38u);
  EXPECT_FALSE(FileExists(InInstall("SOCMEMOR.MEM"))) << "nothing to move, nothing written";
  EXPECT_EQ(d_.Bells(), 0) << "not an error";
}

TEST_F(StartUpSettingsTest, AnExistingFileIsReadAndNothingElseIsTouched) {
  const std::string mine = Image({Text("MMEMDISTRI", "MIO"), Text("MMEMVALEN", "+")});
  WriteBytes(InInstall("SOCMEMOR.MEM"), mine);
  WriteBytes(InInstall("SOCMEMOR.RES"), Image({Text("MMEMDISTRI", "PLANTILLA")}));
  WritePrevious("TALV15", "SOCMEMOR.MEM", PreviousYear());
  ASSERT_EQ(Run(), Outcome::kReturned);
  EXPECT_EQ(d_.ctx().mem.MMEMDISTRI, "MIO");
  EXPECT_EQ(d_.ctx().mem.MMEMVALEN, "-");
  EXPECT_EQ(d_.ctx().mem.MMEMPAGINA, 66) << "not taken from last year's file";
  EXPECT_EQ(ReadBytes(InInstall("SOCMEMOR.MEM")), mine) << "forcing does not write";
  EXPECT_TRUE(FileExists(InInstall("SOCMEMOR.RES")));
}

TEST_F(StartUpSettingsTest, ALowerCaseSettingsFileIsTheOneRead) {
  WriteBytes(InInstall("socmemor.mem"), Image({Text("MMEMDISTRI", "MINUSCULAS")}));
  WriteBytes(InInstall("SOCMEMOR.RES"), Image({Text("MMEMDISTRI", "PLANTILLA")}));
  ASSERT_EQ(Run(), Outcome::kReturned);
  EXPECT_EQ(d_.ctx().mem.MMEMDISTRI, "MINUSCULAS");
  EXPECT_TRUE(FileExists(InInstall("SOCMEMOR.RES")));
}

TEST_F(StartUpSettingsTest, ADamagedFileIsReportedAndWhatWasReadIsKept) {
  std::string bytes = Image({Text("MMEMDISTRI", "LEIDO"), Text("MMEMCONFIR", "+")});
  bytes.resize(bytes.size() - 4);  // the second record cut short, no end byte
  WriteBytes(InInstall("SOCMEMOR.MEM"), bytes);
  EXPECT_EQ(Run(), Outcome::kKeysRanOut);
  EXPECT_NE(d_.Row(12).find("SOCMEMOR.MEM"), std::string::npos) << d_.Dump();
  EXPECT_NE(d_.Row(13).find("El fichero está dañado"), std::string::npos) << d_.Dump();

  Driver again;
  again.ctx().paths = d_.ctx().paths;
  again.Type("A");
  ASSERT_EQ(again.Run([](RunContext& c) { StartUpSettings(c); }), Outcome::kReturned);
  EXPECT_EQ(again.ctx().mem.MMEMDISTRI, "LEIDO") << "the record before the damage";
  EXPECT_EQ(again.ctx().mem.MMEMCONFIR, "-") << "the damaged one is not";
}

TEST_F(StartUpSettingsTest, ADamagedFileCanBeReadAgainOnceRepaired) {
  std::string bytes = Image({Text("MMEMDISTRI", "LEIDO"), Text("MMEMCONFIR", "+")});
  WriteBytes(InInstall("SOCMEMOR.MEM"), bytes.substr(0, bytes.size() - 4));
  d_.keys().Call([&] { WriteBytes(InInstall("SOCMEMOR.MEM"), bytes); });
  d_.Type("R");
  ASSERT_EQ(Run(), Outcome::kReturned);
  EXPECT_EQ(d_.ctx().mem.MMEMCONFIR, "+");
}

TEST_F(StartUpSettingsTest, EndingTheProgramFromTheWindowStopsStartUp) {
  WriteBytes(InInstall("SOCMEMOR.MEM"), "not a settings file");
  d_.Type("S");
  bool ended = false;
  EXPECT_EQ(d_.Run([&](RunContext& c) {
    try {
      StartUpSettings(c);
    } catch (const ProgramExit&) {
      ended = true;
    }
  }),
            Outcome::kReturned);
  EXPECT_TRUE(ended);
}

TEST(NormalisedDirAntTest, OnlyTheElevenOldDirectoriesBecomeTalv15) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"TALV07", "TALV15  "},   {"TALV07  ", "TALV15  "},
      {"TALV00  ", "TALV15  "}, {"TALV10XY", "TALV15  "},
      {"TALV14  ", "TALV14  "}, {"TALV11  ", "TALV11  "},
      {"TALV15  ", "TALV15  "}, {"talv07  ", "talv07  "},
      {"TALV0", "TALV0"},       {"", ""},
      {"C:TALV07", "C:TALV07"},
  };
  for (const Case& c : cases) EXPECT_EQ(NormalisedDirAnt(c.in), c.out) << "[" << c.in << "]";
}

}  // namespace
}  // namespace talvera::testing
