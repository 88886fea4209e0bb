#include "shell/page_text.h"

#include <string>

#include "platform/fixed_text.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/texts_source.h"

namespace talvera {
namespace {

constexpr int kTitleRow = 3;
constexpr int kFirstBodyRow = 5;
constexpr int kLastBodyRow = 21;

void Skip(RunContext& ctx, int n) {
  Must(ctx, [&] { return ctx.db.TEXTO.Skip(n); });
}

}  // namespace

void F_TITULO(RunContext& ctx, std::string_view key) {
  DbfTable& texts = ctx.db.TEXTO;
  if (key == kTextNextBlockKey) {
    Skip(ctx, 1);
  } else {
    bool found = false;
    Must(ctx, [&] { return texts.Seek(key, &found); });
  }
  Console& con = ctx.con;
  con.SetColour(Scheme::kTitle);
  con.Say(kTitleRow, 1, std::string(78, kShade));
  F_CENTRA(ctx, kTitleRow, 1, 78, " " + std::string(Trim(texts.Text("TEXTO"))) + " ");
  con.SetColour(Scheme::kNormal);
  Skip(ctx, 2);
  for (int row = kFirstBodyRow; row <= kLastBodyRow; ++row) {
    if (row > kFirstBodyRow) Skip(ctx, 1);
    con.Say(row, 1, texts.Text("TEXTO"));
  }
}

void PositionAfterBlocks(RunContext& ctx, std::string_view key, int blocks) {
  bool found = false;
  Must(ctx, [&] { return ctx.db.TEXTO.Seek(key, &found); });
  Skip(ctx, kTextBlockRecords * blocks - 1);
}

std::vector<std::string> ReadTextRun(RunContext& ctx, std::string_view key) {
  DbfTable& texts = ctx.db.TEXTO;
  std::vector<std::string> lines;
  bool found = false;
  Must(ctx, [&] { return texts.Seek(key, &found); });
  while (found) {
    lines.emplace_back(texts.Text("TEXTO"));
    Skip(ctx, 1);
    found = !texts.Eof() && texts.Text("CLAVE") == key;
  }
  return lines;
}

}  // namespace talvera
