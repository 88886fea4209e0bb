#include "accounts/certificate.h"

#include "platform/dbf_value.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"

namespace talvera {
namespace {

std::string Cols(const std::string& row, size_t first, size_t width) {
  return PadRight(Columns(row, first, width), width);
}

double NumberAt(const std::string& row, size_t first, size_t width) {
  double v = 0;
  (void)ParseNumber(Columns(row, first, width), &v);
  return v;
}

std::string DateText(Date d) { return Dtoc(d); }

std::string Row(const std::vector<std::string>& rows, size_t n) {
  return n < rows.size() ? rows[n] : std::string();
}

}  // namespace

Certificate DecodeCertificate(const std::vector<std::string>& rows) {
  Certificate c;
  if (rows.empty()) return c;
  const std::string r = rows[0];
  c.model = Cols(r, 1, 1);
  c.place = Cols(r, 2, 15);
  c.certificate_date = Ctod(Columns(r, 17, 8));
  c.audit_from = NumberAt(r, 25, 3);
  c.audit_to = NumberAt(r, 28, 3);
  c.newspaper = Cols(r, 31, 15);
  c.newspaper_date = Ctod(Columns(r, 46, 8));
  c.gazette_date = Ctod(Columns(r, 54, 8));
  c.convocation = Cols(r, 62, 1);
  c.present = NumberAt(r, 63, 3);
  c.present_pct = NumberAt(r, 66, 3);
  c.represented = NumberAt(r, 69, 3);
  c.represented_pct = NumberAt(r, 72, 3);
  c.approving_pct = NumberAt(r, 75, 3);
  c.result1 = Cols(Row(rows, 1), 1, 60);
  c.result2 = Cols(Row(rows, 2), 1, 60);
  c.line4 = Cols(Row(rows, 3), 1, 60);
  c.line5 = Cols(Row(rows, 4), 1, 60);
  return c;
}

std::string EncodeCertificateRow(const Certificate& c) {
  return PadRight(c.model, 1) + PadRight(c.place, 15) + DateText(c.certificate_date) +
         Str(c.audit_from, 3) + Str(c.audit_to, 3) + PadRight(c.newspaper, 15) +
         DateText(c.newspaper_date) + DateText(c.gazette_date) + PadRight(c.convocation, 1) +
         Str(c.present, 3) + Str(c.present_pct, 3) + Str(c.represented, 3) +
         Str(c.represented_pct, 3) + Str(c.approving_pct, 3);
}

Date MeetingDate(const std::vector<std::string>& ce_rows) {
  if (ce_rows.empty()) return Date();
  return Ctod(Columns(ce_rows[0], 18, 8));
}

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

int ModelNumber(const Certificate& c) {
  const char m = c.model.empty() ? ' ' : c.model[0];
  return m >= '1' && m <= '8' ? m - '0' : 0;
}

}  // namespace talvera
