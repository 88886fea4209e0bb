#include "shell/run_context.h"

namespace talvera {

RunContext::RunContext(KeySource& keys, Display& display)
    : con(keys, display), printer(MakeSystemPrinterPort()) {
  ApplyConsoleSettings(*this);
  con.ClearScreen();
}

void ApplyConsoleSettings(RunContext& ctx) {
  RestoreConfirm(ctx);
  ctx.con.set_monochrome(ctx.mem.MMEMCOLOR != "+" || !ctx.con.display().HasColour());
  ctx.con.SetColour(Scheme::kNormal);
  ctx.con.SetCursorShape(ctx.g.MCURSOR);
}

void RestoreConfirm(RunContext& ctx) { ctx.con.set_confirm(ctx.mem.MMEMCONFIR == "+"); }

void SoundWarning(RunContext& ctx) { ctx.con.Write(ctx.mem.MMEMAVISO); }

}  // namespace talvera
