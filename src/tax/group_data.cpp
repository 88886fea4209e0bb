#include "tax/group_data.h"

#include "model/text_rows.h"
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
}  // namespace

bool F_SOCGRUPO(RunContext& ctx) {
  const std::vector<std::string> rows = LiveTextRows(Db(ctx), "GR");
  GroupData data = GroupData::Decode(rows);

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
  page.accept = [&data](RunContext& c) { SaveTextSection(Db(c), "GR", data.Encode(), kEstado); };
  return PageAccepted(RunEntryPage(ctx, page));
}

}  // namespace talvera
