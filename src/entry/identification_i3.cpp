#include "entry/identification_i3.h"

#include "shell/db.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/deleted_rows.h"
#include "store/sections.h"

namespace talvera {
namespace {

// The default of a declaration without a formulation date of this year.
constexpr char kDefaultHojas[] = "8   ";

}  // namespace

I3Data DecodeI3(const std::vector<std::string>& rows, bool present) {
  I3Data d = present ? I3Data::Decode(rows) : I3Data();
  const char regime = d.Flag(i3::kRegime);
  if (regime < '0' || regime > '9') d.AREGIM(i3::kRegime) = "0";
  if (!present || d.M_FECHAFIR == Date::FromYmd(2016, 3, 30)) {
    d.M_HOJASREG = kDefaultHojas;
    d.M_FECHAFIR = Date::FromYmd(2017, 3, 30);
  }
  return d;
}

I3Data LoadI3(RunContext& ctx) {
  DeletedRowsScope visible(ctx.db, true);
  std::vector<std::string> texts;
  bool present = false;
  for (const TextRow& row : ReadTextSection(Db(ctx), "I3")) {
    texts.push_back(row.deleted ? std::string() : row.text);
    present = present || !row.deleted;
  }
  return DecodeI3(texts, present);
}

void SaveI3(RunContext& ctx, const I3Data& data) {
  DeletedRowsScope visible(ctx.db, true);
  SaveAsUnit(ctx, [&] { SaveTextSection(Db(ctx), "I3", data.Encode(), kAllStateFields); });
}

}  // namespace talvera
