#include "support/identification_keys.h"

namespace talvera::testing {
namespace {

// A field typed full leaves by itself (confirm mode off); a shorter value
// needs Enter.
std::string Field(const std::string& value, size_t width) {
  return value.size() >= width ? value : value + "{Enter}";
}

}  // namespace

std::string Page1Keys(const NewCompanyPage1& p) {
  return Field(p.deleg, 20) + Field(p.admin, 20) + Field(p.codigadm, 5) +  // form 1
         Field(p.perini, 6) + Field(p.perfin, 6) + Field(p.periodo, 1) + Field(p.cnae, 4) +
         Field(p.nif, 10) + Field(p.name, 35) +  // form 3
         Field(p.codigvia, 2) + Field(p.nombrvia, 30) + Field(p.numervia, 3) +
         Field(p.escalvia, 2) + Field(p.pisovia, 2) + Field(p.puertvia, 2) +
         Field(p.telefono, 10) +                                           // form 4
         Field(p.munic, 25) + Field(p.provi, 20) + Field(p.codigpos, 5) +  // form 5
         Field(p.tomo, 6) + Field(p.folio, 6) + Field(p.hoja, 8) +         // form 6
         "{Enter}";                                                        // ¿ CORRECTO ?
}

}  // namespace talvera::testing
