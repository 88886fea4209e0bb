#include "accounts/accounts_pages.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accounts/accounts_data.h"
#include "model/accounts_keys.h"
#include "model/text_rows.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"
#include "shell/code_tables.h"
#include "shell/failure.h"
#include "shell/print_session.h"
#include "shell/run_context.h"

namespace talvera {
namespace {

constexpr int kBodyTop = 3, kBodyBottom = 21;
// Columns of the two years: lines, sub-lines, memoria tables.
constexpr int kLine1 = 52, kLine2 = 65, kSub1 = 49, kSub2 = 62, kMemo1 = 49, kMemo2 = 65;

template <size_t N>
Lines LinesOf(const Amounts<N>& a) {
  return Lines(a.data(), N);
}

// `n` text rows, one per line.
void TextRows(PrintSession& ps, int n) {
  for (int i = 0; i < n; ++i) F_VISSO(ps, 1, 1, 0);
}

// A text row with the values of both years.
void Row(PrintSession& ps, int skip, int col1, const LineValue& v1, int col2, const LineValue& v2) {
  F_VISSO(ps, skip, 1, col1, v1);
  F_VISSO(ps, 0, 0, col2, v2);
}

// The pause between screenfuls; on the screen the body is cleared and the
// page goes on at `line`.  False when the user ended the page.
bool Pause(PrintSession& ps, int line = 2) {
  if (F_CORTAR(ps)) return false;
  if (!ps.printing()) {
    ps.ctx().con.Clear(kBodyTop, 1, kBodyBottom, 78);
    ps.MLIN = line;
  }
  return true;
}

// The first line of a page part that starts after clearing the body on the
// screen, or three lines down when printing.
void FirstRowAfterClearing(PrintSession& ps) {
  if (ps.printing()) {
    F_VISSO(ps, 1, 3, 0);
  } else {
    ps.ctx().con.Clear(kBodyTop, 1, kBodyBottom, 78);
    F_VISSO(ps, 1, 1, 0);
  }
}

// Positions TEXTO `records` records after the first record of `key` (0: on it).
void PositionAfterKey(PrintSession& ps, std::string_view key, int records) {
  PositionBeforeBlock(ps, key);
  SkipTexts(ps, 1 + records);
}

// ---- Balance sheet and profit and loss ----------------------------------------

bool VisitKeys(PrintSession& ps, const std::vector<AccountsKey>& keys, Lines year1_a, Lines year1_b,
               Lines year2_a, Lines year2_b, const std::set<int>& sub_lines,
               const std::function<int(int)>& skip_before,
               const std::function<bool(int)>& after) {
  for (const AccountsKey& key : keys) {
    const bool first_side = key.side != AccountsSide::kEquityAndLiabilities;
    const Lines l1 = first_side ? year1_a : year1_b;
    const Lines l2 = first_side ? year2_a : year2_b;
    const bool sub = sub_lines.count(key.code) > 0;
    const int skip = skip_before(key.code);
    if (key.code == 21360) {  // shown as its two lines
      Row(ps, skip, kLine1, Round(l1[4], 2), kLine2, Round(l2[4], 2));
      Row(ps, 1, kLine1, Round(l1[5], 2), kLine2, Round(l2[5], 2));
    } else {
      Row(ps, skip, sub ? kSub1 : kLine1, KeyValue(key, l1), sub ? kSub2 : kLine2,
          KeyValue(key, l2));
    }
    if (!after(key.code)) return false;
  }
  return true;
}

}  // namespace

bool VISCU1(PrintSession& ps) {
  const Declaration& d = ps.ctx().decl;
  PositionBeforeBlock(ps, "b ");
  TextRows(ps, 2);
  F_VISSO(ps, 1, 1, 67, "EJERCI.2015");
  const std::set<int> sub = {12380, 12381, 12382, 12370, 12390, 21110, 21120, 31220, 31230,
                             31290, 32320, 32330, 32390, 32580, 32581, 32582, 32590};
  const std::set<int> after_details = {11200, 11500, 11600, 12500, 12600};
  auto skip = [&](int code) { return after_details.count(code) ? 3 : 1; };
  auto after = [&](int code) {
    switch (code) {
      case 11700:
        TextRows(ps, 1);
        return Pause(ps);
      case 10000:
        TextRows(ps, 1);
        if (!Pause(ps)) return false;
        F_VISSO(ps, 1, 1, 67, "EJERCI.2015");
        return true;
      case 23000:
      case 31700:
      case 30000:
        return Pause(ps);
      default:
        return true;
    }
  };
  return VisitKeys(ps, BalanceKeys(), LinesOf(d.A_ACTI1), LinesOf(d.A_PASI1), LinesOf(d.A_ACTI2),
                   LinesOf(d.A_PASI2), sub, skip, after);
}

bool VISCU2(PrintSession& ps) {
  const Declaration& d = ps.ctx().decl;
  PositionBeforeBlock(ps, "pe");
  TextRows(ps, 2);
  F_VISSO(ps, 1, 1, 67, "EJERCI.2015");
  TextRows(ps, 1);
  const std::set<int> sub = {41430, 41490, 42110, 42120, 42130};
  const std::map<int, int> details = {{40400, 8}, {40500, 4}, {40600, 7}, {41100, 6},
                                      {41400, 7}, {41500, 3}, {41800, 10}};
  int pending = 0;  // detail rows of the previous key passed over
  auto skip = [&](int) {
    const int s = 1 + pending;
    pending = 0;
    return s;
  };
  auto after = [&](int code) {
    const auto it = details.find(code);
    if (it != details.end()) pending = it->second;
    if (code == 49100) return Pause(ps);
    if (code == 49500) {
      TextRows(ps, 1);
      return Pause(ps);
    }
    return true;
  };
  return VisitKeys(ps, ResultKeys(), LinesOf(d.A_RESU1), {}, LinesOf(d.A_RESU2), {}, sub, skip,
                   after);
}

namespace {

// ---- The memoria ------------------------------------------------------------------

// The values of a memoria table, loaded once per table.
struct MemoriaTable {
  MemoriaValues y1, y2;
  double Sum1(int from, int to) const { return SumOfLines(LinesOf(y1), from, to); }
  double Sum2(int from, int to) const { return SumOfLines(LinesOf(y2), from, to); }
};

MemoriaTable LoadTable(PrintSession& ps, std::string_view code) {
  MemoriaTable t;
  LoadMemoria(ps.ctx(), code, t.y1, t.y2);
  return t;
}

void Index(PrintSession& ps, const MemoriaTable& t, int n) {
  Row(ps, 1, kMemo1, Round(t.y1[n], 2), kMemo2, Round(t.y2[n], 2));
}
void Indexes(PrintSession& ps, const MemoriaTable& t, int from, int to) {
  for (int n = from; n <= to; ++n) Index(ps, t, n);
}
void Sum(PrintSession& ps, const MemoriaTable& t, int from, int to) {
  Row(ps, 1, kMemo1, t.Sum1(from, to), kMemo2, t.Sum2(from, to));
}

// `sizes` blocks of text rows of the memoria, each followed by a pause.
bool TextBlocks(PrintSession& ps, std::initializer_list<int> sizes) {
  for (int n : sizes) {
    TextRows(ps, n);
    if (!Pause(ps)) return false;
  }
  return true;
}

// Runs a table over its own run and comes back to the memoria's row.
bool Table(PrintSession& ps, bool (*table)(PrintSession&)) {
  RunContext& ctx = ps.ctx();
  const uint32_t at = ctx.db.TEXTO.RecNo();
  const bool went_on = table(ps);
  Must(ctx, [&] { return ctx.db.TEXTO.GoTo(at); });
  if (!ps.printing()) ps.MLIN = 2;
  return went_on;
}

double ShownPositive(double v) { return v > 0 ? Round(v, 2) : 0; }

double PositiveSum(Lines dist, int from, int to) {
  double s = 0;
  for (int n = from; n <= to; ++n) s += ShownPositive(dist[static_cast<size_t>(n - 1)]);
  return Round(s, 2);
}

// "VALENCIA (46001) CL MAYOR 12"
std::string MunicipalityLine(const CompanyRecord& r) {
  return std::string(Trim(r.MUNIC)) + " (" + r.CODIGPOS + ") " + r.CODIGVIA + " " +
         std::string(Trim(r.NOMBRVIA)) + " " + r.NUMERVIA;
}

std::string Activity(RunContext& ctx) {
  const std::vector<std::string> rows = SectionTexts(ctx, "I2");
  return rows.empty() ? std::string() : ActivityRow::Decode(rows[0]).name;
}

}  // namespace

bool F_VISCUM1(PrintSession& ps) {
  RunContext& ctx = ps.ctx();
  const CompanyRecord r = ReadCompanyRecord(ctx);
  PositionBeforeBlock(ps, "ME");
  FirstRowAfterClearing(ps);
  TextRows(ps, 1);
  F_VISSO(ps, 1, 1, 49, Dtoc(r.PERFIN));
  TextRows(ps, 3);
  F_VISSO(ps, 1, 1, 13, r.NOMBRE);
  F_VISSO(ps, 1, 1, 8, r.NIF);
  F_VISSO(ps, 1, 1, 25, MunicipalityLine(r));
  F_VISSO(ps, 1, 1, 6, r.CNAE);
  TextRows(ps, 1);
  F_VISSO(ps, 1, 1, 1, Activity(ctx));
  TextRows(ps, 1);
  if (!Pause(ps)) return false;
  if (!TextBlocks(ps, {19, 19, 17, 18, 19})) return false;
  if (!Table(ps, F_V_MP3) || !TextBlocks(ps, {18, 19, 19, 19, 19, 19, 19, 19, 19, 13})) return false;
  if (!Table(ps, F_V_MP5) || !TextBlocks(ps, {19, 9})) return false;
  if (!Table(ps, F_V_MP6) || !TextBlocks(ps, {18, 19, 19, 18})) return false;
  if (!Table(ps, F_V_MP7) || !TextBlocks(ps, {19, 10})) return false;
  if (!Table(ps, F_V_MP10) || !TextBlocks(ps, {4})) return false;
  if (!Table(ps, F_V_MP11) || !TextBlocks(ps, {16})) return false;
  if (!Table(ps, F_V_MP12) || !TextBlocks(ps, {7})) return false;
  if (ps.printing()) {
    F_VISSO(ps, 0, 1, 1, " ");
    F_VISSO(ps, 0, 1, 1, " ");
  }
  if (!Table(ps, F_V_MP13) || !TextBlocks(ps, {7})) return false;
  TextRows(ps, 6);
  return Table(ps, F_V_MP15);
}

bool F_V_MP3(PrintSession& ps) {
  const Declaration& d = ps.ctx().decl;
  const Lines d1 = LinesOf(d.A_DIST1), d2 = LinesOf(d.A_DIST2);
  auto line = [&](int n, int c1, int c2) {
    Row(ps, 1, c1, ShownPositive(d1[n - 1]), c2, ShownPositive(d2[n - 1]));
  };
  auto sum = [&](double v1, double v2) { Row(ps, 1, kMemo1, v1, kMemo2, v2); };
  PositionAfterKey(ps, "pe", kProfitAndLossTexts - 1);
  TextRows(ps, 2);
  for (int n = 1; n <= 3; ++n) line(n, kMemo1, kMemo2);
  sum(PositiveSum(d1, 1, 3), PositiveSum(d2, 1, 3));
  TextRows(ps, 1);
  sum(PositiveSum(d1, 4, 6), PositiveSum(d2, 4, 6));
  for (int n = 4; n <= 6; ++n) line(n, 46, 62);
  for (int n = 7; n <= 10; ++n) line(n, kMemo1, kMemo2);
  auto remainder = [](Lines dist) {
    return std::max(0.0, Round(PositiveSum(dist, 1, 3) - PositiveSum(dist, 4, 11), 2));
  };
  sum(remainder(d1), remainder(d2));
  line(11, kMemo1, kMemo2);
  sum(PositiveSum(d1, 1, 3), PositiveSum(d2, 1, 3));
  TextRows(ps, 1);
  return Pause(ps, 3);
}

bool F_V_MP5(PrintSession& ps) {
  const MemoriaTable t = LoadTable(ps, "M1");
  PositionBeforeBlock(ps, "M1");
  TextRows(ps, 1);
  for (int panel = 0; panel < 3; ++panel) {
    const int b = 11 * panel;
    TextRows(ps, 1);
    Indexes(ps, t, b + 1, b + 3);
    Sum(ps, t, b + 1, b + 3);
    Indexes(ps, t, b + 4, b + 7);
    Sum(ps, t, b + 4, b + 7);
    Indexes(ps, t, b + 8, b + 11);
    Sum(ps, t, b + 8, b + 11);
    if (!Pause(ps, 3)) return false;
  }
  TextRows(ps, 1);
  for (int n = 34; n <= 39; ++n) F_VISSO(ps, 1, 1, kMemo1, Round(t.y1[n], 2));
  return Pause(ps, 3);
}

bool F_V_MP6(PrintSession& ps) {
  const MemoriaTable t = LoadTable(ps, "M2");
  PositionBeforeBlock(ps, "M2");
  TextRows(ps, 1);
  for (int panel = 0; panel < 3; ++panel) {
    const int b = 6 * panel;
    TextRows(ps, 2);
    Indexes(ps, t, b + 1, b + 3);
    Sum(ps, t, b + 1, b + 3);
    TextRows(ps, 3);
    Indexes(ps, t, b + 4, b + 6);
    Sum(ps, t, b + 4, b + 6);
    if (!Pause(ps, panel == 2 ? 2 : 3)) return false;
  }
  TextRows(ps, 3);
  Indexes(ps, t, 19, 29);
  if (!Pause(ps, 3)) return false;
  TextRows(ps, 2);
  Indexes(ps, t, 30, 40);
  return Pause(ps, 3);
}

bool F_V_MP7(PrintSession& ps) {
  const MemoriaTable t = LoadTable(ps, "M3");
  PositionBeforeBlock(ps, "M3");
  TextRows(ps, 1);
  for (int panel = 0; panel < 3; ++panel) {
    const int b = 4 * panel;
    TextRows(ps, 2);
    Indexes(ps, t, b + 1, b + 2);
    Sum(ps, t, b + 1, b + 2);
    TextRows(ps, 3);
    Indexes(ps, t, b + 3, b + 4);
    Sum(ps, t, b + 3, b + 4);
    if (!Pause(ps, panel == 1 ? 2 : 3)) return false;
  }
  for (int panel = 0; panel < 3; ++panel) {
    const int b = 12 + 8 * panel;
    TextRows(ps, 2);
    Indexes(ps, t, b + 1, b + 5);
    Sum(ps, t, b + 6, b + 7);
    Indexes(ps, t, b + 6, b + 8);
    Sum(ps, t, b + 1, b + 8);
    if (!Pause(ps, 3)) return false;
  }
  return true;
}

bool F_V_MP10(PrintSession& ps) {
  const MemoriaTable t = LoadTable(ps, "M4");
  PositionBeforeBlock(ps, "M4");
  TextRows(ps, 1);
  Sum(ps, t, 1, 4);
  Sum(ps, t, 1, 3);
  Indexes(ps, t, 1, 4);
  Sum(ps, t, 5, 8);
  Sum(ps, t, 5, 7);
  Indexes(ps, t, 5, 8);
  Sum(ps, t, 9, 10);
  Indexes(ps, t, 9, 11);
  return Pause(ps, 3);
}

bool F_V_MP11(PrintSession& ps) {
  const MemoriaTable t = LoadTable(ps, "M4");
  PositionAfterKey(ps, "M4", 16);
  TextRows(ps, 2);
  Indexes(ps, t, 13, 14);
  TextRows(ps, 2);
  Indexes(ps, t, 15, 17);
  Sum(ps, t, 15, 17);
  return Pause(ps, 3);
}

bool F_V_MP12(PrintSession& ps) {
  const MemoriaTable t = LoadTable(ps, "M5");
  PositionBeforeBlock(ps, "M5");
  TextRows(ps, 1);
  for (int panel = 0; panel < 2; ++panel) {
    const int b = 6 * panel;
    TextRows(ps, 1);
    Index(ps, t, b + 1);
    Sum(ps, t, b + 2, b + 3);
    Indexes(ps, t, b + 2, b + 4);
    Sum(ps, t, b + 5, b + 6);
    Indexes(ps, t, b + 5, b + 6);
    if (!Pause(ps, 3)) return false;
  }
  return true;
}

bool F_V_MP13(PrintSession& ps) {
  const MemoriaTable t = LoadTable(ps, "M5");
  PositionAfterKey(ps, "M5", 18);
  TextRows(ps, 2);
  Indexes(ps, t, 13, 19);
  Sum(ps, t, 13, 19);
  return Pause(ps, 3);
}

bool F_V_MP15(PrintSession& ps) {
  const MemoriaTable t = LoadTable(ps, "M6");
  PositionAfterKey(ps, "M6", 0);
  TextRows(ps, 2);
  F_VISSO(ps, 1, 1, 42, Round(t.y1[1], 2), 1, 40);
  F_VISSO(ps, 0, 0, 61, Round(t.y2[1], 2));
  return Pause(ps, 3);
}

namespace {

// An empty line.
void EmptyLine(PrintSession& ps) { ps.MLIN += 1; }

// The people of "I4".
std::vector<PersonRows> Persons(RunContext& ctx) { return DecodePersons(SectionTexts(ctx, "I4")); }

}  // namespace

bool VISCUI(PrintSession& ps) {
  RunContext& ctx = ps.ctx();
  const std::vector<std::string> rows = SectionTexts(ctx, "IG");
  if (rows.empty()) return true;
  const ManagementReport report = ManagementReport::Decode(rows);
  const auto& lines = report.lines;
  const CompanyRecord r = ReadCompanyRecord(ctx);
  const Declaration& d = ctx.decl;
  PositionBeforeBlock(ps, "IG");
  FirstRowAfterClearing(ps);
  TextRows(ps, 1);
  EmptyLine(ps);
  F_VISSO(ps, 1, 1, 13, r.NOMBRE, 1, 12);
  F_VISSO(ps, 0, 0, 59, r.NIF, 51, 7);
  F_VISSO(ps, 1, 1, 6, MunicipalityLine(r));
  F_VISSO(ps, 1, 1, 25, r.PROVI);
  F_VISSO(ps, 1, 1, 6, r.TOMO, 1, 5);
  F_VISSO(ps, 0, 0, 41, r.FOLIO, 12, 28);
  F_VISSO(ps, 0, 0, 54, r.HOJA, 47, 6);
  for (int i = 0; i < 2; ++i) {
    EmptyLine(ps);
    TextRows(ps, 1);
  }
  const double turnover =
      Round(Round(d.A_RESU1[1], 2) + Round(d.A_RESU1[5], 2) + Round(d.A_RESU1[6], 2) +
                Round(d.A_RESU1[7], 2), 2);
  F_VISSO(ps, 1, 1, 55, turnover);
  F_VISSO(ps, 1, 1, 55, Round(d.A_DIST1[1], 2));
  TextRows(ps, 1);
  const std::string gap(18, ' ');
  F_VISSO(ps, 0, 1, 1, lines[0] + gap);
  F_VISSO(ps, 0, 1, 1, lines[1] + gap);
  if (!Pause(ps)) return false;
  for (size_t pair = 1; pair < 4; ++pair) {
    EmptyLine(ps);
    TextRows(ps, 1);
    F_VISSO(ps, 0, 1, 1, lines[2 * pair] + gap);
    F_VISSO(ps, 0, 1, 1, lines[2 * pair + 1] + gap);
  }
  return Pause(ps);
}

bool VISCUC(PrintSession& ps) {
  RunContext& ctx = ps.ctx();
  const Certificate c = Certificate::Decode(SectionTexts(ctx, "CJ"));
  const Date meeting = MeetingDate(SectionTexts(ctx, "CE"));
  const std::vector<std::string> i3 = SectionTexts(ctx, "I3");
  const std::vector<PersonRows> persons = Persons(ctx);
  const bool has_report = !SectionTexts(ctx, "IG").empty();
  const CompanyRecord r = ReadCompanyRecord(ctx);
  const int model = c.ModelNumber();
  const bool support = ctx.g.MDEPODIGI == "1";
  auto is = [&](std::initializer_list<int> models) {
    return std::find(models.begin(), models.end(), model) != models.end();
  };

  PositionBeforeBlock(ps, "CJ");
  F_VISSO(ps, 0, ps.printing() ? 3 : 1, 58, "MODELO (C" + c.model + ")");
  // 2-3: the signers, their positions, the company.
  std::string positions;
  bool first = true;
  for (const PersonRows& p : persons) {
    if (p.signs_certificate != "+") continue;
    const std::string& name = p.name;
    if (first) {
      F_VISSO(ps, 1, 1, 12, name);
    } else {
      F_VISSO(ps, 0, 1, 8, "y don " + name);
    }
    first = false;
    const char code = p.Office();
    if (code >= '1' && code <= '9') positions += std::string(A_CARGO[code - '0']) + " ";
  }
  if (first) TextRows(ps, 1);
  F_VISSO(ps, 1, 1, 18, positions);
  F_VISSO(ps, 1, 1, 18, std::string(Trim(r.NOMBRE)) + " N.I.F. " + r.NIF);
  for (int i = 0; i < 2; ++i) {
    EmptyLine(ps);
    TextRows(ps, 1);
  }
  EmptyLine(ps);
  // 4: the meeting.
  F_VISSO(ps, 1, 1, 26, meeting.blank() ? std::string() : Dtoc(meeting), 1, 25);
  F_VISSO(ps, 0, 0, 40, c.place, 35, 4);
  // 5: universal meeting or sole partner.
  if (is({1, 2})) {
    TextRows(ps, 1);
    SkipTexts(ps, 2);
  } else if (is({7, 8})) {
    SkipTexts(ps, 1);
    TextRows(ps, 2);
  } else {
    SkipTexts(ps, 3);
  }
  // 6: the announcements of a public limited company.
  if (is({3, 4})) {
    TextRows(ps, 1);
    EmptyLine(ps);
    F_VISSO(ps, 1, 1, 24, c.newspaper, 1, 23);
    F_VISSO(ps, 0, 0, 49, Dtoc(c.newspaper_date), 40, 8);
    EmptyLine(ps);
    F_VISSO(ps, 1, 1, 61, Dtoc(c.gazette_date));
  } else {
    SkipTexts(ps, 3);
  }
  // 7: how a limited company convened it.
  if (is({5, 6})) {
    TextRows(ps, 1);
    F_VISSO(ps, 0, 1, 1, c.line4);
  } else {
    SkipTexts(ps, 1);
  }
  if (!Pause(ps)) return false;
  // 8: universal meeting.
  if (is({1, 2})) {
    EmptyLine(ps);
    TextRows(ps, 4);
  } else {
    SkipTexts(ps, 4);
  }
  // 9: attendance of a convened meeting.
  if (is({3, 4, 5, 6})) {
    EmptyLine(ps);
    const char* call = is({5, 6}) ? "única"_cp850 : c.convocation == "1" ? "primera" : "segunda";
    F_VISSO(ps, 1, 1, 40, call, 1, 39);
    F_VISSO(ps, 0, 0, 71, " ", 48, 22);
    F_VISSO(ps, 1, 1, 2, Str(c.present, 3), 1, 1);
    F_VISSO(ps, 0, 0, 55, Str(c.present_pct, 3), 6, 48);
    F_VISSO(ps, 1, 1, 3, Str(c.represented, 3), 1, 2);
    F_VISSO(ps, 0, 0, 44, Str(c.represented_pct, 3), 7, 36);
    F_VISSO(ps, 1, 1, 24, Str(c.present_pct + c.represented_pct, 3), 1, 23);
    F_VISSO(ps, 0, 0, 71, " ", 27, 43);
    TextRows(ps, 1);
  } else {
    SkipTexts(ps, 5);
  }
  // 10: the majority that approved the accounts.
  if (is({1, 2}) || Str(c.approving_pct, 3) == "100") {
    EmptyLine(ps);
    TextRows(ps, 1);
    SkipTexts(ps, 3);
  } else if (is({7, 8})) {
    SkipTexts(ps, 4);
  } else {
    SkipTexts(ps, 1);
    EmptyLine(ps);
    F_VISSO(ps, 1, 1, 38, "mayoría"_cp850, 1, 37);
    F_VISSO(ps, 0, 0, 71, " ", 49, 21);
    TextRows(ps, 1);
    F_VISSO(ps, 1, 1, 40, Str(c.approving_pct, 3), 1, 39);
    F_VISSO(ps, 0, 0, 46, " ", 43, 2);
  }
  // 11: the accounts approved, in the wording of the presentation.
  EmptyLine(ps);
  F_VISSO(ps, 1, 1, 53, r.PERFIN.blank() ? std::string() : Str(r.PERFIN.year(), 4), 1, 52);
  F_VISSO(ps, 0, 0, 66, " ", 58, 7);
  F_VISSO(ps, 1, 1, 4, Dtoc(r.PERFIN), 1, 3);
  F_VISSO(ps, 0, 0, 70, " ", 12, 57);
  if (support) {
    TextRows(ps, 1);
    SkipTexts(ps, 1);
  } else {
    SkipTexts(ps, 1);
    TextRows(ps, 1);
  }
  // 12.
  if (has_report) F_VISSO(ps, 0, 1, 1, "así como el informe de gestión."_cp850);
  EmptyLine(ps);
  if (support) {
    TextRows(ps, 3);
    SkipTexts(ps, 3);
  } else {
    SkipTexts(ps, 3);
    TextRows(ps, 3);
  }
  if (!Pause(ps)) return false;
  // 13: the audit.
  EmptyLine(ps);
  if (model % 2 == 1) {
    TextRows(ps, 3);
    SkipTexts(ps, 4);
  } else {
    SkipTexts(ps, 3);
    TextRows(ps, 4);
  }
  // 14: the application of the result, the minutes.
  EmptyLine(ps);
  TextRows(ps, 1);
  F_VISSO(ps, 0, 1, 1, c.result1);
  F_VISSO(ps, 0, 1, 1, c.result2);
  if (is({3, 4})) {
    EmptyLine(ps);
    TextRows(ps, 1);
    F_VISSO(ps, 0, 1, 1, c.line4);
    F_VISSO(ps, 0, 1, 1, c.line5);
    TextRows(ps, 1);
    SkipTexts(ps, 3);
  } else if (is({5, 6})) {
    SkipTexts(ps, 2);
    EmptyLine(ps);
    TextRows(ps, 3);
  } else {
    SkipTexts(ps, 5);
  }
  if (!Pause(ps)) return false;
  // 15: the date the accounts were drawn up and who signed them.
  EmptyLine(ps);
  const std::string drawn_up = i3.empty() ? std::string() : Dtoc(I3Data::Decode(i3).M_FECHAFIR);
  F_VISSO(ps, 1, 1, 62, drawn_up, 1, 61);
  bool unsigned_director = false;
  for (const PersonRows& p : persons) {
    const char code = p.Office();
    if (code >= '1' && code <= '8' && p.signs_accounts != "+") unsigned_director = true;
  }
  if (unsigned_director) {
    SkipTexts(ps, 1);
    TextRows(ps, 1);
    F_VISSO(ps, 1, 1, 0, "", 1, 61);
  } else {
    F_VISSO(ps, 1, 1, 0, "", 1, 61);
    SkipTexts(ps, 2);
  }
  if (has_report) {
    F_VISSO(ps, 0, 0, 62, ", así"_cp850);
    F_VISSO(ps, 0, 1, 1, "como el informe de gestión."_cp850);
  } else {
    F_VISSO(ps, 0, 0, 62, ".");
  }
  // 16: place and date of the certificate.
  EmptyLine(ps);
  TextRows(ps, 1);
  F_VISSO(ps, 1, 1, 1, std::string(Trim(r.MUNIC)) + ", a " + Dtoc(c.certificate_date));
  TextRows(ps, 1);
  return Pause(ps);
}

bool VISCUR(PrintSession& ps) {
  RunContext& ctx = ps.ctx();
  const CompanyRecord r = ReadCompanyRecord(ctx);
  if (ps.printing()) {
    ps.MLIN += 2;
  } else {
    ctx.con.Clear(kBodyTop, 1, kBodyBottom, 78);
  }
  F_VISSO(ps, 0, 1, 1, "COMPONENTES DEL ORGANO DE ADMINISTRACION Y AUDITORES EN SU CASO");
  F_VISSO(ps, 0, 1, 1, "BAJO FE DEL CERTIFICANTE (ART.330.2 RRM.)");
  EmptyLine(ps);
  F_VISSO(ps, 0, 1, 1, "EMPRESA : " + std::string(Trim(r.NOMBRE)) + " N.I.F. " + r.NIF);
  EmptyLine(ps);
  F_VISSO(ps, 0, 1, 36, "*     C A R G O S          *INSCRIP.RGTRO.*");
  F_VISSO(ps, 0, 1, 1,
          "APELLIDOS Y NOMBRE                 *CARGO         F.NOMBR. DUR*TOMO  FOLIO Nº*"_cp850);
  int listed = 0;
  for (const PersonRows& p : Persons(ctx)) {
    const std::string& code = p.office;
    if (IsBlank(code)) continue;
    const int n = code[0] >= '0' && code[0] <= '9' ? code[0] - '0' : -1;
    const std::string position = n == 0 ? std::string(A_CARGO[10])
                                 : n > 0 ? std::string(A_CARGO[n]) : std::string();
    const OfficeData& o = p.office_data;
    F_VISSO(ps, 0, 1, 1, p.name);
    F_VISSO(ps, 0, 0, 37, position);
    F_VISSO(ps, 0, 0, 51, o.appointed);
    F_VISSO(ps, 0, 0, 60, o.duration);
    F_VISSO(ps, 0, 0, 64, o.volume);
    F_VISSO(ps, 0, 0, 70, o.folio);
    F_VISSO(ps, 0, 0, 76, o.entry);
    if (++listed % 10 == 0 && !Pause(ps)) return false;
  }
  EmptyLine(ps);
  F_VISSO(ps, 0, 1, 10, "Firma del certificante");
  return Pause(ps);
}

}  // namespace talvera
