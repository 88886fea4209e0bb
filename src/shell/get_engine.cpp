#include "shell/get_engine.h"

#include <optional>
#include <string>
#include <utility>

#include "shell/run_context.h"

namespace talvera {
namespace {

// How the cursor leaves a field.
enum class Leave { kNext, kPrev, kPgDn, kPgUp, kEsc, kEnded };

// Keeps the console's stack of forms right, also when a test's key script
// runs out in the middle of a form.
class FormScope {
 public:
  FormScope(Console& con, FormState* form) : con_(con) { con_.forms().push_back(form); }
  ~FormScope() { con_.forms().pop_back(); }
  FormScope(const FormScope&) = delete;
  FormScope& operator=(const FormScope&) = delete;

 private:
  Console& con_;
};

bool Holds(RunContext& ctx, const Condition& condition) { return !condition || condition(ctx); }

// The next field from `from` in direction `step` whose pre-condition holds,
// or -1.  A pre-condition that ends the form stops the search.  While a
// pre-condition runs, its field is the active one.
int FindEnterable(RunContext& ctx, FormState& form, int from, int step) {
  for (int i = from; i >= 0 && i < static_cast<int>(form.fields.size()); i += step) {
    form.current = i;
    const bool enter = Holds(ctx, form.fields[i].when());
    if (form.end_requested) return -1;
    if (enter) return i;
  }
  return -1;
}

class FieldEditor {
 public:
  FieldEditor(RunContext& ctx, FormState& form, GetField& field, bool first,
              const ReadOptions& options)
      : ctx_(ctx), form_(form), field_(field), first_(first), options_(options) {}

  Leave Run() {
    for (;;) {
      field_.Draw(ctx_.con.screen(), true);
      const Key key = ctx_.con.Inkey();
      if (const KeyHandler* bound = ctx_.con.Binding(key)) {
        if (RunHandler(*bound)) return Leave::kEnded;
        continue;
      }
      if (auto leave = OnKey(key)) return *leave;
    }
  }

 private:
  // Runs a bound handler; true when it ended the form.
  bool RunHandler(KeyHandler handler) {  // a copy: the handler may unbind itself
    bool reload = false;
    if (field_.changed() && field_.BufferValid()) {
      reload = true;
      if (field_.Assign()) Modified();
    }
    const FieldValue before = Snapshot(field_.var());
    handler(ctx_);
    if (!(Snapshot(field_.var()) == before)) {
      Modified();
      reload = true;
    }
    if (form_.end_requested) return true;
    if (reload) field_.Reload();
    return false;
  }

  // The meaning of a key that has no handler; nothing when the cursor stays.
  std::optional<Leave> OnKey(Key key) {
    switch (key) {
      case kEnter:
      case kDown:
        return TryLeave(Leave::kNext);
      case kUp:
        if (first_) return std::nullopt;
        if (!field_.changed() && !modified_) return Leave::kPrev;
        return TryLeave(Leave::kPrev);
      case kPgDn:
        return TryLeave(Leave::kPgDn);
      case kPgUp:
        return TryLeave(Leave::kPgUp);
      case kEsc:
        if (options_.esc_ends_form) return Leave::kEsc;
        return std::nullopt;
      case kIns:
        ctx_.con.set_insert_mode(!ctx_.con.insert_mode());
        return std::nullopt;
      default:
        break;
    }
    if (IsCharKey(key)) return OnChar(static_cast<uint8_t>(key));
    field_.Edit(key);
    return std::nullopt;
  }

  std::optional<Leave> OnChar(uint8_t ch) {
    switch (field_.Type(ch, ctx_.con.insert_mode())) {
      case GetField::TypeResult::kRefused:
        SoundWarning(ctx_);
        if (options_.on_refused_key) options_.on_refused_key(ctx_);
        return std::nullopt;
      case GetField::TypeResult::kTypedOut:
        if (!ctx_.con.confirm()) return TryLeave(Leave::kNext);
        return std::nullopt;
      case GetField::TypeResult::kTyped:
        return std::nullopt;
    }
    return std::nullopt;
  }

  // Stores the buffer and validates; the cursor stays unless both succeed.
  // A buffer the variable cannot take (an impossible or incomplete date)
  // is refused like a value its rule refuses: the warning, and the cursor
  // back at the start of the field to type it again.
  std::optional<Leave> TryLeave(Leave leave) {
    if (!field_.BufferValid()) {
      SoundWarning(ctx_);
      field_.Edit(kHome);
      return std::nullopt;
    }
    if (field_.Assign()) Modified();
    const bool valid = Holds(ctx_, field_.valid());
    if (form_.end_requested) return Leave::kEnded;
    if (!valid) {
      field_.Load();
      return std::nullopt;
    }
    return leave;
  }

  void Modified() {
    modified_ = true;
    form_.updated = true;
  }

  RunContext& ctx_;
  FormState& form_;
  GetField& field_;
  const bool first_;  // no field before this one
  const ReadOptions& options_;
  bool modified_ = false;  // the variable changed during this visit
};

ReadExit RunForm(RunContext& ctx, FormState& form, const ReadOptions& options) {
  int pos = FindEnterable(ctx, form, 0, +1);
  if (form.end_requested) return ReadExit::kEnded;
  if (pos < 0) return ReadExit::kNoField;
  for (;;) {
    form.current = pos;
    GetField& field = form.fields[pos];
    field.Load();
    const Leave leave = FieldEditor(ctx, form, field, pos == 0, options).Run();
    field.Draw(ctx.con.screen(), false);
    switch (leave) {
      case Leave::kNext:
        pos = FindEnterable(ctx, form, pos + 1, +1);
        if (form.end_requested) return ReadExit::kEnded;
        if (pos < 0) return ReadExit::kLastField;
        break;
      case Leave::kPrev:
        if (int prev = FindEnterable(ctx, form, pos - 1, -1); prev >= 0) pos = prev;
        if (form.end_requested) return ReadExit::kEnded;
        break;  // no field before: the cursor stays
      case Leave::kPgDn:
        return ReadExit::kPgDn;
      case Leave::kPgUp:
        return ReadExit::kPgUp;
      case Leave::kEsc:
        return ReadExit::kEsc;
      case Leave::kEnded:
        return ReadExit::kEnded;
    }
  }
}

}  // namespace

void F_GET(RunContext& ctx, int row, int col, FieldRef var, std::string_view mask, Condition when,
           Condition valid) {
  const ColourSpec& colours = ctx.con.colours();
  GetField field(row, col, std::move(var), std::string(mask), std::move(when), std::move(valid),
                 colours.unselected, colours.enhanced);
  field.Draw(ctx.con.screen(), false);
  ctx.con.pending_fields().push_back(std::move(field));
}

ReadExit READ(RunContext& ctx, const ReadOptions& options) {
  FormState form;
  form.fields = std::move(ctx.con.pending_fields());
  ctx.con.pending_fields().clear();
  ReadExit exit;
  {
    FormScope scope(ctx.con, &form);
    exit = RunForm(ctx, form, options);
  }
  ctx.con.set_last_form_updated(form.updated);
  return exit;
}

void CLEAR_GETS(RunContext& ctx) { ctx.con.pending_fields().clear(); }

GetField* ActiveField(RunContext& ctx) {
  auto& forms = ctx.con.forms();
  if (forms.empty()) return nullptr;
  FormState* form = forms.back();
  if (form->current < 0) return nullptr;
  return &form->fields[form->current];
}

void EndForm(RunContext& ctx) {
  if (!ctx.con.forms().empty()) ctx.con.forms().back()->end_requested = true;
}

bool ActiveFieldValid(RunContext& ctx) {
  GetField* field = ActiveField(ctx);
  return field == nullptr || Holds(ctx, field->valid());
}

bool Updated(const RunContext& ctx) { return ctx.con.last_form_updated(); }

}  // namespace talvera
