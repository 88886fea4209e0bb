// The general error window: the file and the failure named, retry, give up
// and end the program.
#include "shell/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "shell/run_context.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

// An operation that fails `failures` times with `status`, then succeeds.
struct Flaky {
  Status status;
  int failures = 0;
  int calls = 0;
  Status operator()() {
    ++calls;
    return calls <= failures ? status : Status::Ok();
  }
};

// Runs Must, or MustOrGiveUp when `give_up` is set; records what came back.
struct Outcomes {
  bool exited = false;
  bool result = false;
};

Outcome RunAttempt(Driver& d, Flaky& op, bool give_up, Outcomes* out) {
  return d.Run([&](RunContext& c) {
    try {
      if (give_up) {
        out->result = MustOrGiveUp(c, [&] { return op(); });
      } else {
        Must(c, [&] { return op(); });
        out->result = true;
      }
    } catch (const ProgramExit& e) {
      out->exited = true;
      EXPECT_EQ(e.exit_code, 1);
    }
  });
}

std::string Pad(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST(ErrorWindowTest, NamesTheFileAndTheFailureAndOffersTheChoices) {
  Driver d;
  Flaky op{Status::NotFound("SOCEMPRE.DBF", "no such file"), 1};
  Outcomes out;
  EXPECT_EQ(RunAttempt(d, op, true, &out), Outcome::kKeysRanOut);
  EXPECT_EQ(d.Text(9, 30, 18), " ERROR DE FICHERO ") << d.Dump();
  EXPECT_EQ(d.Text(12, 11, 22), "Fichero : SOCEMPRE.DBF");
  EXPECT_EQ(d.Text(13, 11, 36), "Problema: No se encuentra el fichero");
  EXPECT_EQ(d.Text(16, 11, 55), "[R] Reintentar / [A] Abandonar / [S] Salir del programa");
  EXPECT_EQ(d.Bells(), 1);

  Driver d2;
  Flaky op2{Status::NotFound("SOCEMPRE.DBF", "no such file"), 1};
  EXPECT_EQ(RunAttempt(d2, op2, false, &out), Outcome::kKeysRanOut);
  EXPECT_EQ(d2.Text(16, 11, 40), "[R] Reintentar / [S] Salir del programa ")
      << "no give-up where the operation must happen";
}

TEST(ErrorWindowTest, SaysWhatWentWrongInSpanish) {
  struct Case {
    Status status;
    std::string phrase;
  };
  const Case cases[] = {
      {Status::NotFound("F"), "No se encuentra el fichero"},
      {Status::Corruption("F", "bad header"), "El fichero está dañado"},
      {Status::Locked("F"), "El fichero está en uso en otro puesto"},
      {Status::IOError("F", "Permission denied"), "No se puede leer o escribir el fichero"},
      {Status::InvalidArgument("F"), "El fichero no admite esta operación"},
  };
  for (const Case& c : cases) {
    Driver d;
    Flaky op{c.status, 1};
    Outcomes out;
    RunAttempt(d, op, true, &out);
    EXPECT_NE(d.Row(13).find("Problema: " + c.phrase + " "), std::string::npos) << d.Dump();
    EXPECT_EQ(d.Row(13).find("Permission"), std::string::npos) << "no system message shown";
  }
}

TEST(ErrorWindowTest, NamesAFileByTheProgramsNameNeverByItsHostPath) {
  struct Case {
    std::string host;   // under the driver's installation /home/asesor/TALV16
    std::string shown;  // what the window says
  };
  const std::string long_name = std::string(70, 'X') + ".TXT";
  const Case cases[] = {
      {"/home/asesor/TALV16/SOCMEMOR.MEM", "SOCMEMOR.MEM"},
      {"/home/asesor/TALV16/MEMORIAS/MEM16007.TXT", "MEMORIAS\\MEM16007.TXT"},
      {"/home/asesor/AEAT/200/20016007.SOC", "\\AEAT\\200\\20016007.SOC"},
      {"/tmp/elsewhere/SOCDATOS.DBF", "SOCDATOS.DBF"},
      // A name too long for the window keeps its end.
      {"/home/asesor/TALV16/" + long_name, "..." + long_name.substr(long_name.size() - 46)},
  };
  for (const Case& c : cases) {
    Driver d;
    d.ctx().paths = InstallPaths::At("/home/asesor/TALV16");
    Flaky op{Status::IOError(c.host, "Permission denied"), 1};
    Outcomes out;
    RunAttempt(d, op, true, &out);
    const std::string line = d.Text(12, 11, 59);
    EXPECT_EQ(line, Pad("Fichero : " + c.shown, 59)) << c.host;
    EXPECT_EQ(d.Text(12, 70, 2), " ║") << "inside the frame";
  }
}

TEST(ErrorWindowTest, RetriesUntilTheOperationSucceedsAndPutsTheScreenBack) {
  Driver d;
  d.ctx().con.Say(12, 20, "lo que habia debajo");
  d.ctx().con.SetCursor(23, 18);
  const Screen before = d.screen();
  Flaky op{Status::IOError("SOCDATOS.DBF", "disk"), 2};
  Outcomes out;
  d.Type("Rr");
  EXPECT_EQ(RunAttempt(d, op, false, &out), Outcome::kReturned);
  EXPECT_TRUE(out.result);
  EXPECT_FALSE(out.exited);
  EXPECT_EQ(op.calls, 3);
  EXPECT_EQ(d.Bells(), 2) << "the warning each time the window opens";
  for (int row = 0; row < Screen::kRows; ++row) {
    EXPECT_EQ(d.screen().RowText(row, 0, Screen::kCols), before.RowText(row, 0, Screen::kCols));
  }
  EXPECT_EQ(d.Cursor(), (Pos{23, 18}));
  EXPECT_TRUE(d.ctx().con.A_VENTANA.empty());
}

TEST(ErrorWindowTest, GiveUpReturnsFalseWithoutRetrying) {
  Driver d;
  Outcomes out;
  out.result = true;
  d.Type("a");
  Flaky op{Status::IOError("SOCMEMOR.MEM", "disk"), 5};
  EXPECT_EQ(RunAttempt(d, op, true, &out), Outcome::kReturned);
  EXPECT_FALSE(out.result);
  EXPECT_EQ(op.calls, 1);
  EXPECT_TRUE(d.ctx().con.A_VENTANA.empty()) << "window closed";
}

TEST(ErrorWindowTest, OtherKeysSoundTheWarningAndAreIgnored) {
  Driver d;
  d.Type("xA{Enter}{Esc}S");  // "A" is no choice where giving up is not offered
  Flaky op{Status::Locked("SOCEMPRE.DBF"), 9};
  Outcomes out;
  EXPECT_EQ(RunAttempt(d, op, false, &out), Outcome::kReturned);
  EXPECT_TRUE(out.exited) << "S ends the program";
  EXPECT_EQ(op.calls, 1);
  EXPECT_EQ(d.Bells(), 1 + 4);
  EXPECT_TRUE(d.ctx().con.A_VENTANA.empty());
}

// What the system says went wrong is said in Spanish, short enough for row
// 23 after "¡ NO SE PUEDE GRABAR \AEAT\200\20016nnn.SOC: ", and only a
// failure that may pass by itself is offered a retry.
TEST(ErrorWindowTest, SystemErrorsAreSaidInSpanishAndRetriedOnlyWhenThatCanSucceed) {
  struct Case {
    int error;
    std::string phrase;
    bool retry;
  };
  const Case cases[] = {
      {ENOSPC, "El disco está lleno", false},
      {EDQUOT, "El disco está lleno", false},
      {EACCES, "Permiso denegado", false},
      {EPERM, "Permiso denegado", false},
      {EROFS, "El disco sólo admite lectura", false},
      {EISDIR, "En su lugar hay una carpeta", false},
      {ENOENT, "Falta el fichero o carpeta", false},
      {EFBIG, "Fichero demasiado grande", false},
      {EIO, "Error de lectura o escritura", true},
  };
  for (const Case& c : cases) {
    const Status s = PosixError("/tmp/x/SOCDATOS.DBF", c.error);
    EXPECT_EQ(s.system_error(), c.error);
    EXPECT_EQ(FailurePhrase(s), Utf8ToCp850(c.phrase)) << c.phrase;
    EXPECT_LE(c.phrase.size(), 30u) << c.phrase;
    EXPECT_EQ(RetryCanSucceed(s), c.retry) << c.phrase;
  }
  EXPECT_TRUE(RetryCanSucceed(Status::Locked("SOCEMPRE.DBF")));
  EXPECT_FALSE(RetryCanSucceed(Status::Corruption("SOCEMPRE.DBF", "bad header")));
  EXPECT_FALSE(RetryCanSucceed(Status::InvalidArgument("SOCDATOS.DBF", "does not fit")));
}

}  // namespace
}  // namespace talvera::testing
