// The certificate of the general meeting: the proposals of the screen for
// the application of the result.  The layout of "CJ" and "CE" is
// Certificate (model/text_rows.h).
#ifndef TALVERA_ACCOUNTS_CERTIFICATE_H_
#define TALVERA_ACCOUNTS_CERTIFICATE_H_

#include <string>

#include "model/text_rows.h"

namespace talvera {

// The two lines of the application of the result (60 characters each) the
// certificate screen proposes for the result of the year, given the stored
// lines:
// - a loss: "LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE " + the loss (width 11,
//   2 decimals) + " EUROS," / "SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.";
// - zero: "NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR." / blank;
// - a profit, the stored line 1 blank or one of the standard texts of a
//   loss, of zero or "EL RESULTADO ...": "LAS BENEFICIOS DEL EJERCICIO POR
//   IMPORTE DE " + the profit + " EUROS," / "SE APLICAN SEGUN LOS TERMINOS DE
//   LA MEMORIA.".  The profit is written in the 9 characters the line has
//   left; a profit of a million or more, in its own width, ends line 1 and
//   " EUROS," begins line 2, so no part of the text is ever cut off;
// - a profit, the stored line 1 the profit text above: "EL RESULTADO SE
//   APLICA SEGUN LOS TERMINOS DE LA MEMORIA." / blank, so that visits
//   alternate between the two standard proposals;
// - a profit, any other stored text (typed by the user): kept as it is.
struct ResultLines {
  std::string line1, line2;
};
ResultLines ProposedResultLines(double result, const std::string& stored1,
                                const std::string& stored2);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_CERTIFICATE_H_
