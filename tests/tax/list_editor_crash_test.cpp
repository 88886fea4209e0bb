// A list saved through the list editor and killed (SIGKILL) at any moment,
// its writes slowed as on a busy shared drive: afterwards the list is
// entirely as one save left it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbf_table.h"
#include "shell/list_editor.h"
#include "shell/run_context.h"
#include "support/company_rows.h"
#include "support/installation.h"
#include "support/slow_writes.h"

namespace talvera::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kCompany = 7;
constexpr int kEntries = 3;

std::string Activity(char letter) {
  std::string text = std::string("ACTIVIDAD ") + letter;
  text.resize(50, ' ');
  return text + "6521";
}

bool JournalPresent(const Installation& inst) {
  for (const fs::directory_entry& e : fs::directory_iterator(inst.install_dir())) {
    if (e.path().extension() == ".JNL") return true;
  }
  return false;
}

// The texts (without trailing blanks) of the company's "I2" rows that are
// not deleted, record order.
std::vector<std::string> Activities(const Installation& inst) {
  std::vector<std::string> texts;
  DbfTable t;
  EXPECT_TRUE(t.Open(inst.File("SOCCARAC.DBF"), DbfOpenMode::kReadOnly).ok());
  for (uint32_t r = 1; r <= t.RecCount(); ++r) {
    EXPECT_TRUE(t.GoTo(r).ok());
    if (t.Number("EMPRESA") != kCompany || t.Text("APARTADO") != "I2" || t.Deleted()) continue;
    std::string text(t.Text("TEXTO"));
    texts.push_back(text.erase(text.find_last_not_of(' ') + 1));
  }
  return texts;
}

// Edits the list of activities `saves` times (for ever with 0): each save
// renames every entry, "ACTIVIDAD A" and "ACTIVIDAD B" in turn (`first`
// odd starts with B).
int EditActivities(const Installation& inst, int first, int saves) {
  Workstation ws(inst);
  RunContext& ctx = ws.ctx();
  ctx.g.MNUMERO = kCompany;
  ctx.db.dbf.deleted_visible = true;  // as the callers of the editor do
  for (int n = first; saves == 0 || n < first + saves; ++n) {
    std::string keys = "+";
    for (int e = 0; e < kEntries; ++e) keys += std::string("ACTIVIDAD ") + "AB"[n % 2] + "{Enter}{Enter}";
    keys += "-{Enter}";
    bool saved = false;
    ws.Run(keys, [&saved](RunContext& c) { saved = F_ENTRA(c, "I2", "I ", false); });
    if (!saved) return 1;
  }
  return 0;
}

TEST(ListEditorCrashTest, AListSaveKilledAtAnyMomentLeavesTheListOfOneSave) {
  if (!CanSlowWrites()) GTEST_SKIP() << "strace is needed to slow the writes";
  Installation inst;
  AddCompanies(inst, {{kCompany, "SIETE S.L."}});
  {
    Workstation ws(inst);
    for (int e = 0; e < kEntries; ++e) AddCaracRow(ws.ctx(), kCompany, "I2", Activity('A'));
  }
  // One save through the screen, unslowed: the keys rename the entries.
  ASSERT_EQ(EditActivities(inst, 1, 1), 0);
  ASSERT_EQ(Activities(inst), std::vector<std::string>(kEntries, Activity('B')));

  std::mt19937 random(20170315);
  int inside = 0;
  for (int round = 0; round < 12 || (inside < 6 && round < 200); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      SlowedChild child([&inst, round] { return EditActivities(inst, round, 0); }, 20000);
      std::this_thread::sleep_for(std::chrono::milliseconds(100 + random() % 700));
      ASSERT_TRUE(child.Kill()) << "the child kept saving until killed";
    }
    if (JournalPresent(inst)) ++inside;
    { Workstation next(inst); }  // the next start rolls a dead save forward
    const std::vector<std::string> list = Activities(inst);
    ASSERT_EQ(list.size(), static_cast<size_t>(kEntries));
    for (const std::string& entry : list) EXPECT_EQ(entry, list.front()) << "one save's entries";
    ASSERT_FALSE(HasFailure());
  }
  EXPECT_GE(inside, 6) << "kills landed inside a commit";
}

}  // namespace
}  // namespace talvera::testing
