#include "sample/sample_declarations.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "model/balance.h"
#include "model/declaration.h"
#include "model/deductions.h"
#include "model/filing_check.h"
#include "model/memoria.h"
#include "model/profit_loss.h"
#include "model/special_regime_rules.h"
#include "model/tax_ids.h"
#include "model/text_rows.h"
#include "platform/console_io.h"
#include "platform/cp850_literal.h"
#include "platform/file_system.h"
#include "platform/number_text.h"
#include "shell/db.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/startup.h"
#include "store/datosini.h"
#include "store/sections.h"
#include "store/store.h"
#include "tax/adjustments.h"
#include "tax/settlement.h"

namespace talvera {
namespace {

// ---- A workstation without a terminal ---------------------------------------------

// Enter for every key asked: each screen is accepted as it is shown.  A
// screen that keeps asking (an error window, a refusal) would never end:
// after kMaxKeys keys of one company the writer gives up.
class AcceptingKeys : public KeySource {
 public:
  static constexpr int kMaxKeys = 400;
  Key WaitKey() override {
    if (++keys_ > kMaxKeys) throw std::runtime_error("a screen did not accept its page as shown");
    return kEnter;
  }
  bool KeyPending() override { return false; }
  void Flush() override {}
  void Restart() { keys_ = 0; }

 private:
  int keys_ = 0;
};

class NoDisplay : public Display {
 public:
  void Present(const Screen&) override {}
  void Bell() override {}
  bool HasColour() const override { return true; }
};

void Check(const Status& s, const std::string& what) {
  if (!s.ok()) throw std::runtime_error(what + ": " + s.ToString());
}

// ---- Numbers the way the program keeps them -----------------------------------------

// A personal NIF as the NIF fields store it: the number right-aligned in 9
// and its letter.
std::string PersonalNif(long long number) {
  return Str(static_cast<double>(number), 9) + NifLetter(number);
}

// An entity's NIF: its kind, 7 digits and the control its kind takes.
std::string EntityNif(char kind, std::string_view digits) {
  const bool letter = std::string_view("NPQRSW").find(kind) != std::string_view::npos;
  return kind + std::string(digits) + (letter ? CifControlLetter(digits) : CifControlDigit(digits));
}

// The bank row of an account of 20 digits.
BankData Bank(std::string_view account, bool cash = false) {
  BankData b;
  b.A_BANCO[1] = IbanCheckDigits(account);
  for (int i = 2; i <= 6; ++i) b.A_BANCO[i] = std::string(account.substr(4 * (i - 2), 4));
  b.A_BANCO[8] = cash ? "+" : " ";
  return b;
}

std::string Digits3(int number) {
  const std::string n = std::to_string(number);
  return std::string(n.size() < 3 ? 3 - n.size() : 0, '0') + n;
}

// ---- What a declaration holds ----------------------------------------------------------

struct CompanyRow {
  std::string name, nif, cnae, via = "CL", street, house, postcode, municipality, province,
      phone, deleg, admin, codigadm, tomo, folio, hoja;
};

struct Sample {
  CompanyRow row;
  I3Data i3;
  std::vector<ActivityRow> activities;
  std::vector<PersonRows> persons;
  std::vector<ShareholderRow> shareholders;
  std::vector<ParticipationRow> participations;
  std::vector<MemberRow> members;
  // Balance sheets without the result of the year and without cash (both
  // computed), accounts, distributions' applications.
  Declaration d;
  // Applications of the distribution of each year (elements 4-11) as
  // shares of a positive result, by element.
  std::map<int, double> applied16, applied15;
  std::map<std::string, std::map<int, double>> numeric;  // entered values of other sections
  std::optional<BankData> bank;
  Certificate certificate;
  Date meeting;
  ManagementReport report;
  std::optional<GroupData> group;
  std::optional<RestructuringData> restructuring;
};

PersonRows Administrator(long long nif, std::string name, char office, std::string_view appointed,
                         std::string notary, bool signs = true, char at_meeting = 'P') {
  PersonRows p;
  p.nif = PersonalNif(nif);
  p.name = std::move(name);
  p.kind = "F";
  p.office = std::string(1, office);
  p.signs_return = signs ? "+" : " ";
  p.signs_certificate = signs ? "+" : " ";
  p.at_meeting = std::string(1, at_meeting);
  p.signs_accounts = "+";
  p.office_data.appointed = std::string(appointed);
  p.office_data.duration = "06";
  p.office_data.notary = std::move(notary);
  p.office_data.province = "28";
  p.office_data.address = "MADRID";
  return p;
}

ShareholderRow Shareholder(std::string nif, std::string name, char kind, double amount,
                           double percentage, std::string province = "28") {
  ShareholderRow r;
  r.nif = std::move(nif);
  r.name = std::move(name);
  r.kind = std::string(1, kind);
  r.amount = amount;
  r.percentage = percentage;
  r.province = std::move(province);
  return r;
}

void Staff(I3Data& i3, int permanent16, int permanent15, int temporary16, int temporary15) {
  const auto six = [](int n) { return Str(n, kApersoWidth); };
  i3.APERSO(1) = six(permanent16);
  i3.APERSO(2) = six(permanent15);
  i3.APERSO(3) = six(temporary16);
  i3.APERSO(4) = six(temporary15);
  // 2015 and 2016: disabled, men and women at the end of the year.
  const int men15 = (permanent15 + 1) / 2, men16 = (permanent16 + 1) / 2;
  const int values[] = {0, men15, temporary15, permanent15 - men15, 0,
                        0, men16, temporary16, permanent16 - men16, 0};
  for (int i = 0; i < 10; ++i) i3.APERSO(5 + i) = six(values[i]);
}

I3Data RegimePage(char regime) {
  I3Data i3;
  for (int n = 1; n <= kAregimCount; ++n) i3.AREGIM(n) = " ";
  i3.AREGIM(i3::kRegime) = std::string(1, regime);
  i3.M_HOJASREG = "8   ";
  i3.M_FECHAFIR = Date::FromYmd(2017, 3, 30);
  return i3;
}

ManagementReport Report(std::initializer_list<std::string> lines) {
  ManagementReport r;
  int i = 0;
  for (const std::string& line : lines) r.lines[static_cast<size_t>(i++)] = line;
  return r;
}

// A universal meeting without audit: model 1.
Certificate UniversalMeeting(std::string place, std::string result) {
  Certificate c;
  c.model = "1";
  c.place = std::move(place);
  c.certificate_date = Date::FromYmd(2017, 6, 30);
  c.result1 = std::move(result);
  return c;
}

// ---- The five companies ----------------------------------------------------------------

Sample Profit() {
  Sample s;
  s.row = {"ALFA DISTRIBUCIONES SL", EntityNif('B', "2812345"), "4639", "CL", "ALCALA",
           "120", "28009", "MADRID", "MADRID", "915550101", "DELEGACION MADRID",
           "ADMON RETIRO", "28603", "24512", "112", "M-432101"};
  s.i3 = RegimePage('0');
  s.i3.AREGIM(i3::kReducedSize) = "+";
  Staff(s.i3, 14, 13, 3, 2);
  s.activities = {{"COMERCIO AL POR MAYOR DE PRODUCTOS ALIMENTICIOS", "4639"}};
  s.persons = {Administrator(50123456, "MARTIN GARCIA LUIS", '1', "15-06-12", "LOPEZ RUIZ")};
  s.shareholders = {
      Shareholder(PersonalNif(50123456), "MARTIN GARCIA LUIS", 'F', 36000, 60),
      Shareholder(PersonalNif(50765432), "SANZ PEREZ ELENA", 'F', 24000, 40),
  };
  Declaration& d = s.d;
  // 2016: revenue, supplies, wages and social security, other expenses,
  // depreciation, financial income and expenses, the income tax.
  d.A_RESU1[1] = 1250000, d.A_RESU1[4] = -610000, d.A_RESU1[13] = -245000,
  d.A_RESU1[14] = -75000, d.A_RESU1[20] = -110000, d.A_RESU1[21] = -38000,
  d.A_RESU1[29] = 1500, d.A_RESU1[34] = -12500, d.A_RESU1[50] = -27000;
  d.A_RESU2[1] = 1080000, d.A_RESU2[4] = -540000, d.A_RESU2[13] = -222000,
  d.A_RESU2[14] = -68000, d.A_RESU2[20] = -102000, d.A_RESU2[21] = -36000,
  d.A_RESU2[34] = -14000, d.A_RESU2[50] = -4000;
  d.A_ACTI1[1] = 35000, d.A_ACTI1[3] = 420000, d.A_ACTI1[11] = 180000, d.A_ACTI1[13] = 265000;
  d.A_PASI1[1] = 60000, d.A_PASI1[5] = 12000, d.A_PASI1[6] = 334000, d.A_PASI1[15] = 180000,
  d.A_PASI1[24] = 45000, d.A_PASI1[29] = 160000, d.A_PASI1[30] = 57000;
  d.A_ACTI2[1] = 30000, d.A_ACTI2[3] = 440000, d.A_ACTI2[11] = 160000, d.A_ACTI2[13] = 170000;
  d.A_PASI2[1] = 60000, d.A_PASI2[5] = 12000, d.A_PASI2[6] = 240000, d.A_PASI2[15] = 210000,
  d.A_PASI2[24] = 40000, d.A_PASI2[29] = 150000, d.A_PASI2[30] = 30000;
  s.applied16 = {{7, 1.0}};  // all to voluntary reserves
  s.applied15 = {{7, 1.0}};
  s.numeric = {
      // The income tax added back, fines and penalties not deductible.
      {"A1", {{2, 27000}, {13, 1800}}},
      // Losses of 2013 and 2014 pending compensation.
      {"D5", {{18, 30000}, {19, 12000}}},
      // Double taxation of 2014 and the 2015 job creation incentive pending.
      {"D1", {{7, 1200}, {30, 2000}}},
      // Three payments on account.
      {"L5", {{5, 6000}, {6, 6500}, {7, 7000}}},
  };
  s.bank = Bank("21000418450200051332");
  s.certificate = UniversalMeeting("MADRID", "A RESERVAS VOLUNTARIAS.");
  s.meeting = Date::FromYmd(2017, 6, 30);
  s.report = Report({"LA CIFRA DE NEGOCIOS CRECIO UN 15,7 % SOBRE LA DE 2015,",
                     "CON MARGENES ESTABLES.", "LA PLANTILLA MEDIA PASO DE 15 A 17 PERSONAS.",
                     "", "SE HAN COMPENSADO LAS BASES NEGATIVAS DE 2013 Y 2014.", "",
                     "NO SE PREVEN RIESGOS SIGNIFICATIVOS PARA 2017.", ""});
  return s;
}

Sample Loss() {
  Sample s;
  s.row = {"BETA OBRAS Y REFORMAS SL", EntityNif('B', "4656789"), "4121", "AV", "DEL PUERTO",
           "45", "46021", "VALENCIA", "VALENCIA", "963330202", "DELEGACION VALENCIA",
           "ADMON VALENCIA", "46600", "9876", "54", "V-112233"};
  s.i3 = RegimePage('0');
  s.i3.AREGIM(i3::kReducedSize) = "+";
  Staff(s.i3, 6, 8, 4, 5);
  s.activities = {{"CONSTRUCCION DE EDIFICIOS RESIDENCIALES", "4121"}};
  s.persons = {Administrator(22334455, "FERRER LLORENS JOSE", '1', "10-01-14", "BOSCH MARTI")};
  s.shareholders = {Shareholder(PersonalNif(22334455), "FERRER LLORENS JOSE", 'F', 3006, 100,
                                "46")};
  Declaration& d = s.d;
  d.A_RESU1[1] = 420000, d.A_RESU1[4] = -260000, d.A_RESU1[13] = -118000,
  d.A_RESU1[14] = -32000, d.A_RESU1[20] = -48000, d.A_RESU1[21] = -22000,
  d.A_RESU1[34] = -9000, d.A_RESU1[50] = 17250;
  d.A_RESU2[1] = 610000, d.A_RESU2[4] = -360000, d.A_RESU2[13] = -140000,
  d.A_RESU2[14] = -38000, d.A_RESU2[20] = -39000, d.A_RESU2[21] = -20000,
  d.A_RESU2[34] = -7000, d.A_RESU2[50] = -1500;
  d.A_ACTI1[3] = 160000, d.A_ACTI1[9] = 17250, d.A_ACTI1[11] = 60000, d.A_ACTI1[13] = 95000;
  d.A_PASI1[1] = 3006, d.A_PASI1[5] = 601, d.A_PASI1[6] = 64143, d.A_PASI1[15] = 120000,
  d.A_PASI1[24] = 60000, d.A_PASI1[29] = 120000, d.A_PASI1[30] = 21000;
  d.A_ACTI2[3] = 182000, d.A_ACTI2[11] = 75000, d.A_ACTI2[13] = 110000;
  d.A_PASI2[1] = 3006, d.A_PASI2[5] = 601, d.A_PASI2[6] = 59643, d.A_PASI2[15] = 135000,
  d.A_PASI2[24] = 30000, d.A_PASI2[29] = 118000, d.A_PASI2[30] = 24000;
  s.applied15 = {{7, 1.0}};
  s.numeric = {
      // The income tax (a deferred tax asset) taken out.
      {"A1", {{22, 17250}}},
      // One payment on account, given back.
      {"L5", {{5, 1800}}},
  };
  s.bank = Bank("20770024003102575766");
  s.certificate = UniversalMeeting("VALENCIA", "A COMPENSAR CON BENEFICIOS FUTUROS.");
  s.meeting = Date::FromYmd(2017, 6, 28);
  s.report = Report({"LA CAIDA DE LA OBRA NUEVA HA REDUCIDO LA CIFRA DE NEGOCIOS", "UN 31 %.",
                     "LAS PERDIDAS SE COMPENSARAN CON BENEFICIOS FUTUROS.", "", "", "",
                     "LA CARTERA DE PEDIDOS DE 2017 ES DE 380.000 EUROS.", ""});
  return s;
}

Sample Cooperative() {
  Sample s;
  s.row = {"COOP AGRICOLA SAN ISIDRO", EntityNif('F', "4501234"), "0161", "CL", "MAYOR", "3",
           "45600", "TALAVERA DE LA REINA", "TOLEDO", "925440303", "DELEGACION TOLEDO",
           "ADMON TALAVERA", "45601", "1200", "33", "TO-5566"};
  s.i3 = RegimePage('4');
  s.i3.M_TIPOTRAN = "1";  // protected cooperative
  s.i3.M_TIPOCOOP = 20;
  Staff(s.i3, 9, 9, 12, 10);
  s.activities = {{"ACTIVIDADES DE APOYO A LA AGRICULTURA", "0161"}};
  s.persons = {Administrator(3812345, "SANCHEZ MORENO ISIDRO", '5', "20-05-15", "GIL CANO"),
               Administrator(3867890, "DIAZ LOPEZ ROSA", '7', "20-05-15", "GIL CANO", false, 'S')};
  s.shareholders = {Shareholder(PersonalNif(3812345), "SANCHEZ MORENO ISIDRO", 'F', 1500, 5, "45")};
  s.shareholders[0].rest_of_persons = 95;
  Declaration& d = s.d;
  d.A_RESU1[1] = 555000, d.A_RESU1[4] = -380000, d.A_RESU1[13] = -55000,
  d.A_RESU1[14] = -15000, d.A_RESU1[20] = -20000, d.A_RESU1[21] = -15000,
  d.A_RESU1[50] = -5000;
  d.A_RESU2[1] = 498000, d.A_RESU2[4] = -350000, d.A_RESU2[13] = -52000,
  d.A_RESU2[14] = -14000, d.A_RESU2[20] = -19000, d.A_RESU2[21] = -14000,
  d.A_RESU2[50] = -3500;
  d.A_ACTI1[3] = 310000, d.A_ACTI1[11] = 90000, d.A_ACTI1[13] = 70000;
  d.A_PASI1[1] = 30000, d.A_PASI1[6] = 245000, d.A_PASI1[15] = 90000, d.A_PASI1[29] = 85000,
  d.A_PASI1[30] = 16000;
  d.A_ACTI2[3] = 320000, d.A_ACTI2[11] = 80000, d.A_ACTI2[13] = 60000;
  d.A_PASI2[1] = 30000, d.A_PASI2[6] = 199500, d.A_PASI2[15] = 110000, d.A_PASI2[29] = 90000,
  d.A_PASI2[30] = 14000;
  s.applied16 = {{4, 0.2}, {7, 0.8}};  // the obligatory fund, then reserves
  s.applied15 = {{4, 0.2}, {7, 0.8}};
  s.numeric = {
      {"A1", {{2, 5000}}},
      // Cooperative income and its costs; extra-cooperative income and its
      // costs; the cooperative part of the increases.
      {"CO", {{1, 520000}, {2, 430000}, {3, 40000}, {5, 35000}, {6, 20000}, {10, 3500}}},
      {"L5", {{5, 1200}, {6, 1200}, {7, 1300}}},
  };
  s.bank = Bank("30810145121234567890");
  s.certificate = UniversalMeeting("TALAVERA", "AL FONDO DE RESERVA OBLIGATORIO Y A RESERVAS.");
  s.meeting = Date::FromYmd(2017, 6, 15);
  s.report = Report({std::string("LA CAMPAÑA DE 2016 SE CERRO CON 4.200 TONELADAS ENTREGADAS"_cp850),
                     "POR LOS SOCIOS.",
                     "", "", "", "", "", ""});
  return s;
}

Sample Transparent() {
  Sample s;
  s.row = {"UTE GAMMA AUTOVIA A-5", EntityNif('U', "8654321"), "4211", "CL", "PRINCESA", "8",
           "28008", "MADRID", "MADRID", "914440404", "DELEGACION MADRID", "ADMON CENTRO",
           "28601", "", "", ""};
  s.i3 = RegimePage('3');
  s.i3.M_TIPOTRAN = "3";  // AIE / UTE
  Staff(s.i3, 0, 0, 22, 18);
  s.activities = {{"CONSTRUCCION DE CARRETERAS Y AUTOPISTAS", "4211"}};
  s.persons = {Administrator(12398765, "NAVARRO CASTRO PEDRO", 'R', "02-03-15", "ORTEGA VIDAL")};
  MemberRow a, b;
  a.nif = EntityNif('A', "2811111");
  a.name = "CONSTRUCTORA NORTE SA";
  a.province = "28";
  a.percentage = 60;
  a.kind = "J";
  a.residence = "R";
  b = a;
  b.nif = EntityNif('A', "0822222");
  b.name = "OBRAS DEL LLOBREGAT SA";
  b.province = "08";
  b.percentage = 40;
  s.members = {a, b};
  Declaration& d = s.d;
  d.A_RESU1[1] = 900000, d.A_RESU1[4] = -520000, d.A_RESU1[20] = -300000;
  d.A_RESU2[1] = 640000, d.A_RESU2[4] = -380000, d.A_RESU2[20] = -210000;
  d.A_ACTI1[13] = 350000;
  d.A_PASI1[9] = 60000, d.A_PASI1[8] = 50000, d.A_PASI1[29] = 200000, d.A_PASI1[30] = 45000;
  d.A_ACTI2[13] = 240000;
  d.A_PASI2[9] = 60000, d.A_PASI2[29] = 160000, d.A_PASI2[30] = 30000;
  s.applied16 = {{10, 1.0}};  // to the members' accounts
  s.applied15 = {{10, 1.0}};
  s.bank = Bank("00491500051234567892");
  s.certificate = UniversalMeeting("MADRID", "A LAS CUENTAS DE LAS EMPRESAS MIEMBRO.");
  s.meeting = Date::FromYmd(2017, 5, 31);
  s.report = Report({"LA OBRA DE LA AUTOVIA A-5 ALCANZO EL 70 % DE EJECUCION.", "", "", "", "",
                     "", "", ""});
  return s;
}

Sample Group() {
  Sample s;
  s.row = {"DELTA INVERSIONES SA", EntityNif('A', "4877777"), "7010", "CL", "GRAN VIA", "21",
           "48001", "BILBAO", "BIZKAIA", "944550505", "DELEGACION BIZKAIA", "ADMON BILBAO",
           "48600", "5512", "201", "BI-77881"};
  s.i3 = RegimePage('0');
  s.i3.AREGIM(i3::kGroup) = "+";
  s.i3.AREGIM(i3::kJoint) = "+";
  s.i3.AREGIM(i3::kMerger) = "+";
  Staff(s.i3, 48, 41, 6, 5);
  s.activities = {{"ACTIVIDADES DE LAS SEDES CENTRALES", "7010"}};
  s.persons = {Administrator(16111222, "URIARTE ETXEBERRIA ANE", '5', "28-06-13", "ZUBIRI ARANA"),
               Administrator(16333444, std::string("GOIKOETXEA LARRAÑAGA JON"_cp850), '7', "28-06-13",
                             "ZUBIRI ARANA", false, 'S'),
               Administrator(16555666, "ARRIETA BILBAO MIKEL", '4', "28-06-13", "ZUBIRI ARANA",
                             true, ' ')};
  s.shareholders = {Shareholder(EntityNif('B', "4899999"), "DELTA HOLDING FAMILIAR SL", 'J',
                                720000, 80, "48"),
                    Shareholder(PersonalNif(16111222), "URIARTE ETXEBERRIA ANE", 'F', 180000, 20,
                                "48")};
  ParticipationRow sub;
  sub.nif = EntityNif('B', "4833333");
  sub.name = "DELTA SERVICIOS LOGISTICOS SL";
  sub.province = "48";
  sub.amount = 300000;
  sub.percentage = 100;
  s.participations = {sub};
  Declaration& d = s.d;
  d.A_RESU1[1] = 3400000, d.A_RESU1[4] = -1650000, d.A_RESU1[13] = -1020000,
  d.A_RESU1[14] = -300000, d.A_RESU1[20] = -140000, d.A_RESU1[21] = -95000,
  d.A_RESU1[29] = 45000, d.A_RESU1[34] = -30000, d.A_RESU1[50] = -52000;
  d.A_RESU2[1] = 3050000, d.A_RESU2[4] = -1500000, d.A_RESU2[13] = -930000,
  d.A_RESU2[14] = -270000, d.A_RESU2[20] = -130000, d.A_RESU2[21] = -90000,
  d.A_RESU2[29] = 40000, d.A_RESU2[34] = -35000, d.A_RESU2[50] = -34000;
  d.A_ACTI1[1] = 120000, d.A_ACTI1[3] = 1450000, d.A_ACTI1[5] = 300000, d.A_ACTI1[11] = 410000,
  d.A_ACTI1[13] = 720000;
  d.A_PASI1[1] = 900000, d.A_PASI1[5] = 180000, d.A_PASI1[6] = 803500, d.A_PASI1[15] = 500000,
  d.A_PASI1[24] = 120000, d.A_PASI1[29] = 410000, d.A_PASI1[30] = 160000;
  d.A_ACTI2[1] = 110000, d.A_ACTI2[3] = 1380000, d.A_ACTI2[5] = 300000, d.A_ACTI2[11] = 380000,
  d.A_ACTI2[13] = 650000;
  d.A_PASI2[1] = 900000, d.A_PASI2[5] = 180000, d.A_PASI2[6] = 753000, d.A_PASI2[15] = 560000,
  d.A_PASI2[24] = 100000, d.A_PASI2[29] = 380000, d.A_PASI2[30] = 130000;
  s.applied16 = {{7, 0.5}, {8, 0.5}};  // half to reserves, half as dividends
  s.applied15 = {{7, 0.5}, {8, 0.5}};
  s.numeric = {
      {"A1", {{2, 52000}, {12, 6000}}},  // the tax, donations not deductible
      // The volume of operations: Bizkaia and Navarra, the rest for the State.
      {"TR", {{1, 3400000}, {6, 510000}, {7, 170000}}},
      {"L5", {{5, 14000}, {6, 15000}, {7, 16000}}},
  };
  s.bank = Bank("00750001800600001234");
  Certificate& c = s.certificate;
  c.model = "4";  // public limited company, convened meeting, audited
  c.place = "BILBAO";
  c.certificate_date = Date::FromYmd(2017, 6, 30);
  c.audit_from = 1;
  c.audit_to = 24;
  c.newspaper = "EL CORREO";
  c.newspaper_date = Date::FromYmd(2017, 5, 24);
  c.gazette_date = Date::FromYmd(2017, 5, 25);
  c.convocation = "1";
  c.present = 3;
  c.present_pct = 90;
  c.represented = 1;
  c.represented_pct = 10;
  c.approving_pct = 100;
  c.result1 = "LA MITAD A RESERVAS VOLUNTARIAS Y LA MITAD A DIVIDENDOS.";
  c.line4 = "EL ACTA FUE APROBADA POR LA PROPIA JUNTA AL FINAL DE LA";
  c.line5 = "REUNION.";
  s.meeting = Date::FromYmd(2017, 6, 29);
  s.report = Report({"EL GRUPO HA ABSORBIDO A DELTA LOGISTICA NORTE SL CON EFECTOS", "1-7-2016.",
                     "LA CIFRA DE NEGOCIOS CRECIO UN 11,5 %.", "", "", "", "", ""});
  GroupData g;
  g.ids[0] = EntityNif('B', "4833333");
  g.ids[1] = EntityNif('B', "4899999");
  g.ids[2] = EntityNif('B', "3144444");
  g.first_amount = 12500000;
  g.number = 4;
  g.second_amount = 18200000;
  s.group = g;
  RestructuringData r;
  r.kind = "A";  // a merger
  r.first_id = EntityNif('B', "4866666");
  r.first_name = "DELTA LOGISTICA NORTE SL";
  r.date = Date::FromYmd(2016, 7, 1);
  r.first_amount = 850000;
  r.second_id = s.row.nif;
  r.second_name = s.row.name;
  r.second_amount = 1100000;
  s.restructuring = r;
  return s;
}

Sample SampleOf(SampleKind kind) {
  switch (kind) {
    case SampleKind::kProfit: return Profit();
    case SampleKind::kLoss: return Loss();
    case SampleKind::kCooperative: return Cooperative();
    case SampleKind::kTransparent: return Transparent();
    case SampleKind::kGroup: return Group();
  }
  throw std::runtime_error("no such sample");
}

// ---- What the program computes from what was typed ---------------------------------------

// One year: the result into the balance sheet and the distribution, the
// applications as shares of a positive result, then cash as what makes
// the balance sheet add up.
void CloseYear(AmountsView account, AmountsRef assets, AmountsRef equity, AmountsRef distribution,
               const std::map<int, double>& applied) {
  pe::TakeResultOfTheYear(account, equity, distribution);
  const double result = distribution[pe::kResult];
  for (const auto& [element, share] : applied) distribution[element] = result > 0 ? Money(result * share) : 0;
  pe::TakeResultOfTheYear(account, equity, distribution);
  constexpr int kCash = 21;
  assets[kCash] = 0;
  const double cash = Money(bal::TotalEquityAndLiabilities(equity) - bal::TotalAssets(assets));
  if (cash < 0) throw std::runtime_error("a sample balance sheet needs negative cash");
  assets[kCash] = cash;
}

// The memoria's fixed assets (MP5, "M1") of one year from the balance
// sheet: the intangible (index 1-7) and tangible (12-18) movements whose
// net values are the balance sheet's, with the year's depreciation.
void FixedAssetMovements(double intangible, double tangible, double depreciation, AmountsRef year) {
  const double dot_intangible = intangible > 0 ? Money(depreciation * 0.1) : 0;
  const double dot_tangible = Money(depreciation - dot_intangible);
  const auto block = [&year](int first, double net, double dot) {
    if (net == 0 && dot == 0) return;
    const double accumulated = Money(dot * 3);  // at the start of the year
    const double gross_end = Money(net + accumulated + dot);
    const double additions = Money(gross_end * 0.05);
    year[first] = Money(gross_end - additions);  // gross value at the start
    year[first + 1] = additions;
    year[first + 3] = accumulated;
    year[first + 4] = dot;
  };
  block(1, intangible, dot_intangible);
  block(12, tangible, dot_tangible);
}

// ---- Writing ------------------------------------------------------------------------

void AppendCompany(RunContext& ctx, int number, const CompanyRow& r) {
  DbfTable& t = ctx.db.EMPRE;
  const std::string name = number >= 1 && number <= 5 ? r.name : r.name + " " + Digits3(number);
  Check(t.AddRec(0, {{"NUMERO", number},
                     {"NOMBRE", name.substr(0, 35)},
                     {"NIF", r.nif},
                     {"DELEG", r.deleg},
                     {"ADMIN", r.admin},
                     {"CODIGADM", r.codigadm},
                     {"PERINI", Date::FromYmd(2016, 1, 1)},
                     {"PERFIN", Date::FromYmd(2016, 12, 31)},
                     {"PERIODO", "1"},
                     {"CNAE", r.cnae},
                     {"CODIGVIA", r.via},
                     {"NOMBRVIA", r.street},
                     {"NUMERVIA", r.house},
                     {"TELEFONO", r.phone},
                     {"CODIGPOS", r.postcode},
                     {"MUNIC", r.municipality},
                     {"PROVI", r.province},
                     {"TOMO", r.tomo},
                     {"FOLIO", r.folio},
                     {"HOJA", r.hoja},
                     {"ESTADO", "  "},
                     {"CUENTA", "  "},
                     {"MEMORIA", "  "},
                     {"CARACTER", "  "}}),
        "adding company " + std::to_string(number));
  Check(t.UnlockAll(), "adding company " + std::to_string(number));
}

template <typename Row>
std::vector<std::string> Encoded(const std::vector<Row>& rows) {
  std::vector<std::string> out;
  for (const Row& r : rows) out.push_back(r.Encode());
  return out;
}

void WriteTexts(RunContext& ctx, int number, const Sample& s) {
  const Db db(ctx, number);
  const auto save = [&db](std::string_view code, const std::vector<std::string>& rows) {
    if (!rows.empty()) SaveTextSection(db, code, rows, 0);
  };
  save("I2", Encoded(s.activities));
  save("I3", s.i3.Encode());
  std::vector<std::string> persons;
  for (const PersonRows& p : s.persons) {
    for (std::string& row : p.Encode()) persons.push_back(std::move(row));
  }
  save("I4", persons);
  save("P2", Encoded(s.shareholders));
  save("P1", Encoded(s.participations));
  save("T1", Encoded(s.members));
  if (s.bank) save("BA", s.bank->Encode());
  save("IG", s.report.Encode());
  std::vector<std::string> certificate = {s.certificate.EncodeRow(), s.certificate.result1,
                                          s.certificate.result2};
  const int model = s.certificate.ModelNumber();
  if (model >= 3 && model <= 6) certificate.push_back(s.certificate.line4);
  if (model == 3 || model == 4) certificate.push_back(s.certificate.line5);
  save("CJ", certificate);
  save("CE", {MeetingRow({}, s.meeting)});
  if (s.group) save("GR", s.group->Encode());
  if (s.restructuring) save("FU", s.restructuring->Encode());
}

template <size_t N>
void WriteRow(RunContext& ctx, int number, std::string_view code, const Amounts<N>& values) {
  WriteNumericSection(Db(ctx, number), code, {{Values(values)}});
}

void WriteNumbers(RunContext& ctx, int number, Sample& s) {
  Declaration& d = s.d;
  CloseYear(d.A_RESU1, d.A_ACTI1, d.A_PASI1, d.A_DIST1, s.applied16);
  CloseYear(d.A_RESU2, d.A_ACTI2, d.A_PASI2, d.A_DIST2, s.applied15);
  WriteNumericSection(Db(ctx, number), "B ", BalanceRows(std::as_const(d)));
  WriteNumericSection(Db(ctx, number), "PE", AccountRows(std::as_const(d)));

  memo::Values m16, m15;
  FixedAssetMovements(d.A_ACTI1[1] + d.A_ACTI1[2], d.A_ACTI1[3], -d.A_RESU1[21], m16);
  FixedAssetMovements(d.A_ACTI2[1] + d.A_ACTI2[2], d.A_ACTI2[3], -d.A_RESU2[21], m15);
  memo::Recalculate("M1", 1, 0, m16, m15);
  WriteNumericSection(Db(ctx, number), "M1", {{Values(std::as_const(m16))}, {Values(std::as_const(m15))}});

  for (const auto& [code, values] : s.numeric) {
    Amounts<70> row;
    for (const auto& [n, v] : values) row[n] = v;
    if (code == "TR") {
      tr::Values t;
      for (int n = 1; n <= tr::kValues; ++n) t[n] = row[n];
      tr::Recalculate(t, tr::Mode::kTotal, 0);
      WriteRow(ctx, number, code, tr::Stored(t));
      continue;
    }
    WriteRow(ctx, number, code, row);
  }
  if (s.numeric.count("D5") > 0) {
    d5::Values losses;
    for (const auto& [n, v] : s.numeric.at("D5")) losses[n] = v;
    d5::RecalculatePending(losses, d.M_REGTRIBU == "4");
    WriteRow(ctx, number, "D5", losses);
  }
}

// The chain from the accounting result to the amount to pay or refund, by
// the program's own screens accepted as shown; then the declaration and
// its accounts finished.
void Settle(SampleInstallation& at, int number, const Sample& s) {
  RunContext& ctx = at.ctx();
  ctx.g.MNUMERO = number;
  ctx.g.MNOMBRE = s.row.name;
  ctx.g.MPERINI = Date::FromYmd(2016, 1, 1);
  ctx.g.MPERFIN = Date::FromYmd(2016, 12, 31);
  F_DATOSINI(ctx, number);
  if (!F_SOCAJUST(ctx)) throw std::runtime_error("the corrections of company " + std::to_string(number));
  F_SOCLIQUI(ctx);
  if (!LocateCompany(Db(ctx, number)) || ctx.db.EMPRE.Text("ESTADO") != "L ") {
    throw std::runtime_error("the settlement of company " + std::to_string(number) +
                             " was not confirmed");
  }
  SetDeclarationState(Db(ctx, number), kAllStateFields, "- ");
}

// The registry's program leaves DEPOSITO.XML in \D2_2016\nnn when a
// deposit is created; the sample leaves a stand-in for the deposit to
// write over.
void DepositFolder(RunContext& ctx, int number) {
  std::string file;
  Check(HostPath(ctx, DepositFileName(number), &file), "the deposit file");
  const std::string folder = file.substr(0, file.rfind('/'));
  Check(MakeDirectory(folder.substr(0, folder.rfind('/'))), "the deposit folder");
  Check(MakeDirectory(folder), "the deposit folder");
  Check(WriteFileAtomically(file, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                                  "<!-- deposito de muestra: lo sustituye TALVERA-16 -->\r\n"),
        "the deposit stand-in");
}

}  // namespace

struct SampleInstallation::Parts {
  AcceptingKeys keys;
  NoDisplay display;
  RunContext ctx{keys, display};
};

SampleInstallation::SampleInstallation(const std::string& install_dir)
    : parts_(std::make_unique<Parts>()) {
  RunContext& c = parts_->ctx;
  c.paths = InstallPaths::At(install_dir);
  CreateRunGlobals(c, Date::FromYmd(2017, 6, 30));
  for (Area area : {Area::kTexto, Area::kEmpre, Area::kCarac, Area::kDatos}) {
    Check(OpenInstallationTable(c.db, install_dir, area), "opening the tables of " + install_dir);
  }
}

SampleInstallation::~SampleInstallation() {
  (void)FlushTables(parts_->ctx.db);
  (void)CloseTables(parts_->ctx.db);
}

RunContext& SampleInstallation::ctx() { return parts_->ctx; }

void SampleInstallation::RestartKeys() { parts_->keys.Restart(); }

std::string SampleName(SampleKind kind, int number) {
  const std::string name = SampleOf(kind).row.name;
  return number >= 1 && number <= 5 ? name : (name + " " + Digits3(number)).substr(0, 35);
}

void WriteSampleCompany(SampleInstallation& at, int number, SampleKind kind) {
  RunContext& ctx = at.ctx();
  Sample s = SampleOf(kind);
  s.d.M_REGTRIBU = s.i3.AREGIM(i3::kRegime);
  at.RestartKeys();
  AppendCompany(ctx, number, s.row);
  WriteTexts(ctx, number, s);
  WriteNumbers(ctx, number, s);
  Settle(at, number, s);
  DepositFolder(ctx, number);
}

}  // namespace talvera
