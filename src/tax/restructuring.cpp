#include "tax/restructuring.h"

#include "model/amounts.h"
#include "model/text_values.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"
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
constexpr int kIdWidth = 9;
constexpr int kNameWidth = 45;
constexpr int kAmountWidth = 12;
constexpr std::string_view kKindHelp = "[A] Fusión /[B] Escesión /[C] Canje de valores"_cp850;
constexpr int kKindNameWidth = 16;

std::string Part(const std::string& row, size_t first, size_t width) {
  if (row.size() < first) return std::string(width, ' ');
  return PadRight(std::string_view(row).substr(first - 1, width), width);
}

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

RestructuringData DecodeRestructuring(const std::vector<std::string>& rows) {
  RestructuringData d;
  const std::string row1 = rows.size() > 0 ? rows[0] : std::string();
  const std::string row2 = rows.size() > 1 ? rows[1] : std::string();
  d.kind = Part(row1, 1, 1);
  d.first_id = Part(row1, 2, kIdWidth);
  d.first_name = Part(row1, 11, kNameWidth);
  d.date = Ctod(Part(row1, 56, 8));
  d.first_amount = Money(NumberInText(Part(row1, 64, kAmountWidth)));
  d.second_id = Part(row2, 2, kIdWidth);
  d.second_name = Part(row2, 11, kNameWidth);
  d.second_amount = Money(NumberInText(Part(row2, 56, kAmountWidth)));
  d.third_amount = Money(NumberInText(Part(row2, 68, kAmountWidth)));
  return d;
}

std::vector<std::string> EncodeRestructuring(const RestructuringData& d) {
  const std::string kind = PadRight(d.kind, 1);
  std::string row1 = kind + PadRight(d.first_id, kIdWidth) + PadRight(d.first_name, kNameWidth) +
                     Dtoc(d.date) + Str(d.first_amount, kAmountWidth, 2);
  std::string row2 = kind + PadRight(d.second_id, kIdWidth) + PadRight(d.second_name, kNameWidth) +
                     Str(d.second_amount, kAmountWidth, 2) + Str(d.third_amount, kAmountWidth, 2);
  return {row1, row2};
}

bool F_SOCFUSIO(RunContext& ctx) {
  std::vector<std::string> rows;
  for (const TextRow& r : ReadTextSection(Db(ctx), "FU")) {
    if (!r.deleted) rows.push_back(r.text);
  }
  RestructuringData data = DecodeRestructuring(rows);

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
    SaveTextSection(Db(c), "FU", EncodeRestructuring(data), kEstado);
  };
  return PageAccepted(RunEntryPage(ctx, page));
}

}  // namespace talvera
