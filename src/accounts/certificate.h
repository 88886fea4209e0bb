// The certificate of the general meeting: sections "CJ" (the certificate)
// and "CE" (columns 18-25 of its row: the date the meeting was held).
//
// "CJ" row 1 (77 characters):
//   1 model "1".."8" | 2-16 place | 17-24 certificate date | 25-27, 28-30
//   audit report pages | 31-45 newspaper | 46-53 its date | 54-61 gazette date
//   | 62 convocation "1"/"2" | 63-65 partners present | 66-68 % present |
//   69-71 partners represented | 72-74 % represented | 75-77 % approving
// rows 2 and 3: the application of the result; row 4: how the meeting was
// convened (models 5, 6) or, with row 5, the approval of the minutes
// (models 3, 4).  Dates are "dd-mm-yy", numbers right-aligned.
#ifndef TALVERA_ACCOUNTS_CERTIFICATE_H_
#define TALVERA_ACCOUNTS_CERTIFICATE_H_

#include <string>
#include <vector>

#include "platform/date.h"

namespace talvera {

struct RunContext;

struct Certificate {
  std::string model = " ";            // "1".."8", blank when none
  std::string place = std::string(15, ' ');
  Date certificate_date;
  double audit_from = 0, audit_to = 0;
  std::string newspaper = std::string(15, ' ');
  Date newspaper_date, gazette_date;
  std::string convocation = "1";
  double present = 0, present_pct = 0, represented = 0, represented_pct = 0, approving_pct = 0;
  std::string result1 = std::string(60, ' '), result2 = std::string(60, ' ');
  std::string line4 = std::string(60, ' '), line5 = std::string(60, ' ');
};

// The certificate of the text rows of "CJ" (blank data, model blank, when
// there are none; missing rows blank).
Certificate DecodeCertificate(const std::vector<std::string>& rows);

// Row 1 of "CJ" (77 characters).
std::string EncodeCertificateRow(const Certificate& c);

// The meeting date of the "CE" rows (columns 18-25); blank without "CE".
Date MeetingDate(const std::vector<std::string>& ce_rows);

// The model as a number 1..8; 0 when blank or not a model.
int ModelNumber(const Certificate& c);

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
