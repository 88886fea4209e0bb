#include "model/filing_check.h"

#include <string_view>

#include "model/balance.h"
#include "model/profit_loss.h"
#include "model/proration.h"
#include "model/tax_ids.h"
#include "model/text_rows.h"
#include "platform/cp850_literal.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"

namespace talvera {
namespace {

// Where each thing is put right: the option of the declaration menu, its
// page and field.
constexpr std::string_view kAtPage1 = "Opción 1 Identificación, pág. 1: "_cp850;
constexpr std::string_view kAtPersons = "Opción 1 Identificación, pág. 4: "_cp850;
constexpr std::string_view kAtShareholders = "Opción 5, [1] Participaciones, socios: "_cp850;
constexpr std::string_view kAtMembers = "Opción 5, [4] Agrup.Int.Econ./UTE, socios: "_cp850;
constexpr std::string_view kAtBank = "Opción 7 Acabar, datos finales: Código bancario IBAN"_cp850;
constexpr std::string_view kAtBalance = "Opción 2 Balance: activo y patrimonio neto y pasivo de "_cp850;
constexpr std::string_view kAtSettlement =
    "Opción 5, [8] Liquidación: correcciones y liquidación de nuevo"_cp850;
constexpr std::string_view kAtCertificate = "Opción 6 Cuentas Anuales, [3] Certificación Junta"_cp850;

// Persons of "I4" the filing file carries: administrators (an office
// "1"-"9" or "R") and signers of the return or of the certificate.
constexpr std::string_view kAdministratorOffices = "123456789R";

// Who a tax number belongs to, for the message.
struct Holder {
  std::string_view role;   // "de la empresa", "de un socio" ...
  std::string where;       // where it is typed
  bool judge_unknown_form;  // a text that is no Spanish tax number is a finding too
};

std::string Trimmed(std::string_view text) { return std::string(Trim(text)); }

// The company number in three digits, as file names carry it ("007").
std::string ThreeDigits(int company) {
  const std::string digits = std::to_string(company);
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

std::string Amount(double x) { return Trimmed(Transform(x, "99,999,999.99")); }

std::string Cut(std::string text) {
  if (text.size() > kFindingWidth) text.resize(kFindingWidth);
  return text;
}

class Findings {
 public:
  void Add(std::string what, std::string where) {
    list_.push_back({Cut(std::move(what)), Cut(std::move(where))});
  }

  // The finding of a tax number, when there is one.
  void TaxId(std::string_view id, const Holder& h) {
    switch (CheckTaxId(id)) {
      case TaxIdCheck::kValid:
        return;
      case TaxIdCheck::kBlank:
        return Add("Falta el N.I.F. "_cp850 + std::string(h.role), h.where);
      case TaxIdCheck::kWrongControl:
        return Add("El N.I.F. " + Trimmed(id) + " " + std::string(h.role) +
                       " tiene mal el carácter de control"_cp850,
                   h.where);
      case TaxIdCheck::kUnknownForm:
        if (!h.judge_unknown_form) return;
        return Add("El N.I.F. " + Trimmed(id) + " " + std::string(h.role) +
                       " no tiene la forma de un N.I.F.",
                   h.where);
    }
  }

  std::vector<Finding> Take() { return std::move(list_); }

 private:
  std::vector<Finding> list_;
};

bool CarriedByTheFilingFile(const PersonRows& p) {
  const char office = p.Office();
  return (office != ' ' && kAdministratorOffices.find(office) != std::string_view::npos) ||
         p.signs_return == "+" || p.signs_certificate == "+";
}

void CheckCompanyId(const CompanySnapshot& s, Findings& f) {
  f.TaxId(s.Text("NIF"), {"de la empresa", std::string(kAtPage1) + "N.I.F.", true});
}

void CheckPersonIds(const CompanySnapshot& s, Findings& f) {
  for (const PersonRows& p : DecodePersons(s.TextRows("I4"))) {
    if (p.Blank() || !CarriedByTheFilingFile(p)) continue;
    f.TaxId(p.nif, {"de una persona", std::string(kAtPersons) + Trimmed(p.name),
                    false});
  }
  for (const std::string& row : s.TextRows("P2")) {
    const ShareholderRow r = ShareholderRow::Decode(row);
    f.TaxId(r.nif, {"de un socio", std::string(kAtShareholders) + Trimmed(r.name), false});
  }
  if (s.declaration.M_REGTRIBU != "3") return;  // members are filed for regime 3 only
  for (const std::string& row : s.TextRows("T1")) {
    const MemberRow m = MemberRow::Decode(row);
    if (m.kind == "N") continue;  // members not identified have no number
    f.TaxId(m.nif, {"de un socio", std::string(kAtMembers) + Trimmed(m.name), false});
  }
}

void CheckBank(const CompanySnapshot& s, Findings& f) {
  const std::string account = BankData::Decode(s.TextRows("BA")).Account();
  if (IsBlank(account)) return;  // no account: paid in cash or nothing to pay
  switch (CheckIban("ES" + account)) {
    case IbanCheck::kValid:
      return;
    case IbanCheck::kWrongLength:
      return f.Add("El IBAN de la cuenta no tiene 24 caracteres (ES y 22 cifras)", std::string(kAtBank));
    case IbanCheck::kWrongCheckDigits:
      return f.Add("Los dígitos de control del IBAN ES"_cp850 + account.substr(0, 2) +
                       " no cuadran con la cuenta",
                   std::string(kAtBank));
  }
}

void CheckBalance(const CompanySnapshot& s, Findings& f) {
  const Declaration& d = s.declaration;
  const struct {
    const char* year;
    double difference;
  } years[] = {{"2016", bal::Difference(d.A_ACTI1, d.A_PASI1)},
               {"2015", bal::Difference(d.A_ACTI2, d.A_PASI2)}};
  for (const auto& y : years) {
    if (Round(y.difference, 2) == 0) continue;
    f.Add(std::string("El balance de ") + y.year + " no cuadra: el activo menos el pasivo da " +
              Amount(y.difference),
          std::string(kAtBalance) + y.year);
  }
}

void CheckSettlement(const CompanySnapshot& s, Findings& f) {
  if (s.Present("A1")) {
    const double result = Round(pe::ResultOfTheYear(s.declaration.A_RESU1), 2);
    const double opening = Round(s.Value({"A1", 1, 1}), 2);
    if (result != opening) {
      f.Add("P. y G. da " + Amount(result) + "; las correcciones parten de " + Amount(opening),
            std::string(kAtSettlement));
    }
  }
  const std::string estado = s.Text("ESTADO");
  if (!s.Present("L5")) {
    f.Add("No se ha hecho la liquidación del impuesto"_cp850, std::string(kAtSettlement));
  } else if (estado != "L " && estado != "- " && estado != "+ ") {
    f.Add("La liquidación es anterior al último cambio de los datos"_cp850, std::string(kAtSettlement));
  }
}

void CheckFinishingData(const CompanySnapshot& s, const CheckFacts& facts, Findings& f) {
  bool signer = false;
  for (const PersonRows& p : DecodePersons(s.TextRows("I4"))) {
    if (p.Blank() || p.signs_return != "+") continue;
    signer = true;
    if (p.office_data.AppointedDate().blank()) {
      f.Add("Falta la fecha de nombramiento de un firmante de la declaración"_cp850,
            "Opción 1, pág. 4, fecha del cargo: "_cp850 + Trimmed(p.name));
    }
  }
  if (!signer) {
    f.Add("Nadie firma la declaración del impuesto"_cp850,
          std::string(kAtPersons) + "Firma I.Sociedades [+]");
  }
  const Date start = s.DateField("PERINI");
  const Date end = s.DateField("PERFIN");
  if (start.blank() || end.blank()) {
    f.Add("Falta el principio o el final del periodo impositivo", std::string(kAtPage1) + "Periodo");
  } else if (!PeriodHolds(start, end, facts.fiscal_year)) {
    f.Add("El periodo impositivo " + Dtoc(start, true) + " a " + Dtoc(end, true) +
              " no es posible en " + std::to_string(facts.fiscal_year),
          std::string(kAtPage1) + "Periodo");
  }
}

void CheckCertificate(const CompanySnapshot& s, Findings& f) {
  if (!s.Present("CJ")) return;
  const Certificate c = Certificate::Decode(s.TextRows("CJ"));
  const int model = c.ModelNumber();
  if (MeetingDate(s.TextRows("CE")).blank()) {
    f.Add("Falta la fecha en que se celebró la Junta"_cp850,
          std::string(kAtCertificate) + ": La Junta se celebró el"_cp850);
  }
  if (model % 2 == 0 && model > 0 && (c.audit_from == 0 || c.audit_to == 0)) {
    f.Add("La certificación es con auditoría y no da las hojas del informe"_cp850,
          std::string(kAtCertificate) + ": Informe de Auditores");
  }
  if (model >= 3 && model <= 6 && c.approving_pct == 0) {
    f.Add("Los acuerdos de la Junta aparecen adoptados por el 0 % del capital",
          std::string(kAtCertificate) + ": Acuerdos adoptados");
  }
}

bool MemoriaPresent(const CompanySnapshot& s) {
  for (const auto& [code, rows] : s.numeric) {
    if (!code.empty() && code[0] == 'M' && !rows.empty()) return true;
  }
  return false;
}

void CheckDepositTexts(const CompanySnapshot& s, const CheckFacts& facts, Findings& f) {
  if (!MemoriaPresent(s)) {
    f.Add("Falta la memoria (cuadros normalizados)",
          "Opción 6 Cuentas Anuales, [1] Memoria Anual"_cp850);
  }
  if (!s.Present("IG")) {
    f.Add("Falta el informe de gestión"_cp850, "Opción 6 Cuentas Anuales, [2] Informe de Gestión"_cp850);
  }
  if (!s.Present("CJ")) f.Add("Falta la certificación de la Junta"_cp850, std::string(kAtCertificate));
  if (!facts.deposit_file_present) {
    f.Add("Falta " + DepositFileName(s.company) + ", el depósito que se rellena"_cp850,
          "Lo crea el programa D2_2016 del Registro Mercantil: nuevo depósito "_cp850 +
              ThreeDigits(s.company));
  }
}

}  // namespace

std::string DepositFileName(int company) {
  return "\\D2_2016\\" + ThreeDigits(company) + "\\DEPOSITO.XML";
}

std::vector<Finding> CheckDeclaration(const CompanySnapshot& s, CheckFor moment,
                                      const CheckFacts& facts) {
  Findings f;
  const bool tax = moment != CheckFor::kDeposit;
  CheckCompanyId(s, f);
  if (tax) {
    CheckPersonIds(s, f);
    CheckFinishingData(s, facts, f);
  }
  CheckBalance(s, f);
  if (tax) CheckSettlement(s, f);
  if (moment != CheckFor::kFilingFile) CheckCertificate(s, f);
  if (moment == CheckFor::kDeposit) CheckDepositTexts(s, facts, f);
  if (tax) CheckBank(s, f);
  return f.Take();
}

}  // namespace talvera
