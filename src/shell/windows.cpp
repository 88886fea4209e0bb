#include "shell/windows.h"

#include <string>

#include "platform/text_forms.h"
#include "shell/run_context.h"

namespace talvera {
namespace {

// Runs `draw` in another colour scheme and selects the previous one again.
template <typename Draw>
void InScheme(RunContext& ctx, Scheme scheme, Draw draw) {
  const Scheme previous = ctx.con.colour();
  ctx.con.SetColour(scheme);
  draw();
  ctx.con.SetColour(previous);
}

}  // namespace

bool F_CENTRA(RunContext& ctx, int row, int left, int right, std::string_view text) {
  const int start = (left + right - static_cast<int>(text.size())) / 2;  // truncates toward 0
  InScheme(ctx, Scheme::kTitle, [&] { ctx.con.Say(row, start, text); });
  return true;
}

bool F_ABRECUAD(RunContext& ctx, int top, int left, int bottom, int right, std::string_view title) {
  Console& con = ctx.con;
  con.A_VENTANA.push_back(con.screen().Save(top, left, bottom, right));
  con.A_MARCO.push_back(WindowRect{top, left, bottom, right});
  con.SetColour(Scheme::kNormal);
  con.Clear(top, left, bottom, right);
  con.SetColour(Scheme::kTitle);
  con.Box(top, left, top + 2, right, ctx.g.MMARCO + kShade);
  con.Box(bottom - 2, left, bottom, right, ctx.g.MMARCO);
  con.Box(top, left, bottom, right, ctx.g.MMARCO);
  F_CENTRA(ctx, top + 1, left + 1, right - 1, title);
  con.SetColour(Scheme::kNormal);
  return true;
}

bool F_CIERCUAD(RunContext& ctx) {
  Console& con = ctx.con;
  if (con.A_VENTANA.empty()) return true;
  con.screen().Restore(con.A_VENTANA.back());
  con.A_VENTANA.pop_back();
  con.A_MARCO.pop_back();
  return true;
}

void DrawMainFrames(RunContext& ctx) {
  ctx.con.Box(22, 0, 24, 79, ctx.g.MMARCO);
  ctx.con.Box(2, 0, 24, 79, ctx.g.MMARCO);
}

void DrawMenuFrames(RunContext& ctx) {
  Console& con = ctx.con;
  con.SetColour(Scheme::kTitle);
  con.Box(2, 0, 4, 79, ctx.g.MMARCO + kShade);
  DrawMainFrames(ctx);
  con.SetColour(Scheme::kNormal);
}

void DrawMenuBackground(RunContext& ctx) {
  Console& con = ctx.con;
  con.SetColour(Scheme::kNormal);
  con.ClearScreen();
  DrawMenuFrames(ctx);
  ctx.g.MPANTAMENU = con.screen().SaveAll();
}

void RestoreMenuBackground(RunContext& ctx) {
  if (ctx.g.MPANTAMENU.cells.empty()) return;
  ctx.con.screen().Restore(ctx.g.MPANTAMENU);
}

void ClearMessageLine(RunContext& ctx) { ctx.con.Clear(kMessageRow, 1, kMessageRow, 78); }

void ShowMessage(RunContext& ctx, std::string_view text) {
  // The line ends at column 78; the frame is on column 79.
  ctx.con.Say(kMessageRow, kMessageCol, text.substr(0, 78 - kMessageCol + 1));
}

Key WaitAnyKey(RunContext& ctx) { return ctx.con.Inkey(); }

Key MessageAndWait(RunContext& ctx, std::string_view text) {
  ClearMessageLine(ctx);
  ShowMessage(ctx, text);
  return WaitAnyKey(ctx);
}

void ShowCompanyLine(RunContext& ctx) {
  ctx.con.Say(1, 4, "Empresa    : ");
  ctx.con.Say(1, 17, Transform(ctx.g.MNUMERO, "999"));
  ctx.con.Say(1, 21, ctx.g.MNOMBRE);
}

}  // namespace talvera
