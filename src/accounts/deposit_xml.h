// The deposit document DEPOSITO.XML for the registry's deposit program.
//
// A fixed header and a flat list of key entries, one per line:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <Esquema xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
//
//   <Cabecera>
//   <CIF>B12345678</CIF>
//   ...
//   </Cabecera>
//
//   <Claves>
//   <Clave><Codigo>1010</Codigo><Valor>B12345678</Valor></Clave>
//   ...
//
//   </Claves>
//
//   </Esquema>
//
// lines ending in CR LF, none after the last.  A value that is empty (0, a
// blank text, an empty date) writes no entry at all.  Every value is plain
// ASCII: texts go through F_ALFAXML, and the characters XML gives a meaning
// ("&", "<", ">", quotation mark, apostrophe) are written as character
// entities, so the document is always well-formed.
#ifndef TALVERA_ACCOUNTS_DEPOSIT_XML_H_
#define TALVERA_ACCOUNTS_DEPOSIT_XML_H_

#include <string>
#include <string_view>

#include "platform/date.h"

namespace talvera {

struct RunContext;
class PrintSession;

// "\D2_2016\nnn\DEPOSITO.XML" of company `number`.
std::string DepositPath(int number);

// Writes the whole document of MNUMERO to DepositPath.  True when it was
// written; false after the failure was shown (the error window when the
// file cannot be created, row 23 when it could not be written).
bool CUEN_XML(RunContext& ctx);

// Moves `advance` lines down (MLIN) to column `column` (MCOL) and writes
// `text` unchanged.  Returns true.
bool F_XMLSIM(PrintSession& ps, int advance, int column, std::string_view text);

// One key entry on the next line at column 0, unless the value is empty
// (0 once rounded to 2 decimals, a text of blanks, an empty date); false when
// nothing was written.  Numbers with 2 decimals (1234.50, -80.00), or in
// `width` with `decimals` (years, months, days: 2016, 3); dates dd.mm.yyyy;
// texts through F_ALFAXML, trimmed at both ends.
bool F_XMLCOD(PrintSession& ps, int code, double value);
bool F_XMLCOD(PrintSession& ps, int code, double value, int width, int decimals);
bool F_XMLCOD(PrintSession& ps, int code, Date value);
bool F_XMLCOD(PrintSession& ps, int code, std::string_view text);
inline bool F_XMLCOD(PrintSession& ps, int code, const char* text) {
  return F_XMLCOD(ps, code, std::string_view(text));
}

// The XML value filter: right-trimmed; code page 850 characters 32-93, 95
// and 97-122 kept, ñ Ñ Ç ç á é í ó ú as n N C c a e i o u, any other a
// space.  The length does not change.
std::string F_ALFAXML(std::string_view text);

// A value that bypasses the filter (the CIF, the e-mail) made plain ASCII:
// the letters of F_ALFAXML converted alike, other characters outside
// printable ASCII as spaces.
std::string XmlAscii(std::string_view text);

// "&", "<", ">", quotation mark and apostrophe as character entities.
std::string XmlEscape(std::string_view text);

// The blocks of key entries: the distribution of the result (2016, 2015)
// and the memoria figure 94705; the balance sheet; the profit and loss
// account.
void XMLDISTR(PrintSession& ps);
void XMLBALAN(PrintSession& ps);
void XMLRESUL(PrintSession& ps);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_DEPOSIT_XML_H_
