// The printing both viewers share: the line writer on the screen, on the
// printer port and in the Windows print file, the screen break, the printer
// readiness loop and the outside program given the print file.
#include "shell/print_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "shell/settings_io.h"
#include "support/installation.h"
#include "support/print_stand_ins.h"

namespace talvera::testing {
namespace {

// Code page 850 of "Año ñÑ çÇ áéíóú".
constexpr char kSpanishCp850[] = "A\xA4o \xA4\xA5 \x87\x80 \xA0\x82\xA1\xA2\xA3";

TEST(AlfaminTest, ShouldKeepPlainTextAndGiveSpanishLettersTheirIsoBytes) {
  struct Case {
    std::string in, out;
  };
  const std::vector<Case> cases = {
      {"ACTIVO NO CORRIENTE   ", "ACTIVO NO CORRIENTE"},
      {kSpanishCp850, "A\xF1o \xF1\xD1 \xE7\xC7 \xE1\xE9\xED\xF3\xFA"},
      {"a^b`c{d}e~f", "a b c d e f"},          // 94, 96, 123-126 become spaces
      {"[x]\\_y", "[x]\\_y"},                  // 91, 92, 93, 95 stay
      {"\x90\xB5\xA6\xA7\x81|", "      "},    // É, Á, ª, º, ü and "|": spaces
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(F_ALFAMIN(c.in), c.out) << c.in;
}

class PrintSessionTest : public ::testing::Test {
 protected:
  PrintSessionTest() : ws_(inst_) {
    for (const char* text : {"PRIMERA LINEA", "Segunda l\xA1nea con cifra", "TERCERA"}) {
      AddText("ZZ", text);
    }
  }

  void AddText(std::string_view key, std::string_view text) {
    DbfTable& t = ws_.ctx().db.TEXTO;
    ASSERT_TRUE(t.AddRec(0, {{"CLAVE", std::string(key)}, {"TEXTO", std::string(text)}}).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }

  // The three lines of the test block with an amount on the second, a wide
  // amount on the third and a text at column 70.
  void DrawBlock(PrintSession& ps) {
    PositionBeforeBlock(ps, "ZZ");
    F_VISSO(ps, 1, 1, 0);
    F_VISSO(ps, 1, 1, 52, 1234.5);
    F_VISSO(ps, 0, 0, 70, -80.0);
    F_VISSO(ps, 1, 1, 65, 123456789.0);
    F_VISSO(ps, 0, 1, 70, "A\xA5O");
    F_VISSO(ps, 0, 0, 40, 0.0);  // nothing
    F_VISSO(ps, 0, 0, 40, "");   // nothing
  }

  std::string ReadFile(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileToString(path, &bytes).ok()) << path;
    return bytes;
  }

  Installation inst_;
  Workstation ws_;
};

TEST_F(PrintSessionTest, ShouldWriteWholeCaptionsAndMaskedAmountsOnTheScreen) {
  ws_.Run([&](RunContext& c) {
    PrintSession ps(c);
    ps.MLIN = 2;
    DrawBlock(ps);
    EXPECT_EQ(ps.MLIN, 6);
  });
  EXPECT_EQ(ws_.Text(3, 1, 13), "PRIMERA LINEA");
  EXPECT_EQ(ws_.Text(4, 1, 24), "Segunda línea con cifra ");
  EXPECT_EQ(ws_.Text(4, 52, 13), "     1,234.50");
  EXPECT_EQ(ws_.Text(4, 70, 10), "       -80");  // the screen keeps the column (cut at its edge)
  EXPECT_EQ(ws_.Text(5, 65, 13), "123456,789.00");
  EXPECT_EQ(ws_.Text(6, 70, 3), "AÑO");
  EXPECT_EQ(ws_.Text(6, 1, 10), std::string(10, ' '));
}

TEST_F(PrintSessionTest, ShouldWriteTheLaserFormsIntoTheWindowsPrintFile) {
  OutsideProgram editor(inst_, ws_.ctx());
  ws_.ctx().mem.MMEMIMPWIN = "+";
  ws_.Run([&](RunContext& c) {
    PrintSession ps(c);
    ps.SetPrinterMode();
    ASSERT_TRUE(ps.WaitUntilPrinterReady());
    ASSERT_TRUE(ps.BeginPrinting());
    ps.Heading("Empresa :   7 SIETE");
    DrawBlock(ps);
    F_VISSO(ps, 0, 1, 50, "", 3, 5);  // a part of the caption at its own column
    ps.EndPrinting();
  });
  // The heading goes on row 1, the next row after 0; amounts keep the
  // blanks of their mask.
  const std::string expected =
      "\r\n Empresa :   7 SIETE\r\n"
      " PRIMERA LINEA\r\n"
      " Segunda l\xEDnea con cifra" + std::string(28, ' ') + "     1,234.50" +
      "        -80.00\r\n"  // moved back from column 70 to 66
      " TERCERA" + std::string(57, ' ') + "123456,789.00\r\n" +
      std::string(70, ' ') + "A\xD1O\r\n" +
      "   RCERA\r\n" +
      std::string(79, '-');
  EXPECT_EQ(ReadFile(inst_.File("VISSOCIE.TXT")), expected);
  EXPECT_EQ(editor.Calls(), (std::vector<std::string>{inst_.File("VISSOCIE.TXT")}));
  EXPECT_EQ(ws_.display().suspends(), 1);
  EXPECT_EQ(ws_.display().resumes(), 1);
  EXPECT_EQ(ws_.ctx().g.MOPCION, "3");
  EXPECT_EQ(ws_.ctx().mem.MMEMLASER, "+");
}

TEST_F(PrintSessionTest, ShouldNameThePrintFileWhenNoViewerCanShowIt) {
  ws_.ctx().mem.MMEMIMPWIN = "+";
  ws_.ctx().mem.MMEMDIRWIN = "C:\\NOVISOR" + std::string(30, ' ');  // no such program
  bool ended = false;
  EXPECT_EQ(ws_.Run([&](RunContext& c) {
              PrintSession ps(c);
              ps.SetPrinterMode();
              ASSERT_TRUE(ps.BeginPrinting());
              DrawBlock(ps);
              ps.EndPrinting();
              ended = true;
            }),
            Outcome::kKeysRanOut)
      << "the message waits for a key";
  EXPECT_FALSE(ended);
  EXPECT_EQ(ws_.Text(23, 4, 56), "¡ VISOR NO DISPONIBLE ! EL FICHERO QUEDA EN VISSOCIE.TXT");
  EXPECT_EQ(ws_.Bells(), 1);
  EXPECT_TRUE(FileExists(inst_.File("VISSOCIE.TXT")));
}

TEST_F(PrintSessionTest, ShouldStartThePortWithThePageLengthAndEjectAfterTheRun) {
  FakePrinter* port = UseFakePrinter(ws_.ctx());
  OutsideProgram editor(inst_, ws_.ctx());
  ws_.ctx().mem.MMEMIMPWIN = "-";
  ws_.ctx().g.MLONG = 72;
  ws_.Run([&](RunContext& c) {
    PrintSession ps(c);
    ps.SetPrinterMode();
    ASSERT_TRUE(ps.BeginPrinting());
    ps.Heading("CABECERA");
    PositionBeforeBlock(ps, "ZZ");
    F_VISSO(ps, 1, 1, 0);
    ps.PageSeparator();
    ps.Heading("OTRA");
    F_VISSO(ps, 1, 1, 60, 5.0);
    ps.EndPrinting();
  });
  // Without the laser file forms captions are right-trimmed and the column
  // of an amount is kept; the line after a heading is the next line.
  ASSERT_EQ(port->jobs().size(), 1u);
  EXPECT_EQ(port->jobs()[0], std::string("\x1b" "C") + char(72) +
                                 "\r\n CABECERA\r\n PRIMERA LINEA\x0c\r"
                                 "\r\n OTRA\r\n Segunda l\xA1nea con cifra" +
                                 std::string(45, ' ') + "5.00\x0c\r");
  EXPECT_TRUE(editor.Calls().empty());
  EXPECT_FALSE(FileExists(inst_.File("VISSOCIE.TXT")));
}

TEST_F(PrintSessionTest, ShouldWaitForThePrinterUntilReadyOrRefused) {
  FakePrinter* port = UseFakePrinter(ws_.ctx());
  ws_.ctx().mem.MMEMIMPWIN = "-";
  port->set_ready_after(2);
  bool ready = false;
  ws_.Run("xy", [&](RunContext& c) {
    PrintSession ps(c);
    ps.SetPrinterMode();
    ready = ps.WaitUntilPrinterReady();
  });
  EXPECT_TRUE(ready);
  EXPECT_EQ(ws_.Bells(), 2);
  EXPECT_EQ(ws_.KeysLeft(), 0u);

  port->set_ready_after(-1);
  EXPECT_EQ(ws_.Run("x", [&](RunContext& c) {
    PrintSession ps(c);
    ps.SetPrinterMode();
    ps.WaitUntilPrinterReady();
  }), Outcome::kKeysRanOut);
  EXPECT_EQ(ws_.Text(23, 4, 43), "¡ IMPRESORA NO PREPARADA !  (-) No Imprimir");
  ws_.Run("-", [&](RunContext& c) {
    PrintSession ps(c);
    ps.SetPrinterMode();
    ready = ps.WaitUntilPrinterReady();
  });
  EXPECT_FALSE(ready);
  EXPECT_EQ(ws_.ctx().g.MOPCION, "2");
  EXPECT_EQ(ws_.ctx().mem.MMEMLASER, "-");
}

TEST_F(PrintSessionTest, ShouldNotWaitForThePrinterWhenTheWindowsFileOrNoCheckIsSet) {
  FakePrinter* port = UseFakePrinter(ws_.ctx());
  port->set_ready_after(-1);
  for (const auto& [impwin, impre] : {std::pair{"+", "+"}, std::pair{"-", "-"}}) {
    ws_.ctx().mem.MMEMIMPWIN = impwin;
    ws_.ctx().mem.MMEMIMPRE = impre;
    bool ready = false;
    ws_.Run([&](RunContext& c) {
      PrintSession ps(c);
      ps.SetPrinterMode();
      ready = ps.WaitUntilPrinterReady();
    });
    EXPECT_TRUE(ready) << impwin << impre;
  }
}

TEST_F(PrintSessionTest, ShouldClearBelowAndStopAtEndInTheScreenBreak) {
  int mlin = 0;
  bool stopped = true;
  ws_.Run("x", [&](RunContext& c) {
    c.con.Say(18, 1, "OLD LINE");
    PrintSession ps(c);
    ps.MLIN = 12;
    stopped = F_CORTAR(ps);
    mlin = ps.MLIN;
  });
  EXPECT_FALSE(stopped);
  EXPECT_EQ(mlin, 2);
  EXPECT_EQ(ws_.Text(18, 1, 8), "        ");
  ws_.Run("{End}", [&](RunContext& c) {
    PrintSession ps(c);
    ps.MLIN = 12;
    stopped = F_CORTAR(ps);
  });
  EXPECT_TRUE(stopped);
  ws_.Run([&](RunContext& c) {
    PrintSession ps(c);
    ps.SetPrinterMode();
    stopped = F_CORTAR(ps);  // printing never waits
  });
  EXPECT_FALSE(stopped);
}

TEST_F(PrintSessionTest, ShouldNameAPrintFileThatCannotBeCreated) {
  bool begun = true;
  ws_.Run("A{Enter}", [&](RunContext& c) {
    PrintSession ps(c);
    begun = ps.BeginFile(".\\NOEXISTE\\MEM16007.TXT");
  });
  EXPECT_FALSE(begun);
}

// A DOS path that leaves the program's drive is refused by the mapping and
// never used as it was typed: no file is opened, row 23 says why.
TEST_F(PrintSessionTest, APathThatLeavesTheDriveShouldBeRefusedNotUsedAsTyped) {
  std::string host;
  const Status mapped = HostPath(ws_.ctx(), "\\..\\..\\FUERA.TXT", &host);
  EXPECT_TRUE(mapped.IsInvalidArgument()) << mapped.ToString();
  EXPECT_TRUE(host.empty());
  ASSERT_TRUE(HostPath(ws_.ctx(), ".\\MEMORIAS\\MEM16007.TXT", &host).ok());
  EXPECT_EQ(host, inst_.File("MEMORIAS/MEM16007.TXT"));

  bool begun = true;
  std::string message;
  ws_.keys().Call([&] { message = ws_.Text(23, 4, 75); });
  ws_.Type("x");
  ws_.Run([&](RunContext& c) {
    PrintSession ps(c);
    begun = ps.BeginFile("\\..\\..\\FUERA.TXT");
  });
  EXPECT_FALSE(begun);
  EXPECT_EQ(message.substr(0, 59), "¡ NO SE HA PODIDO GRABAR FUERA.TXT: RUTA FUERA DEL DISCO !");
}

}  // namespace
}  // namespace talvera::testing
