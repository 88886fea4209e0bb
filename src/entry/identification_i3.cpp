#include "entry/identification_i3.h"

#include <string_view>

#include "platform/dbf_value.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "store/datosini.h"
#include "store/deleted_rows.h"
#include "store/sections.h"

namespace talvera {
namespace {

// Row 1 positions (1-based) of what the layout carries besides the flags;
// the ones the loading of a declaration reads too are in store/datosini.h
// (kI3CoopRate, 2 characters, and kI3TransparencyType, 1 character).
constexpr int kFirstStaff = 15;          // APERSO 1-4
constexpr int kHojasReg = 39;            // 4 characters
constexpr int kSecondFlags = kI3Merger;  // AREGIM 15-23
constexpr int kPartNoAf = 58;            // 6 characters
constexpr int kPartProf = 64;            // 6 characters
constexpr int kFormulation = 70;         // 8 characters
constexpr int kFirstFlagsCount = 14;
constexpr int kRow1StaffCount = 4;

// The default of a declaration without a formulation date of this year.
constexpr char kDefaultHojas[] = "8   ";

// Characters first..first+width-1 (1-based) of a row, padded with blanks.
std::string Cut(std::string_view row, int first, int width) {
  return PadRight(Columns(row, first, width), width);
}

double NumberIn(std::string_view row, int first, int width) {
  double value = 0;
  (void)ParseNumber(Columns(row, first, width), &value);
  return value;
}

void DecodeRow1(std::string_view row, I3Data* d) {
  for (int n = 1; n <= kFirstFlagsCount; ++n) d->AREGIM(n) = Cut(row, n, 1);
  for (int n = 1; n <= kRow1StaffCount; ++n) {
    d->APERSO(n) = Cut(row, kFirstStaff + (n - 1) * kApersoWidth, kApersoWidth);
  }
  d->M_HOJASREG = Cut(row, kHojasReg, 4);
  d->M_TIPOCOOP = NumberIn(row, kI3CoopRate, 2);
  d->M_TIPOTRAN = Cut(row, kI3TransparencyType, 1);
  for (int n = kFirstFlagsCount + 1; n <= kAregimCount; ++n) {
    d->AREGIM(n) = Cut(row, kSecondFlags + n - kFirstFlagsCount - 1, 1);
  }
  d->M_PARTNOAF = NumberIn(row, kPartNoAf, 6);
  d->M_PARTPROF = NumberIn(row, kPartProf, 6);
  d->M_FECHAFIR = Ctod(Cut(row, kFormulation, 8));
}

void DecodeRow2(std::string_view row, I3Data* d) {
  for (int n = kRow1StaffCount + 1; n <= kApersoCount; ++n) {
    d->APERSO(n) = Cut(row, (n - kRow1StaffCount - 1) * kApersoWidth + 1, kApersoWidth);
  }
}

std::string EncodeRow1(const I3Data& d) {
  std::string row;
  for (int n = 1; n <= kFirstFlagsCount; ++n) row += PadRight(d.AREGIM(n), 1);
  for (int n = 1; n <= kRow1StaffCount; ++n) row += PadRight(d.APERSO(n), kApersoWidth);
  row += PadRight(d.M_HOJASREG, 4);
  row += Str(d.M_TIPOCOOP, 2);
  row += PadRight(d.M_TIPOTRAN, 1);
  for (int n = kFirstFlagsCount + 1; n <= kAregimCount; ++n) row += PadRight(d.AREGIM(n), 1);
  row += "   ";
  row += Str(d.M_PARTNOAF, 6, 2);
  row += Str(d.M_PARTPROF, 6, 2);
  row += Dtoc(d.M_FECHAFIR);
  return row;
}

std::string EncodeRow2(const I3Data& d) {
  std::string row;
  for (int n = kRow1StaffCount + 1; n <= kApersoCount; ++n) {
    row += PadRight(d.APERSO(n), kApersoWidth);
  }
  return row;
}

}  // namespace

I3Data::I3Data() {
  aregim.fill(" ");
  aperso.fill(std::string(kApersoWidth, ' '));
  anodat.fill(std::string(kAnodatWidth, ' '));
}

I3Data DecodeI3(const std::vector<std::string>& rows, bool present) {
  I3Data d;
  if (present) {
    if (rows.size() > 0) DecodeRow1(rows[0], &d);
    if (rows.size() > 1) DecodeRow2(rows[1], &d);
    for (int n = 1; n <= kAnodatCount; ++n) {
      const size_t k = static_cast<size_t>(n + 1);
      if (rows.size() > k) d.ANODAT(n) = Cut(rows[k], 1, kAnodatWidth);
    }
  }
  const char regime = d.Flag(1);
  if (regime < '0' || regime > '9') d.AREGIM(1) = "0";
  if (!present || d.M_FECHAFIR == Date::FromYmd(2016, 3, 30)) {
    d.M_HOJASREG = kDefaultHojas;
    d.M_FECHAFIR = Date::FromYmd(2017, 3, 30);
  }
  return d;
}

std::vector<std::string> EncodeI3(const I3Data& data) {
  std::vector<std::string> rows = {EncodeRow1(data), EncodeRow2(data)};
  for (const std::string& cause : data.anodat) {
    if (!IsBlank(cause)) rows.push_back(PadRight(cause, kAnodatWidth));
  }
  return rows;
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
  SaveTextSection(Db(ctx), "I3", EncodeI3(data), kAllStateFields);
}

void SetRegimeGlobals(RunContext& ctx, const I3Data& data) {
  Declaration& decl = ctx.decl;
  decl.M_REGTRIBU = std::string(1, data.Flag(1));
  decl.M_REGGRUPO = std::string(1, data.Flag(2));
  decl.M_REGCONJU = std::string(1, data.Flag(3));
  decl.M_REGFUSIO = data.Flag(15) == '+' ? "+" : " ";
  decl.M_REDUDIME = ReducedRateCode(data.Flag(4), data.Flag(7), data.Flag(16), data.Flag(22));
  decl.M_TIPOTRAN = PadRight(data.M_TIPOTRAN, 1);
  decl.M_TIPOCOOP = data.M_TIPOCOOP;
}

}  // namespace talvera
