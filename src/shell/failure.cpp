// A plain form of the error window: the failure is written on the message
// line with the choices, and the answer is read there.  The window of the
// start-up and menus replaces this drawing; the choices stay the same.
#include "shell/failure.h"

#include <string>

#include "platform/file_system.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

enum class Choice { kRetry, kGiveUp };

// Shows `failure` and reads "+" (retry), "." (give up, when allowed) or "-"
// (end the program, which throws ProgramExit).
Choice Ask(RunContext& ctx, const Status& failure, bool can_give_up) {
  const std::string choices = can_give_up ? " [+] Reintentar / [.] Abandonar / [-] Terminar"
                                          : " [+] Reintentar / [-] Terminar";
  for (;;) {
    SoundWarning(ctx);
    ClearMessageLine(ctx);
    std::string text = "ERROR: " + std::string(BaseName(failure.context()));
    const size_t room = 75 - choices.size();  // the line holds 75 characters from column 4
    text.resize(room, ' ');
    ShowMessage(ctx, text + choices);
    const Key key = ctx.con.Inkey();
    if (key == '+') break;
    if (can_give_up && key == '.') {
      ClearMessageLine(ctx);
      return Choice::kGiveUp;
    }
    if (key == '-') throw ProgramExit{1};
  }
  ClearMessageLine(ctx);
  return Choice::kRetry;
}

}  // namespace

void Must(RunContext& ctx, const std::function<Status()>& op) {
  for (;;) {
    const Status s = op();
    if (s.ok()) return;
    (void)Ask(ctx, s, /*can_give_up=*/false);
  }
}

bool MustOrGiveUp(RunContext& ctx, const std::function<Status()>& op) {
  for (;;) {
    const Status s = op();
    if (s.ok()) return true;
    if (Ask(ctx, s, /*can_give_up=*/true) == Choice::kGiveUp) return false;
  }
}

}  // namespace talvera
