// Filing pages 3 to 8 (balance sheet and profit and loss account of the
// year) and 10 and 11 (statement of total changes in equity, F_IMPCAMB).
// Every field is an amount.
#include "model/balance.h"
#include "model/equity_changes.h"
#include "model/form_boxes.h"
#include "model/profit_loss.h"
#include "output/filing_pages.h"
#include "output/filing_vocabulary.h"

namespace talvera {

using namespace filing;

namespace {

// The amounts of an array: [n], Σ[from..to], [i] + [j] (the boxes the form
// pages show too).
struct ArrayFigures {
  Figure (*element)(int);
  Figure (*sum)(int, int);
  Figure (*pair)(int, int);
  FilingField operator[](int n) const { return A(element(n)); }
  FilingField Sum(int from, int to) const { return A(sum(from, to)); }
  FilingField Plus(int i, int j) const { return A(pair(i, j)); }
};

const ArrayFigures kActi{box::Asset, box::AssetSum, box::AssetPair};
const ArrayFigures kPasi{box::Equity, box::EquitySum, box::EquityPair};
const ArrayFigures kResu{box::Account, box::AccountSum, box::AccountPair};

}  // namespace

FilingPage IMPSO3(const FilingOptions&, int) {
  const ArrayFigures& a = kActi;
  return Fields({a.Sum(1, 10), a.Plus(1, 2), ZeroAmounts(3), a[1], ZeroAmounts(4), a[2], a[3],
                 ZeroAmounts(3), a[4], ZeroAmounts(2), a.Plus(5, 6), a[5], ZeroAmounts(5), a[6],
                 a.Plus(7, 8), a[7], ZeroAmounts(5), a[8], a[9], a[10], a.Sum(11, 21), ZeroAmounts(1),
                 a[11], ZeroAmounts(11)});
}

FilingPage IMPSO4(const FilingOptions&, int) {
  const ArrayFigures& a = kActi;
  return Fields({a.Sum(12, 15), a.Plus(12, 13), a[12], a[13], ZeroAmounts(5), a[14], a[15],
                 a.Plus(16, 17), a[16], ZeroAmounts(5), a[17], a.Plus(18, 19), a[18], ZeroAmounts(5),
                 a[19], a[20], a[21], ZeroAmounts(2), a.Sum(1, 21)});
}

FilingPage IMPSO5(const FilingOptions&, int) {
  const ArrayFigures& p = kPasi;
  return Fields({p.Sum(1, 13), p.Sum(1, 11), p.Plus(1, 2), p[1], p[2], p[3], p.Sum(4, 6),
                 ZeroAmounts(1), p[6], ZeroAmounts(1), p[4], p[5], p[7], p[8], ZeroAmounts(2), p[9],
                 p[10], p[11], ZeroAmounts(7), p[12], p[13], p.Sum(14, 22), p[14], ZeroAmounts(4),
                 p.Sum(15, 17), ZeroAmounts(1), p[15], p[16], ZeroAmounts(2), p[17], p[18], p[19],
                 p[20], p[21], p[22]});
}

FilingPage IMPSO6(const FilingOptions&, int) {
  const ArrayFigures& p = kPasi;
  return Fields({p.Sum(23, 32), ZeroAmounts(1), p[23], ZeroAmounts(2), p.Sum(24, 26), ZeroAmounts(1),
                 p[24], p[25], ZeroAmounts(2), p[26], p[27], p.Sum(28, 30), p.Plus(28, 29), p[28],
                 p[29], ZeroAmounts(6), p[30], p[31], p[32], p.Sum(1, 32)});
}

FilingPage IMPSO7(const FilingOptions&, int) {
  const ArrayFigures& r = kResu;
  FilingPage page = Fields({r[1], ZeroAmounts(6), r[2], r[3], r.Sum(4, 9), r.Plus(4, 5), r[4], r[5],
                            r.Plus(6, 7), r[6], r[7], r[8], r[9], r.Sum(10, 12), r.Plus(10, 11),
                            r[10], r[11], r[12], r.Sum(13, 19)});
  for (int n = 13; n <= 20; ++n) page.push_back(r[n]);  // 25-32
  const FilingPage rest = Fields({ZeroAmounts(5), r[21], r[22], r[23], r.Sum(24, 27), r.Plus(24, 25),
                                  r[24], r[25], r.Plus(26, 27), r[26], r[27], ZeroAmounts(2), r[28],
                                  r.Sum(1, 28)});
  page.insert(page.end(), rest.begin(), rest.end());
  return page;
}

FilingPage IMPSO8(const FilingOptions&, int) {
  const ArrayFigures& r = kResu;
  return Fields({r.Sum(29, 33), r.Plus(29, 30), r[29], r[30], r.Plus(31, 32), r[31], r[32], r[33],
                 r.Sum(34, 36), r[34], r[35], r[36], r[37], ZeroAmounts(2), r[38], r.Sum(39, 46),
                 r.Sum(39, 42), r[39], r[40], r[41], r[42], r.Sum(43, 46), r[43], r[44], r[45], r[46],
                 r.Sum(47, 49), r[47], r[48], r[49], r.Sum(29, 49), r.Sum(1, 49), r[50], r.Sum(1, 50),
                 ZeroAmounts(1), r.Sum(1, 50)});
}

// ---- Statement of total changes in equity ----------------------------------

namespace {

constexpr int kHalf = 2;  // the second half of ACAMBI: the year filed

// M(r, c): movement row r of component c.
Figure M(int r, int c) { return ec::Element(CambiIndex(kHalf, c, r)); }
// Σ rows of component c.
Figure SumM(Range rows, int c) { return ec::ComponentSumFigure(kHalf, c, rows); }

// A line of page 10 or 11 for movement row r, or for a sum of rows.
void AddLine(FilingPage& page, int part, const std::function<Figure(int)>& m, const Figure& total,
             bool zeros_between) {
  const int first = part == 1 ? 1 : 8;
  const int last = part == 1 ? 7 : 9;
  for (int c = first; c <= last; ++c) page.push_back(A(m(c)));
  if (part == 1) return;
  if (zeros_between) {
    const std::vector<FilingField> z = ZeroAmounts(2);
    page.insert(page.end(), z.begin(), z.end());
  }
  page.push_back(A(m(10)));
  page.push_back(A(m(11)));
  page.push_back(A(total));
}

void AddRow(FilingPage& page, int part, int r) {
  AddLine(page, part, [r](int c) { return M(r, c); }, ec::RowTotalFigure(kHalf, r), r < 4 || r > 6);
}

void AddSum(FilingPage& page, int part, Range rows, bool zeros_between = true) {
  AddLine(page, part, [rows](int c) { return SumM(rows, c); }, ec::TotalsSumFigure(kHalf, rows),
          zeros_between);
}

void AddZeros(FilingPage& page, int n) {
  const std::vector<FilingField> z = ZeroAmounts(n);
  page.insert(page.end(), z.begin(), z.end());
}

}  // namespace

FilingPage F_IMPCAMB(int part) {
  const bool p10 = part == 1;
  FilingPage page;
  for (int r = 1; r <= 3; ++r) AddRow(page, part, r);
  AddSum(page, part, ec::kOpening);
  AddZeros(page, p10 ? 7 : 6);
  AddRow(page, part, 4);
  AddSum(page, part, ec::kPartnerCapital, false);
  AddRow(page, part, 5);
  AddRow(page, part, 6);
  AddSum(page, part, ec::kOtherPartners);
  AddRow(page, part, 7);
  AddRow(page, part, 8);
  AddZeros(page, p10 ? 28 : 24);
  AddRow(page, part, 9);
  AddRow(page, part, 10);
  AddZeros(page, 7);
  AddRow(page, part, 10);
  AddSum(page, part, ec::kClosing);
  return page;
}

FilingPage IMPSO10(const FilingOptions&, int) { return F_IMPCAMB(1); }
FilingPage IMPSO11(const FilingOptions&, int) { return F_IMPCAMB(2); }

}  // namespace talvera
