#include "output/page_blocks.h"

#include <algorithm>

#include "model/adjustments.h"
#include "model/amounts.h"
#include "model/deductions.h"
#include "model/special_regimes.h"
#include "model/text_rows.h"

namespace talvera {

namespace {

double Val(const CompanySnapshot& s, std::string_view code, int n) { return s.Value({code, 1, n}); }

std::vector<double> Values(const CompanySnapshot& s, std::string_view code, int from, int to) {
  std::vector<double> out;
  for (int n = from; n <= to; ++n) out.push_back(Val(s, code, n));
  return out;
}

void Append(std::vector<double>& out, const Applied& t) { out.insert(out.end(), {t.d, t.a, t.r}); }

// d and a of the first item (what it cannot apply is not carried forward:
// its remainder becomes 0), then d, a, r of the others.
void AppendFirstWithoutRemainder(std::vector<double>& out, std::vector<Applied>& items) {
  items[0].r = 0;
  out.insert(out.end(), {items[0].d, items[0].a});
  for (size_t k = 1; k < items.size(); ++k) Append(out, items[k]);
}

}  // namespace

Figure BlockAmount(const AmountList& list, size_t i) {
  return SnapshotFigure([list, i](const CompanySnapshot& s) {
    const std::vector<double> v = list(s);
    return i < v.size() ? v[i] : 0.0;
  });
}

std::vector<double> LossBlock(const CompanySnapshot& s, int last, double limit, int further) {
  const std::vector<double> items = Values(s, "D5", 1, last);
  std::vector<double> positive;
  for (const double d : items) {
    if (d > 0) positive.push_back(d);
  }
  const std::vector<Applied> applied = ApplyAgainstRemainingLimit(positive, limit);
  std::vector<double> out;
  size_t next = 0;
  for (const double d : items) {
    if (d > 0) {
      Append(out, applied[next++]);
    } else {
      out.insert(out.end(), {0, 0, 0});
    }
  }
  Append(out, TotalOf(applied));
  out.insert(out.end(), {Val(s, "D5", further), Val(s, "D5", further)});
  return out;
}

AmountList LossCompensationBlock() {
  return [](const CompanySnapshot& s) {
    if (s.declaration.M_REGTRIBU == "4") return std::vector<double>();
    return LossBlock(s, 20, Val(s, "A6", a6::kLossCompensated), d5::kFurther);
  };
}

AmountList CooperativeLossBlock() {
  return [](const CompanySnapshot& s) {
    if (s.declaration.M_REGTRIBU != "4" || !s.Present("D5")) return std::vector<double>();
    return LossBlock(s, 17, Val(s, "L1", 12), d5::kCooperativeFurther);
  };
}

AmountList RateBlock(std::string_view code, std::vector<int> items, int deduction_offset, int limit) {
  const std::string c(code);
  return [c, items, deduction_offset, limit](const CompanySnapshot& s) {
    std::vector<double> d;
    for (const int i : items) d.push_back(Val(s, c, i + deduction_offset));
    const std::vector<Applied> a = ApplyAgainstRemainingLimit(d, Val(s, c, limit));
    std::vector<double> out;
    for (const Applied& x : a) Append(out, x);
    double bases = 0;
    for (const int i : items) bases = Money(bases + Money(Val(s, c, i)));
    const Applied t = TotalOf(a);
    out.insert(out.end(), {bases, t.d, t.a, t.r});
    return out;
  };
}

AmountList SingleItemBlock() {
  return [](const CompanySnapshot& s) {
    const double d = Val(s, "D7", d7::kGroupC);
    const double a = std::min(d, Val(s, "D7", d7::kGroupCApplied));
    return std::vector<double>{d, a, Money(d - a)};
  };
}

AmountList LastPercentageBlock() {
  return [](const CompanySnapshot& s) {
    const std::vector<Applied> a =
        ApplyAgainstRemainingLimit(Values(s, "D8", 13, 14), Val(s, "D8", d8::kAppliedLines13To14));
    std::vector<double> out;
    for (const Applied& x : a) Append(out, x);
    Append(out, TotalOf(a));
    return out;
  };
}

AmountList FirstFamilyBlock() {
  return [](const CompanySnapshot& s) {
    double p = 0;
    std::vector<Applied> a =
        ApplyCumulatively(Values(s, "D1", 2, 8), Val(s, "D1", d1::kAppliedFirstFamily), &p);
    std::vector<double> out;
    AppendFirstWithoutRemainder(out, a);
    Append(out, TotalOf(a));
    return out;
  };
}

AmountList InvestmentDeductionsBlock() {
  return [](const CompanySnapshot& s) {
    std::vector<double> out;
    // The totals run over the triples only (amounts 19-32 are not one).
    Applied t;
    const auto triple = [&out, &t](const Applied& x) {
      Append(out, x);
      t.d = Money(t.d + Money(x.d));
      t.a = Money(t.a + Money(x.a));
      t.r = Money(t.r + Money(x.r));
    };
    const auto entered = [&s](int i) {
      const double x = Val(s, "D4", i), y = Val(s, "D4", d4::Applied(i));
      return Applied{x, y, Money(x - y)};
    };
    for (int i = 1; i <= 6; ++i) triple(entered(i));
    out.insert(out.end(), 14, 0.0);  // 19-32
    double p = 0;
    const std::vector<Applied> group =
        ApplyCumulatively(Values(s, "D4", 8, 22), Val(s, "D4", d4::kAppliedGroup), &p);
    for (size_t k = 0; k < group.size(); ++k) {
      if (k + 8 == 21) out.insert(out.end(), 3, 0.0);
      triple(group[k]);
    }
    triple(entered(7));  // 81-83
    Append(out, t);      // 84-86
    return out;
  };
}

AmountList SecondFamilyBlock() {
  return [](const CompanySnapshot& s) {
    double p = 0;
    std::vector<Applied> d1 =
        ApplyCumulatively(Values(s, "D1", 9, 32), Val(s, "D1", d1::kAppliedSecondFamily), &p);
    const std::vector<Applied> d2 =
        ApplyCumulatively(Values(s, "D2", 1, 51), Val(s, "D2", d2::kAppliedSecondFamily), &p);
    std::vector<double> out;
    AppendFirstWithoutRemainder(out, d1);
    for (const Applied& x : d2) Append(out, x);
    Append(out, TotalOf({d2.begin() + 11, d2.begin() + 50}));  // items 12-50
    std::vector<Applied> all = d1;
    all.insert(all.end(), d2.begin(), d2.end());
    Append(out, TotalOf(all));
    return out;
  };
}

AmountList ThirdFamilyBlock() {
  return [](const CompanySnapshot& s) {
    double p = 0;
    const std::vector<Applied> a = ApplyCumulatively(Values(s, "D2", 63, 70), Val(s, "L4", 16), &p);
    std::vector<double> out;
    for (size_t k = 0; k < a.size(); ++k) {
      out.push_back(Val(s, "D2", 54 + static_cast<int>(k)));
      Append(out, a[k]);
    }
    double before = 0;
    for (int n = 54; n <= 61; ++n) before = Money(before + Money(Val(s, "D2", n)));
    out.push_back(before);
    Append(out, TotalOf(a));
    return out;
  };
}

AmountList BlockFrom(const AmountList& list, size_t first) {
  return [list, first](const CompanySnapshot& s) {
    const std::vector<double> v = list(s);
    return first < v.size() ? std::vector<double>(v.begin() + static_cast<std::ptrdiff_t>(first), v.end())
                            : std::vector<double>();
  };
}

bool WithGroup(const CompanySnapshot& s) {
  return s.declaration.M_REGGRUPO == "+" && s.Present("GR");
}

namespace {

GroupData Group(const CompanySnapshot& s) { return GroupData::Decode(s.TextRows("GR")); }

RestructuringData Restructuring(const CompanySnapshot& s) {
  return RestructuringData::Decode(s.TextRows("FU"));
}

}  // namespace

std::function<std::string(const CompanySnapshot&)> GroupPiece(int p) {
  return [p](const CompanySnapshot& s) {
    return WithGroup(s) ? Group(s).ids[static_cast<size_t>(p - 1)] : std::string();
  };
}

Figure GroupAmount(int row) {
  return SnapshotFigure([row](const CompanySnapshot& s) {
    if (!WithGroup(s)) return 0.0;
    const GroupData g = Group(s);
    return row == 1 ? g.first_amount : g.second_amount;
  });
}

Figure GroupCount() {
  return SnapshotFigure([](const CompanySnapshot& s) {
    return WithGroup(s) ? Group(s).number : 0.0;
  });
}

bool WithRestructuring(const CompanySnapshot& s) {
  return s.declaration.M_REGFUSIO == "+" && s.Present("FU");
}

std::function<std::string(const CompanySnapshot&)> RestructuringText(
    std::string RestructuringData::*field) {
  return [field](const CompanySnapshot& s) {
    return WithRestructuring(s) ? Restructuring(s).*field : std::string();
  };
}

Figure RestructuringAmount(double RestructuringData::*field) {
  return SnapshotFigure([field](const CompanySnapshot& s) {
    return WithRestructuring(s) ? Restructuring(s).*field : 0.0;
  });
}

Date RestructuringDate(const CompanySnapshot& s) {
  return WithRestructuring(s) ? Restructuring(s).date : Date();
}

AmountList JointTaxationTable() {
  return [](const CompanySnapshot& s) {
    JointTable g;
    F_GRUPO11(s, g);
    std::vector<double> out;
    for (int e = 1; e <= JointTable::kSize; ++e) out.push_back(g[e]);
    return out;
  };
}

}  // namespace talvera
