// Declaration: the arrays and derived globals of the open company.
//
// Loaded by F_DATOSINI when a company is opened, cleared when a new one is
// created, edited page by page by the entry screens (on copies) and written
// back section by section.  Arrays are numbered from 1 as the program's
// layouts number their values: A_ACTI1[5] is asset line 5.
#ifndef TALVERA_STORE_DECLARATION_H_
#define TALVERA_STORE_DECLARATION_H_

#include <array>
#include <cassert>
#include <cstddef>
#include <string>

namespace talvera {

// N amounts numbered 1 to N.
template <size_t N>
class Amounts {
 public:
  static constexpr int kSize = static_cast<int>(N);

  // REQUIRES: 1 <= n <= N.
  double& operator[](int n) {
    assert(n >= 1 && n <= kSize);
    return values_[static_cast<size_t>(n - 1)];
  }
  double operator[](int n) const {
    assert(n >= 1 && n <= kSize);
    return values_[static_cast<size_t>(n - 1)];
  }
  void Fill(double v) { values_.fill(v); }
  double* data() { return values_.data(); }
  const double* data() const { return values_.data(); }
  bool operator==(const Amounts&) const = default;

 private:
  std::array<double, N> values_{};
};

struct Declaration {
  // Balance sheet, section "B ": current year rows 1-2, previous year rows 3-4.
  Amounts<21> A_ACTI1, A_ACTI2;
  Amounts<32> A_PASI1, A_PASI2;
  // Profit and loss (values 1-50) and distribution (values 51-63), "PE".
  Amounts<50> A_RESU1, A_RESU2;
  Amounts<13> A_DIST1, A_DIST2;
  // Totals of the deduction sections "D1" to "D8".
  Amounts<33> A_DEDUC;

  // Regime globals (identification page 3, section "I3").
  std::string M_REGTRIBU = "0";
  std::string M_REGGRUPO = " ", M_REGCONJU = " ", M_REGFUSIO = " ";
  std::string M_REGPARAI = " ", M_REGVINCU = " ", M_RESERCAN = " ";
  std::string M_REGDEDU1 = " ", M_REGDEDU2 = " ", M_REGDEDU3 = " ", M_REGDEDU4 = " ";
  std::string M_REGDEDU5 = " ", M_REGDEDU6 = " ", M_REGDEDU7 = " ";
  double M_TIPOCOOP = 0;
  std::string M_TIPOTRAN = "1";
  std::string M_REDUDIME = "0";
  // Adjustment and transparency figures.
  double M_AJUSPOSI = 0, M_AJUSNEGA = 0, M_BASETRAN = 0;
  double M_RESITRAN = 0, M_NORETRAN = 0, M_NOIDTRAN = 0;
  double M_APOYTRAN = 0, M_RETETRAN = 0;

  bool operator==(const Declaration&) const = default;
};

}  // namespace talvera

#endif  // TALVERA_STORE_DECLARATION_H_
