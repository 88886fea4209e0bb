// The application of the result the certificate proposes.
#include "accounts/certificate.h"

#include <gtest/gtest.h>

#include <string>

namespace talvera {
namespace {

std::string Pad(const std::string& s) { return s + std::string(60 - s.size(), ' '); }

TEST(ProposedResultLinesTest, ShouldProposeTheStandardLinesOfEachResult) {
  const std::string blank(60, ' ');
  const std::string profit1 = "LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE   1234.56 EUROS,";
  const std::string profit2 = Pad("SE APLICAN SEGUN LOS TERMINOS DE LA MEMORIA.");
  const std::string memoria = Pad("EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA.");
  const std::string typed1 = Pad("A RESERVAS VOLUNTARIAS");
  const std::string typed2 = Pad("Y EL RESTO A DIVIDENDOS");
  struct Case {
    const char* what;
    double result;
    std::string stored1, stored2, line1, line2;
  };
  const Case cases[] = {
      {"loss", -1234.56, typed1, typed2,
       "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE     1234.56 EUROS,",
       Pad("SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.")},
      {"loss rounded", -0.004, typed1, typed2,
       Pad("NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR."), blank},
      {"zero", 0, profit1, profit2, Pad("NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR."),
       blank},
      {"profit, nothing stored", 1234.56, blank, blank, profit1, profit2},
      {"profit after a loss", 1234.56,
       "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE       10.00 EUROS,", blank, profit1, profit2},
      {"profit after zero", 1234.56, Pad("NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR."),
       blank, profit1, profit2},
      {"profit after the memoria text", 1234.56, memoria, blank, profit1, profit2},
      {"profit after the profit text", 1234.56, profit1, profit2, memoria, blank},
      {"profit after a typed text", 1234.56, typed1, typed2, typed1, typed2},
      {"the largest profit of nine characters", 999999.99, blank, blank,
       "LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE 999999.99 EUROS,", profit2},
      {"a million", 1000000, blank, blank,
       Pad("LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE  1000000.00"),
       Pad("EUROS, SE APLICAN SEGUN LOS TERMINOS DE LA MEMORIA.")},
  };
  for (const Case& c : cases) {
    const ResultLines r = ProposedResultLines(c.result, c.stored1, c.stored2);
    EXPECT_EQ(r.line1, c.line1) << c.what;
    EXPECT_EQ(r.line2, c.line2) << c.what;
    EXPECT_EQ(r.line1.size(), 60u) << c.what;
    EXPECT_EQ(r.line2.size(), 60u) << c.what;
  }
}

}  // namespace
}  // namespace talvera
