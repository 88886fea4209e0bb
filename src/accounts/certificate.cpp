#include "accounts/certificate.h"

#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"

namespace talvera {

ResultLines ProposedResultLines(double result, const std::string& stored1,
                                const std::string& stored2) {
  constexpr size_t kWidth = 60;
  const auto line = [](std::string_view text) { return PadRight(text, kWidth); };
  const double r = Round(result, 2);
  if (r < 0) {
    return {line("LAS PERDIDAS DEL EJERCICIO POR IMPORTE DE " + Str(-r, 11, 2) + " EUROS,"),
            line("SE COMPENSARAN CON LOS BENEFICIOS FUTUROS.")};
  }
  if (r == 0) return {line("NO HAY RESULTADOS POSITIVOS NI NEGATIVOS QUE APLICAR."), line("")};
  const std::string_view first = stored1;
  const auto begins = [&](std::string_view prefix) { return first.substr(0, prefix.size()) == prefix; };
  if (begins("LAS BENEFICIOS")) {
    return {line("EL RESULTADO SE APLICA SEGUN LOS TERMINOS DE LA MEMORIA."), line("")};
  }
  if (!IsBlank(first) && !begins("LAS PERDIDAS") && !begins("NO HAY RESULTADOS") &&
      !begins("EL RESULTADO")) {
    return {line(stored1), line(stored2)};
  }
  const std::string prefix = "LAS BENEFICIOS DEL EJERCICIO POR IMPORTE DE ";
  const std::string applied = "SE APLICAN SEGUN LOS TERMINOS DE LA MEMORIA.";
  const std::string amount = Str(r, 11, 2);
  const size_t room = kWidth - prefix.size() - std::string_view(" EUROS,").size();
  if (Trim(amount).size() <= room) {
    return {line(prefix + amount.substr(amount.size() - room) + " EUROS,"), line(applied)};
  }
  return {line(prefix + amount), line("EUROS, " + applied)};
}

}  // namespace talvera
