#include "shell/numeric_screen.h"

#include <cassert>
#include <set>
#include <utility>

#include "platform/text_forms.h"
#include "shell/failure.h"
#include "shell/get_engine.h"
#include "shell/page_text.h"
#include "shell/run_context.h"

namespace talvera {
namespace {

// The screen's arrays as the values of their section rows.
class Arrays : public ValueSource {
 public:
  explicit Arrays(const std::vector<ScreenArray>& arrays) : arrays_(arrays) {}

  // The element holding `v`, or null.
  double* Find(const SectionValue& v) const {
    for (const ScreenArray& a : arrays_) {
      if (a.row.code != v.code || a.row.row != v.row) continue;
      const int n = v.value - a.row.first + 1;
      if (n >= 1 && n <= a.values.size()) return &a.values[n];
    }
    return nullptr;
  }
  double Value(const SectionValue& v) const override {
    const double* p = Find(v);
    return p == nullptr ? 0.0 : *p;
  }
  // Every bound value, array by array.
  std::vector<double> All() const {
    std::vector<double> out;
    for (const ScreenArray& a : arrays_) {
      for (int n = 1; n <= a.values.size(); ++n) out.push_back(a.values[n]);
    }
    return out;
  }
  // The values that differ between two results of All().
  std::vector<SectionValue> Changed(const std::vector<double>& before,
                                    const std::vector<double>& after) const {
    std::vector<SectionValue> out;
    size_t i = 0;
    for (const ScreenArray& a : arrays_) {
      for (int n = 1; n <= a.values.size(); ++n, ++i) {
        if (before[i] != after[i]) out.push_back(ElementOf(a.row, n));
      }
    }
    return out;
  }

 private:
  const std::vector<ScreenArray>& arrays_;
};

void DrawCell(RunContext& ctx, const Arrays& arrays, const ShownCell& cell) {
  ctx.con.SetColour(cell.colour);
  ctx.con.Say(cell.row, cell.col, Transform(cell.figure.Evaluate(arrays), cell.mask));
}

// The text, the labels, the recalculation with code 0 and every cell; the
// normal colour afterwards.
void Show(RunContext& ctx, const NumericScreen& s, const Arrays& arrays) {
  if (!s.key.empty()) F_TITULO(ctx, s.key);
  ctx.con.SetColour(Scheme::kTitle);
  for (const ScreenLabel& label : s.labels) ctx.con.Say(label.row, label.col, label.text);
  if (s.recalculate) s.recalculate(0);
  for (const ShownCell& cell : s.cells) DrawCell(ctx, arrays, cell);
  ctx.con.SetColour(Scheme::kNormal);
}

bool ReadsAny(const Figure& f, const std::vector<SectionValue>& values) {
  for (const SectionValue& v : values) {
    if (f.Reads(v)) return true;
  }
  return false;
}

// Leaving field `left`: the recalculation with its code, then the cells and
// fields it changed (see the header).
bool FieldLeft(RunContext& ctx, const NumericScreen& s, const Arrays& arrays,
               const ScreenField& left) {
  const std::vector<double> before = arrays.All();
  const bool accepted = s.recalculate ? s.recalculate(left.code) : true;
  const std::vector<SectionValue> changed = arrays.Changed(before, arrays.All());
  for (const ShownCell& cell : s.cells) {
    const bool always = (cell.redraw_after >> left.group) & 1u;
    if (always || cell.figure.Reads(left.value) || ReadsAny(cell.figure, changed)) {
      DrawCell(ctx, arrays, cell);
    }
  }
  const Attr field_colour = ctx.con.colours(Scheme::kNormal).unselected;
  for (const ScreenField& f : s.fields) {
    if (f.value == left.value) continue;  // the form shows the field being left
    for (const SectionValue& v : changed) {
      if (f.value != v) continue;
      ctx.con.SayAttr(f.row, f.col, Transform(*arrays.Find(v), f.mask), field_colour);
    }
  }
  ctx.con.SetColour(Scheme::kNormal);
  return accepted;
}

}  // namespace

double CellValue(const NumericScreen& screen, const ShownCell& cell) {
  return cell.figure.Evaluate(Arrays(screen.arrays));
}

PageResult RunNumericScreen(RunContext& ctx, const NumericScreen& screen,
                            const std::function<void(RunContext&)>& accept) {
  const Arrays arrays(screen.arrays);
  std::set<int> forms;
  for (const ScreenField& f : screen.fields) {
    assert(arrays.Find(f.value) != nullptr && "a field's value must be bound");
    forms.insert(f.form);
  }
  EntryPage page;
  page.draw = [&](RunContext& c) { Show(c, screen, arrays); };
  for (int form : forms) {
    page.forms.push_back([&screen, &arrays, form](RunContext& c) {
      for (const ScreenField& f : screen.fields) {
        if (f.form != form) continue;
        Condition when;
        if (f.when != 0 && screen.when) {
          when = [&screen, code = f.when](RunContext&) { return screen.when(code); };
        }
        Condition valid;
        if (f.validated) {
          valid = [&screen, &arrays, &f](RunContext& cc) {
            return FieldLeft(cc, screen, arrays, f);
          };
        }
        F_GET(c, f.row, f.col, *arrays.Find(f.value), f.mask, std::move(when), std::move(valid));
      }
    });
  }
  page.accept = accept;
  page.amount_page = true;
  page.edit_at_once = screen.edit_at_once;
  return RunEntryPage(ctx, page);
}

bool RunAndSaveNumericScreen(RunContext& ctx, const NumericScreen& screen,
                             const std::function<void()>& save) {
  for (;;) {
    if (!PageAccepted(RunNumericScreen(ctx, screen, {}))) return false;
    if (SaveAsUnit(ctx, save)) return true;
  }
}

}  // namespace talvera
