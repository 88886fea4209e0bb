// The code tables of the program: fixed texts numbered from 1 that the
// identification, regime, person and form screens show for a code.
//
//   A_CARGO[3]       "ADMIN.MANCOMU." (position 3 of a person)
//   A_REGIM[k + 1]   the name of tax regime code k ("0" is the general one)
#ifndef TALVERA_SHELL_CODE_TABLES_H_
#define TALVERA_SHELL_CODE_TABLES_H_

#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

namespace talvera {

// N fixed texts numbered 1 to N.
template <size_t N>
class CodeTable {
 public:
  static constexpr int kSize = static_cast<int>(N);

  constexpr explicit CodeTable(std::array<std::string_view, N> texts) : texts_(texts) {}

  // REQUIRES: 1 <= n <= N.
  constexpr std::string_view operator[](int n) const {
    assert(n >= 1 && n <= kSize);
    return texts_[static_cast<size_t>(n - 1)];
  }
  constexpr int size() const { return kSize; }

 private:
  std::array<std::string_view, N> texts_;
};

// Positions of a person in the company (14 characters each).
inline constexpr CodeTable<12> A_CARGO({
    "ADMIN.UNICO   ",
    "ADMIN.SOLIDAR.",
    "ADMIN.MANCOMU.",
    "CONSEJ.DELEGA.",
    "PRESID.CONSEJO",
    "VICEPRES.CONS.",
    "SECRETAR.CONS.",
    "VOCAL CONSEJO ",
    "APODERADO     ",
    "AUDITOR       ",
    "SOLO SOCIO    ",
    "REPRESENTANTE ",
});

// Tax regimes; element k + 1 names regime code k.
inline constexpr CodeTable<10> A_REGIM({
    "REGIMEN GENERAL",
    "REG.FISCAL TITULO II LEY 49/2002",
    "ENTIDAD PARCIALMENTE EXENTA",
    "AGRUP.I.E./UTE/TRANS.",
    "SOCIEDAD COOPERATIVA",
    "SOC.INVER.MOBIL./FDO.INV.FIN.",
    "SOC.INVER.INMOB./FDO.INV.FIN.(1%)",
    "COMUNIDAD TITULAR MONTES VECINAL.",
    "OTROS REGIMENES ESPECIALES",
    "ESTABLECIMIENTO PERMANENTE",
});

// Kinds of fiscal transparency entity.
inline constexpr CodeTable<5> A_TRANS({
    "SOC.VALORES EXTRA.",
    "DESACTIVADA",
    "AGRUP.INT.ECO./UTE",
    "AGRUP.EUROPEA I.E.",
    "ENTIDAD ZEC       ",
});

// Kinds of cooperative.
inline constexpr CodeTable<3> A_COOPE({
    "COOP.PROTEGIDA    ",
    "COOP.ESPEC.PROTEG.",
    "RESTO COOPERATIVAS",
});

}  // namespace talvera

#endif  // TALVERA_SHELL_CODE_TABLES_H_
