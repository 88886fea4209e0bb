#include "tax/restructuring.h"

#include "model/text_rows.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "shell/db.h"
#include "shell/entry_protocol.h"
#include "shell/get_engine.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr std::string_view kAmountMask = "999,999,999.99";
constexpr std::string_view kIdMask = "!!!!!!!!!";
constexpr std::string_view kKindHelp = "[A] Fusión /[B] Escesión /[C] Canje de valores"_cp850;
constexpr int kKindNameWidth = 16;

void ShowKindName(RunContext& ctx, const std::string& kind) {
  ctx.con.SetColour(Scheme::kTitle);
  ctx.con.Say(6, 50, PadRight(RestructuringKindName(kind), kKindNameWidth));
  ctx.con.SetColour(Scheme::kNormal);
}

}  // namespace

std::string_view RestructuringKindName(std::string_view kind) {
  if (kind == "A") return "Fusión"_cp850;
  if (kind == "B") return "Escisión"_cp850;
  if (kind == "C") return "Canje de valores";
  return {};
}

bool F_SOCFUSIO(RunContext& ctx) {
  const std::vector<std::string> rows = LiveTextRows(Db(ctx), "FU");
  RestructuringData data = RestructuringData::Decode(rows);

  EntryPage page;
  page.draw = [&data](RunContext& c) {
    F_TITULO(c, "FU");
    ShowKindName(c, data.kind);
  };
  page.forms = {
      [&data](RunContext& c) {
        ShowMessage(c, kKindHelp);
        F_GET(c, 6, 48, data.kind, "!", {}, [&data](RunContext& cc) {
          if (RestructuringKindName(data.kind).empty()) return false;
          ShowKindName(cc, data.kind);
          return true;
        });
      },
      [&data](RunContext& c) {
        ClearMessageLine(c);
        F_GET(c, 9, 8, data.first_id, kIdMask);
        F_GET(c, 9, 26, data.first_name, "@!");
      },
      [&data](RunContext& c) {
        F_GET(c, 12, 8, data.second_id, kIdMask);
        F_GET(c, 12, 26, data.second_name, "@!");
      },
      [&data](RunContext& c) { F_GET(c, 14, 48, data.date); },
      [&data](RunContext& c) {
        F_GET(c, 16, 63, data.first_amount, kAmountMask);
        F_GET(c, 17, 63, data.second_amount, kAmountMask);
        F_GET(c, 18, 63, data.third_amount, kAmountMask);
      },
  };
  page.amount_forms = {4};
  page.accept = [&data](RunContext& c) {
    SaveTextSection(Db(c), "FU", data.Encode(), kEstado);
  };
  return PageAccepted(RunEntryPage(ctx, page));
}

}  // namespace talvera
