#include "shell/key_handlers.h"

#include <string>

#include "shell/get_engine.h"
#include "shell/run_context.h"

namespace talvera {
void F_SETMENU(RunContext& ctx) {
  const Key key = ctx.con.last_key();
  if (key == kPgDn || key == kPgUp) {
    SoundWarning(ctx);
    return;
  }
  GetField* field = ActiveField(ctx);
  if (field == nullptr || (key != '+' && key != '-' && key != '.')) return;
  FieldRef& var = field->var();
  if (var.numeric()) {
    var.set_number(key == '+' ? 999 : key == '-' ? -1 : 0);
  } else {
    var.set_text(std::string(1, static_cast<char>(key)));
  }
  EndForm(ctx);
}

void F_SETVALID(RunContext& ctx) {
  ctx.g.M_ULTIMA_T = ctx.con.last_key();
  EndForm(ctx);
}

void F_SETKEY(RunContext& ctx) {
  ctx.g.M_ULTIMA_T = ctx.con.last_key();
  ctx.con.ClearTypeahead();
}

void F_ESCAPE(RunContext& ctx) {
  ctx.g.MPASA = "+";
  EndForm(ctx);
  for (Key key : {Key{'+'}, Key{'-'}, Key{'.'}, kPgDn, kPgUp, kHome, kEnd, kIns, kDel, kUp, kDown,
                  kRight, kLeft, kEsc}) {
    ctx.con.Unbind(key);
  }
  ctx.g.MOPCION = "-";
}

SavedBindings::SavedBindings(const Console& con, std::span<const Key> keys) {
  for (Key key : keys) {
    const KeyHandler* bound = con.Binding(key);
    saved_.emplace_back(key, bound != nullptr ? *bound : KeyHandler{});
  }
}

void SavedBindings::Restore(Console& con) const {
  for (const auto& [key, handler] : saved_) con.Bind(key, handler);
}

}  // namespace talvera
