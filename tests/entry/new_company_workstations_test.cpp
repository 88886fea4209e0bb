// Two workstations creating companies at the same moment: the allocation
// semaphore (the first row of SOCTEXTO) serialises "Alta Número", so each
// gets a number of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "entry/identification.h"
#include "platform/dbf_table.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "store/locks.h"
#include "store/store.h"
#include "support/child_process.h"
#include "support/company_rows.h"
#include "support/identification_keys.h"
#include "support/installation.h"
#include "support/temp_dir.h"

namespace talvera::testing {
namespace {

std::string Trimmed(std::string text) { return text.erase(text.find_last_not_of(' ') + 1); }

// Page 1 of a new company on the workstation with `keys`; the number is left
// in *number when the page returns.
Outcome NewCompany(Workstation& ws, const std::string& keys, int* number) {
  ws.ctx().g.MNUMERO = 999;
  return ws.Run(keys, [number](RunContext& c) {
    if (F_DATOS1(c)) *number = c.g.MNUMERO;
  });
}

TEST(NewCompanyOnTwoWorkstations, BothInsideAltaNumeroGetTwoNumbers) {
  Installation inst;
  AddCompanies(inst, {{1, "UNO SL"}, {2, "DOS SL"}, {7, "SIETE SL"}});
  Workstation a(inst), b(inst);
  NewCompanyPage1 page_a, page_b;
  page_a.name = "ALFA SL";
  page_b.name = "BETA SL";
  int number_a = 0, number_b = 0;
  std::string prompt_a, prompt_b;
  // A reaches "Alta Número"; while it waits there, B reaches it too, and
  // only then does B confirm "+", and after it A.
  a.Type(Page1Keys(page_a));
  a.keys().Call([&] {
    b.Type(Page1Keys(page_b));
    b.keys().Call([&] {
      prompt_a = a.Text(23, 4, 11);
      prompt_b = b.Text(23, 4, 11);
    });
    b.Type("+");
    EXPECT_EQ(NewCompany(b, "", &number_b), Outcome::kReturned) << b.Dump();
  });
  a.Type("+");
  ASSERT_EQ(NewCompany(a, "", &number_a), Outcome::kReturned) << a.Dump();
  EXPECT_EQ(prompt_a, "Alta Número");
  EXPECT_EQ(prompt_b, "Alta Número");
  EXPECT_EQ(number_b, 8);
  EXPECT_EQ(number_a, 9);
  EXPECT_EQ(Trimmed(CompanyField(inst, 8, "NOMBRE")), "BETA SL");
  EXPECT_EQ(Trimmed(CompanyField(inst, 9, "NOMBRE")), "ALFA SL");
  EXPECT_EQ(CompanyField(inst, 8, "CARACTER"), "R ");
  EXPECT_EQ(CompanyField(inst, 9, "CARACTER"), "R ");
}

TEST(NewCompanyOnTwoWorkstations, TheNumberIsTakenOnlyUnderTheSemaphore) {
  Installation inst;
  AddCompanies(inst, {{1, "UNO SL"}, {2, "DOS SL"}, {7, "SIETE SL"}});
  Workstation a(inst), other(inst);
  // The other workstation is in the middle of an allocation: it holds the
  // semaphore, and appends company 8 only after A has asked for "+".
  LockAllocation(Db(other.ctx()));
  int number_a = 0;
  Outcome outcome = Outcome::kKeysRanOut;
  std::thread user_a(
      [&] { outcome = NewCompany(a, Page1Keys(NewCompanyPage1()) + "+", &number_a); });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(CompanyField(inst, 8, "NOMBRE"), "?") << "A waits for the semaphore";
  AddCompany(other.ctx(), 8, "OCHO SL");
  UnlockAllocation(Db(other.ctx()));
  user_a.join();
  ASSERT_EQ(outcome, Outcome::kReturned) << a.Dump();
  EXPECT_EQ(number_a, 9) << "the highest number read once the other allocation was done";
  EXPECT_EQ(Trimmed(CompanyField(inst, 8, "NOMBRE")), "OCHO SL");
  EXPECT_EQ(Trimmed(CompanyField(inst, 9, "NOMBRE")), "ALFA SL");
}

// A NUMERO that is no company number ("9e9", as another program can leave
// it) is read through a checked conversion: "+" then finds SOCEMPRE
// damaged, and the error window waits with the allocation semaphore
// already given back, so another workstation creates a company meanwhile.
TEST(NewCompanyOnTwoWorkstations, TheSemaphoreIsFreeWhileTheErrorWindowWaits) {
  Installation inst;
  AddCompanies(inst, {{1, "UNO SL"}, {2, "DOS SL"}});
  {
    DbfTable t;
    ASSERT_TRUE(t.Open(inst.File("SOCEMPRE.DBF"), DbfOpenMode::kReadOnly).ok());
    PokeBytes(inst.File("SOCEMPRE.DBF"),
              static_cast<long>(t.layout().header_length + t.layout().record_length + 1), "9e9");
  }
  Workstation a(inst);
  std::string window;
  int other = kChildDidNotEnd;
  a.Type(Page1Keys(NewCompanyPage1()) + "+");
  a.keys().Call([&] {
    window = a.Dump();
    other = RunInChild(
        [&inst] {
          Workstation b(inst);
          LockAllocation(Db(b.ctx()));
          AddCompany(b.ctx(), 5, "CINCO SL");
          UnlockAllocation(Db(b.ctx()));
          return 0;
        },
        10);
  });
  a.Type("A-");  // the window left; "-" leaves "Alta Número"
  int number = 0;
  ASSERT_EQ(NewCompany(a, "", &number), Outcome::kReturned) << a.Dump();
  EXPECT_NE(window.find("ERROR DE FICHERO"), std::string::npos) << window;
  EXPECT_NE(window.find("Fichero : SOCEMPRE.DBF"), std::string::npos) << window;
  EXPECT_NE(window.find("[A] Abandonar / [S] Salir del programa"), std::string::npos)
      << "no retry that cannot succeed: " << window;
  EXPECT_EQ(other, 0) << "the other workstation got the semaphore while the window waited";
  EXPECT_EQ(Trimmed(CompanyField(inst, 5, "NOMBRE")), "CINCO SL");
  EXPECT_EQ(number, 0) << "nothing created by A";
}

}  // namespace
}  // namespace talvera::testing
