// Keys that fill identification page 1 of a new company, for tests that
// create companies through the screens.
//
//   NewCompanyPage1 page;                 // a complete company, name ALFA SL
//   page.name = "BETA SA";
//   d.Type("1+" + Page1Keys(page) + "+");  // main menu, "+", page 1, "Alta Número"
#ifndef TALVERA_TESTS_SUPPORT_IDENTIFICATION_KEYS_H_
#define TALVERA_TESTS_SUPPORT_IDENTIFICATION_KEYS_H_

#include <string>

namespace talvera::testing {

// The values typed on page 1, as the user types them (ASCII; dates as six
// digits "ddmmyy", empty to keep the date shown).
struct NewCompanyPage1 {
  std::string deleg = "DELEGACION MADRID";
  std::string admin = "ADMON CENTRO";
  std::string codigadm = "28601";
  std::string perini;
  std::string perfin;
  std::string periodo = "1";
  std::string cnae = "6201";
  std::string nif = "B12345678";
  std::string name = "ALFA SL";
  std::string codigvia = "CL";
  std::string nombrvia = "MAYOR";
  std::string numervia = "12";
  std::string escalvia = "A";
  std::string pisovia = "3";
  std::string puertvia = "B";
  std::string telefono = "915550000";
  std::string munic = "MADRID";
  std::string provi = "MADRID";
  std::string codigpos = "28013";
  std::string tomo = "1234";
  std::string folio = "56";
  std::string hoja = "M-123";
};

// The keys that type every field of page 1 in order (a field typed full is
// left by itself, a shorter one with Enter) and accept the page at
// "¿ CORRECTO ?" with Enter; "Alta Número" is asked next.
std::string Page1Keys(const NewCompanyPage1& page);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_IDENTIFICATION_KEYS_H_
