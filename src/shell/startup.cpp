#include "shell/startup.h"

#include <array>
#include <ctime>

#include "platform/cp850_literal.h"
#include "platform/file_system.h"
#include "platform/fixed_text.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/title_screen.h"
#include "shell/windows.h"
#include "store/settings_file.h"
#include "store/store.h"

namespace talvera {
namespace {

constexpr std::string_view kProcessing = "PROCESANDO . . .";
constexpr std::string_view kPressAnyKey = "Pulse cualquier tecla para continuar . . .";
// The dealer line on the title screen, and the width given to an empty one
// (the maker's box above it is 38 columns wide).
constexpr int kDealerRow = 21, kDealerCol = 21;
constexpr size_t kDealerWidth = 38;

// Step 1: the console and input behaviour of the whole run.
void FixConsole(RunContext& ctx) {
  ctx.db.dbf.deleted_visible = false;  // deleted rows are invisible
  RestoreConfirm(ctx);
  ctx.con.SetColour(Scheme::kNormal);
  ctx.con.ClearScreen();
}

// Step 3, first start: the previous year's settings carried over, or the
// template moved into place.  With neither the run goes on with the values
// it has.
void CreateSettingsFile(RunContext& ctx) {
  std::string previous;
  if (DosFileExists(ctx, kPreviousSettingsFile, &previous)) {
    ReadSettingsFile(ctx, previous);
    ctx.mem.MMEMDIRANT = kPreviousYearDir;
    SaveSettingsFile(ctx);
    return;
  }
  std::string templ;
  if (DosFileExists(ctx, kSettingsTemplateFile, &templ)) {
    const std::string target = SettingsFilePath(ctx);
    MustOrGiveUp(ctx, [&] { return RenameFile(templ, target); });
  }
}

// Step 7: colour only where the console can show it; the normal scheme.
void ApplyColour(RunContext& ctx) {
  if (!ctx.con.display().HasColour()) ctx.mem.MMEMCOLOR = "-";
  ApplyConsoleSettings(ctx);
}

// Step 8: the title screen with "PROCESANDO . . ." while the tables open.
void ShowTitle(RunContext& ctx) {
  ctx.g.MOPCION = " ";
  ctx.con.A_VENTANA.clear();
  ctx.con.A_MARCO.clear();
  ctx.g.MMARCO = "╔═╗║╝═╚║"_cp850;
  ctx.g.MBORRAR = std::string(9, ' ');
  TITULSOC(ctx);
  ClearMessageLine(ctx);
  ShowMessage(ctx, kProcessing);
  ctx.con.display().Present(ctx.con.screen());  // opening may take a while
}

// The dealer line edited in place at row 21, column 21, then saved with the
// other settings and shown again as the title screen shows it.
void EditDealerLine(RunContext& ctx) {
  std::string& line = ctx.mem.MMEMDISTRI;
  if (line.empty()) line = std::string(kDealerWidth, ' ');
  const int right = kDealerCol + static_cast<int>(line.size()) - 1;
  const ScreenRegion under = ctx.con.screen().Save(kDealerRow, kDealerCol, kDealerRow, right);
  F_GET(ctx, kDealerRow, kDealerCol, FieldRef(line, "MMEMDISTRI"));
  READ(ctx);
  SaveSettingsFile(ctx);
  ctx.con.screen().Restore(under);
  if (!IsBlank(line)) {
    ctx.con.SayAttr(kDealerRow, kDealerCol, line, ctx.con.colours().enhanced);
  }
}

// Step 11: the warning and the first key; Ins edits the dealer line.
void FirstKey(RunContext& ctx) {
  SoundWarning(ctx);
  ClearMessageLine(ctx);
  ShowMessage(ctx, kPressAnyKey);
  ctx.con.SetCursorShape(ctx.g.MCURSOR);
  if (WaitAnyKey(ctx) == kIns) EditDealerLine(ctx);
}

}  // namespace

std::string NormalisedDirAnt(std::string_view value) {
  static constexpr std::array<std::string_view, 11> kOld = {"TALV10", "TALV09", "TALV08", "TALV07",
                                                            "TALV06", "TALV05", "TALV04", "TALV03",
                                                            "TALV02", "TALV01", "TALV00"};
  for (std::string_view old : kOld) {
    if (value.substr(0, old.size()) == old) return kPreviousYearDir;
  }
  return std::string(value);
}

void ForceSettings(Settings& mem) {
  // Forced in memory only: the file keeps what it says until the next save.
  mem.MMEMLIMI2 = "+";
  mem.MMEMEUROS = "+";
  mem.MMEMVALEN = "-";
}

void StartUpSettings(RunContext& ctx) {
  if (!DosFileExists(ctx, kSettingsFileName, nullptr)) CreateSettingsFile(ctx);
  ReadSettingsFile(ctx, SettingsFilePath(ctx));
  ForceSettings(ctx.mem);
  ctx.mem.MMEMDIRANT = NormalisedDirAnt(ctx.mem.MMEMDIRANT);
}

void CreateRunGlobals(RunContext& ctx, Date today) {
  Globals& g = ctx.g;
  g.MFECHA = today;
  g.MLONG = ctx.mem.MMEMPAGINA;
  const double cursor = ctx.mem.MMEMCURSOR;
  g.MCURSOR = cursor >= 1 && cursor <= 4 ? static_cast<int>(cursor) : 1;
  g.MSOCPERINI = Date::FromYmd(2016, 1, 1);
  g.MSOCPERFIN = Date::FromYmd(2016, 12, 31);
  g.MPERINI = g.MSOCPERINI;
  g.MPERFIN = g.MSOCPERFIN;
  g.MNUMERO = 0;
  g.MOPCION = " ";
  g.MMENSAJE.clear();
  ctx.con.A_VENTANA.clear();
  ctx.con.A_MARCO.clear();
  ctx.decl = Declaration{};
}

Date Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void StartUp(RunContext& ctx) {
  FixConsole(ctx);
  ctx.mem = Settings{};  // step 2: the defaults
  StartUpSettings(ctx);
  RestoreConfirm(ctx);  // step 6
  ApplyColour(ctx);
  ShowTitle(ctx);
  OpenTables(Db(ctx), ctx.paths.install_dir);  // step 9
  CreateRunGlobals(ctx, Today());
  FirstKey(ctx);
  DrawMenuBackground(ctx);
}

}  // namespace talvera
