#include "accounts/memoria_entry.h"

#include <utility>

#include "accounts/accounts_data.h"
#include "shell/entry_protocol.h"
#include "shell/numeric_screen.h"
#include "shell/page_text.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/windows.h"
#include "store/sections.h"

namespace talvera {
namespace {

constexpr int kTitleRow = 3;
constexpr int kKeyRow = 5;
constexpr int k2016Col = 49;
constexpr int k2015Col = 65;

// Items a, a+1 ... at consecutive screen rows from `row`, indices from `index`.
void Run(std::vector<std::pair<int, int>>& fields, int row, int index, int count) {
  for (int i = 0; i < count; ++i) fields.push_back({row + i, index + i});
}

MemoriaTableLayout M1() {
  MemoriaTableLayout t{"M1", "MP5", {}};
  for (int p = 1; p <= 3; ++p) {
    const int b = 11 * (p - 1);
    MemoriaPage page{6, 15, 0, {}, true, {}};
    Run(page.fields, 7, b + 1, 3);
    Run(page.fields, 11, b + 4, 4);
    Run(page.fields, 16, b + 8, 4);
    page.subtotals = {{10, {b + 1, b + 3}}, {15, {b + 4, b + 7}}, {20, {b + 8, b + 11}}};
    t.pages.push_back(page);
  }
  MemoriaPage lease{6, 7, 0, {{7, 34}}, false, {{8, {0, 0}, memo::kLeaseInstalmentsPaid}}};
  Run(lease.fields, 9, 36, 4);
  t.pages.push_back(lease);
  return t;
}

MemoriaTableLayout M2() {
  MemoriaTableLayout t{"M2", "MP6", {}};
  for (int p = 1; p <= 3; ++p) {
    const int b = 6 * (p - 1);
    MemoriaPage page{6, 13, 0, {}, true, {}};
    Run(page.fields, 8, b + 1, 3);
    Run(page.fields, 15, b + 4, 3);
    page.subtotals = {{11, {b + 1, b + 3}}, {18, {b + 4, b + 6}}};
    t.pages.push_back(page);
  }
  MemoriaPage long_term{5, 14, 0, {}, true, {{18, {0, 0}, memo::kLongTermFairValue}}};
  Run(long_term.fields, 8, 19, 10);
  t.pages.push_back(long_term);
  MemoriaPage short_term{6, 13, 0, {}, true, {{18, {0, 0}, memo::kShortTermFairValue}}};
  Run(short_term.fields, 8, 30, 10);
  t.pages.push_back(short_term);
  return t;
}

MemoriaTableLayout M3() {
  MemoriaTableLayout t{"M3", "MP7", {}};
  for (int p = 1; p <= 3; ++p) {
    const int b = 4 * (p - 1);
    MemoriaPage page{6, 11, 0, {}, true, {}};
    Run(page.fields, 8, b + 1, 2);
    Run(page.fields, 14, b + 3, 2);
    page.subtotals = {{10, {b + 1, b + 2}}, {16, {b + 3, b + 4}}};
    t.pages.push_back(page);
  }
  for (int p = 4; p <= 6; ++p) {
    const int b = 8 * (p - 4);
    MemoriaPage page{5, 12, 0, {}, true, {}};
    Run(page.fields, 7, b + 13, 5);
    Run(page.fields, 13, b + 18, 3);
    page.subtotals = {{12, {b + 18, b + 19}}, {16, {b + 13, b + 20}}};
    t.pages.push_back(page);
  }
  return t;
}

MemoriaTableLayout M4() {
  MemoriaTableLayout t{"M4", "MP10/11", {}};
  MemoriaPage tax{6, 16, 0, {}, true, {}};
  Run(tax.fields, 8, 1, 4);
  Run(tax.fields, 14, 5, 4);
  Run(tax.fields, 19, 9, 3);
  tax.subtotals = {{6, {1, 4}}, {7, {1, 3}}, {12, {5, 8}}, {13, {5, 7}}, {18, {9, 10}}};
  t.pages.push_back(tax);
  MemoriaPage grants{5, 10, 0, {{7, 13}, {8, 14}}, true, {{14, {15, 17}}}};
  Run(grants.fields, 11, 15, 3);
  t.pages.push_back(grants);
  return t;
}

MemoriaTableLayout M5() {
  MemoriaTableLayout t{"M5", "MP12/13", {}};
  for (int p = 1; p <= 2; ++p) {
    const int b = 6 * (p - 1);
    MemoriaPage page{6, 9, 0, {}, true, {}};
    page.fields = {{7, b + 1}, {9, b + 2}, {10, b + 3}, {11, b + 4}, {13, b + 5}, {14, b + 6}};
    page.subtotals = {{8, {b + 2, b + 3}}, {12, {b + 5, b + 6}}};
    t.pages.push_back(page);
  }
  MemoriaPage related{5, 10, 0, {}, true, {{14, {13, 19}}}};
  Run(related.fields, 7, 13, 7);
  t.pages.push_back(related);
  return t;
}

MemoriaTableLayout M6() {
  return {"M6", "MP15", {{6, 6, 1, {{7, 1}}, true, {}}}};
}

// The text record where page `page` of the layout starts its labels: the
// key record is 0 and goes on row 5 of page 1.
size_t FirstLabel(const MemoriaTableLayout& t, int page) {
  size_t record = 1;
  for (int p = 1; p < page; ++p) {
    const MemoriaPage& before = t.pages[static_cast<size_t>(p - 1)];
    record += static_cast<size_t>(before.skip + before.labels);
  }
  return record + static_cast<size_t>(t.pages[static_cast<size_t>(page - 1)].skip);
}

std::string Text(const std::vector<std::string>& texts, size_t record) {
  return record < texts.size() ? texts[record] : std::string();
}

void DrawPage(RunContext& ctx, const MemoriaTableLayout& t, int page,
              const std::vector<std::string>& texts) {
  Console& con = ctx.con;
  const MemoriaPage& p = t.pages[static_cast<size_t>(page - 1)];
  con.SetColour(Scheme::kTitle);
  con.Say(kTitleRow, 1, std::string(78, kShade));
  F_CENTRA(ctx, kTitleRow, 1, 78,
           " 1.6.1.- MEMORIA ANUAL " + std::string(t.table) + " (Pantalla " +
               std::to_string(page) + "/" + std::to_string(t.pages.size()) + ") ");
  con.SetColour(Scheme::kNormal);
  con.Clear(kKeyRow + 1, 1, 21, 78);
  if (page == 1) {
    con.Clear(kKeyRow, 1, kKeyRow, 78);
    con.Say(kKeyRow, 1, Text(texts, 0));
  }
  const size_t first = FirstLabel(t, page);
  for (int i = 0; i < p.labels; ++i) {
    con.Say(p.label_row + i, 1, Text(texts, first + static_cast<size_t>(i)));
  }
}

constexpr int kColumnCode = 100;  // field code: index + 100 × (column − 1)

}  // namespace

const MemoriaTableLayout& MemoriaLayout(std::string_view code) {
  static const MemoriaTableLayout kTables[] = {M1(), M2(), M3(), M4(), M5(), M6()};
  for (const MemoriaTableLayout& t : kTables) {
    if (t.code == code) return t;
  }
  return kTables[0];
}

bool F_MEMO1(RunContext& ctx, const MemoriaTableLayout& t, int page,
             const std::vector<std::string>& texts, bool exists, memo::Values& AMEMO1,
             memo::Values& AMEMO2) {
  DrawPage(ctx, t, page, texts);
  const MemoriaPage& p = t.pages[static_cast<size_t>(page - 1)];
  memo::Values A_PROV1 = AMEMO1, A_PROV2 = AMEMO2;
  const SectionRow rows[] = {memo::YearRow(t.code, 1), memo::YearRow(t.code, 2)};
  const int cols[] = {k2016Col, k2015Col};
  const int years = p.both_years ? 2 : 1;
  NumericScreen s;
  s.arrays = {{rows[0], A_PROV1}, {rows[1], A_PROV2}};
  for (const auto& [row, index] : p.fields) {
    for (int y = 0; y < years; ++y) {
      ScreenField f;
      f.value = ElementOf(rows[y], index);
      f.row = row;
      f.col = cols[y];
      f.code = index + kColumnCode * y;
      f.group = y + 1;
      s.fields.push_back(f);
    }
  }
  for (const MemoriaSubtotal& sub : p.subtotals) {
    for (int y = 0; y < years; ++y) {
      ShownCell c;
      c.figure = sub.stored != 0 ? Figure::Element(rows[y], sub.stored)
                                 : Figure::Sum(rows[y], sub.indices);
      c.row = sub.row;
      c.col = cols[y];
      s.cells.push_back(c);
    }
  }
  const std::string_view code = t.code;
  s.recalculate = [&A_PROV1, &A_PROV2, code](int field) {
    memo::Recalculate(code, field / kColumnCode + 1, field % kColumnCode, A_PROV1, A_PROV2);
    return true;
  };
  s.edit_at_once = page == 1 && !exists;
  const PageResult r = RunNumericScreen(ctx, s, [&](RunContext&) {
    AMEMO1 = A_PROV1;
    AMEMO2 = A_PROV2;
  });
  return PageAccepted(r);
}

bool F_CUEMEMOR(RunContext& ctx, std::string_view code) {
  const MemoriaTableLayout& t = MemoriaLayout(code);
  memo::Values AMEMO1, AMEMO2;
  const bool exists = LoadMemoria(ctx, t.code, AMEMO1, AMEMO2);
  const std::vector<std::string> texts = ReadTextRun(ctx, t.code);
  std::vector<PageStep> pages;
  for (int page = 1; page <= static_cast<int>(t.pages.size()); ++page) {
    pages.push_back([&, page](RunContext& c) {
      return F_MEMO1(c, t, page, texts, exists, AMEMO1, AMEMO2);
    });
  }
  return RunEntryPages(ctx, pages, [&](RunContext& c) {
    const Db db(c);
    OneSave save(c.db);  // the values checked before MEMORIA is blanked
    MarkDeclarationChanged(db, kMemoria);
    WriteNumericSection(db, t.code, {{Values(std::as_const(AMEMO1))},
                                     {Values(std::as_const(AMEMO2))}});
    save.Commit(db);
  });
}

}  // namespace talvera
