#include "tax/group_data.h"

#include "model/amounts.h"
#include "model/text_values.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "shell/db.h"
#include "shell/entry_protocol.h"
#include "shell/get_engine.h"
#include "shell/page_text.h"
#include "shell/run_context.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr std::string_view kAmountMask = "999,999,999.99";
constexpr std::string_view kIdMask = "!!!!!!!!!";
constexpr size_t kIdWidth = 9;
constexpr int kIdsPerRow = 7;
constexpr int kAmountWidth = 13;

std::string Part(const std::string& row, size_t first, size_t width) {
  if (row.size() < first) return std::string(width, ' ');
  return PadRight(std::string_view(row).substr(first - 1, width), width);
}

}  // namespace

GroupData DecodeGroup(const std::vector<std::string>& rows) {
  GroupData d;
  for (int r = 0; r < 2; ++r) {
    const std::string row = r < static_cast<int>(rows.size()) ? rows[r] : std::string();
    for (int i = 0; i < kIdsPerRow; ++i) {
      d.ids[r * kIdsPerRow + i] = Part(row, 1 + kIdWidth * i, kIdWidth);
    }
    const double amount = Money(NumberInText(Part(row, 67, kAmountWidth)));
    if (r == 0) {
      d.first_amount = amount;
    } else {
      d.second_amount = amount;
      d.number = NumberInText(Part(row, 64, 3));
    }
  }
  return d;
}

std::vector<std::string> EncodeGroup(const GroupData& d) {
  std::string rows[2];
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < kIdsPerRow; ++i) rows[r] += PadRight(d.ids[r * kIdsPerRow + i], kIdWidth);
  }
  rows[0] += "   " + Str(d.first_amount, kAmountWidth, 2);
  rows[1] += Str(d.number, 3) + Str(d.second_amount, kAmountWidth, 2);
  return {rows[0], rows[1]};
}

bool F_SOCGRUPO(RunContext& ctx) {
  std::vector<std::string> rows;
  for (const TextRow& r : ReadTextSection(Db(ctx), "GR")) {
    if (!r.deleted) rows.push_back(r.text);
  }
  GroupData data = DecodeGroup(rows);

  EntryPage page;
  page.draw = [](RunContext& c) { F_TITULO(c, "GR"); };
  page.forms = {
      [&data](RunContext& c) { F_GET(c, 6, 64, data.first_amount, kAmountMask); },
      [&data](RunContext& c) {
        for (int i = 0; i < 5; ++i) F_GET(c, 8 + i, 47, data.ids[i], kIdMask);
      },
      [&data](RunContext& c) {
        for (int i = 5; i < 9; ++i) F_GET(c, 3 + i, 64, data.ids[i], kIdMask);
      },
      [&data](RunContext& c) {
        F_GET(c, 15, 64, data.second_amount, kAmountMask);
        F_GET(c, 16, 60, data.number, "999");
      },
      [&data](RunContext& c) {
        for (int i = 9; i < 14; ++i) F_GET(c, 8 + i, 47, data.ids[i], kIdMask);
      },
  };
  page.amount_forms = {0, 3};
  page.accept = [&data](RunContext& c) { SaveTextSection(Db(c), "GR", EncodeGroup(data), kEstado); };
  return PageAccepted(RunEntryPage(ctx, page));
}

}  // namespace talvera
