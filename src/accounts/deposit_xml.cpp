#include "accounts/deposit_xml.h"

#include <vector>

#include "accounts/accounts_data.h"
#include "shell/print_session.h"
#include "model/accounts_keys.h"
#include "model/filing_check.h"
#include "model/text_rows.h"
#include "platform/fixed_text.h"
#include "platform/number_text.h"
#include "shell/run_context.h"

namespace talvera {
namespace {

// The last day of a period that writes the previous year's date keys.
const Date kCalendarStart = Date::FromYmd(2016, 1, 1);
const Date kCalendarEnd = Date::FromYmd(2016, 12, 31);
// Certificate signers written at most.
constexpr int kMaxSigners = 10;

// The letter a code page 850 character becomes in the document, or 0 when
// it is not one of the converted letters.
char PlainLetter(unsigned char c) {
  switch (c) {
    case 0xA4: return 'n';  // ñ
    case 0xA5: return 'N';  // Ñ
    case 0x80: return 'C';  // Ç
    case 0x87: return 'c';  // ç
    case 0xA0: return 'a';  // á
    case 0x82: return 'e';  // é
    case 0xA1: return 'i';  // í
    case 0xA2: return 'o';  // ó
    case 0xA3: return 'u';  // ú
    default: return 0;
  }
}

std::string TwoDigits(int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); }

bool WriteEntry(PrintSession& ps, int code, std::string_view value) {
  return F_XMLSIM(ps, 1, 0,
                  "<Clave><Codigo>" + std::to_string(code) + "</Codigo><Valor>" +
                      std::string(value) + "</Valor></Clave>");
}

// A header element on the next line.
void HeaderElement(PrintSession& ps, std::string_view name, std::string_view content) {
  const std::string n(name);
  F_XMLSIM(ps, 1, 0, "<" + n + ">" + XmlEscape(content) + "</" + n + ">");
}

void WriteYearMonthDay(PrintSession& ps, int code, Date d, int year_offset) {
  if (d.blank()) return;
  F_XMLCOD(ps, code + 1, d.year() + year_offset, 4, 0);
  F_XMLCOD(ps, code + 2, d.month(), 2, 0);
  F_XMLCOD(ps, code + 3, d.day(), 2, 0);
}

// Key entries, part 1: identification, staff and period.
void WriteIdentification(PrintSession& ps, const CompanyRecord& r) {
  RunContext& ctx = ps.ctx();
  F_XMLCOD(ps, 1010, r.NIF);
  const char first = r.NIF.empty() ? ' ' : r.NIF[0];
  F_XMLCOD(ps, first == 'A' ? 1011 : first == 'B' ? 1012 : 1013, "1");
  F_XMLCOD(ps, 1020, r.NOMBRE);
  std::string address;
  for (const std::string* part :
       {&r.CODIGVIA, &r.NOMBRVIA, &r.NUMERVIA, &r.ESCALVIA, &r.PISOVIA, &r.PUERTVIA}) {
    if (part != &r.CODIGVIA) address += ' ';
    address += Trim(*part);
  }
  F_XMLCOD(ps, 1022, address);
  F_XMLCOD(ps, 1023, r.MUNIC);
  F_XMLCOD(ps, 1024, r.CODIGPOS);
  F_XMLCOD(ps, 1025, Columns(r.CODIGPOS, 1, 2));
  F_XMLCOD(ps, 1031, r.TELEFONO);
  const std::vector<std::string> activities = SectionTexts(ctx, "I2");
  if (!activities.empty()) F_XMLCOD(ps, 2010, ActivityRow::Decode(activities[0]).name);
  F_XMLCOD(ps, 2001, r.CNAE);

  const std::vector<std::string> i3_rows = SectionTexts(ctx, "I3");
  const I3Data i3 = I3Data::Decode(i3_rows);
  // The staff figures: key, APERSO element (1-4 in row 1, 5-14 in row 2).
  if (!i3_rows.empty()) {
    for (const auto& [code, n] : {std::pair{4001, 1}, {40019, 2}, {4002, 3}, {40029, 4}}) {
      F_XMLCOD(ps, code, i3.Staff(n));
    }
  }
  if (i3_rows.size() >= 2) {
    for (const auto& [code, n] : {std::pair{4010, 10}, {40109, 5}, {4120, 11}, {41209, 6},
                                  {4121, 13}, {41219, 8}, {4122, 12}, {41229, 7},
                                  {4123, 14}, {41239, 9}}) {
      F_XMLCOD(ps, code, i3.Staff(n));
    }
  }
  F_XMLCOD(ps, 1102, r.PERINI);
  F_XMLCOD(ps, 1101, r.PERFIN);
  WriteYearMonthDay(ps, 11020, r.PERINI, 0);
  WriteYearMonthDay(ps, 11010, r.PERFIN, 0);
  if (r.PERINI == kCalendarStart && r.PERFIN == kCalendarEnd) {
    F_XMLCOD(ps, 110219, r.PERINI.year() - 1, 4, 0);
    F_XMLCOD(ps, 110229, r.PERINI.month(), 2, 0);
    F_XMLCOD(ps, 110239, r.PERINI.day(), 2, 0);
    F_XMLCOD(ps, 110119, r.PERFIN.year() - 1, 4, 0);
    F_XMLCOD(ps, 110129, r.PERFIN.month(), 2, 0);
    F_XMLCOD(ps, 110139, r.PERFIN.day(), 2, 0);
  }
  if (i3_rows.size() >= 3) F_XMLCOD(ps, 1903, i3.ANODAT(1) + i3.ANODAT(2));
  F_XMLCOD(ps, 1902, "0");
}

// Key entries, part 5: closing date, fixed flags, signers, presenter and
// registry data.
void WriteClosing(PrintSession& ps, const CompanyRecord& r) {
  RunContext& ctx = ps.ctx();
  const Settings& mem = ctx.mem;
  if (!r.PERFIN.blank()) {
    F_XMLCOD(ps, 8080030, r.PERFIN.day(), 2, 0);
    F_XMLCOD(ps, 8080020, r.PERFIN.month(), 2, 0);
    F_XMLCOD(ps, 8080190, r.PERFIN.year(), 4, 0);
  }
  for (int code : {8080850, 8080851, 8080852, 8080855, 8080800, 8080811, 8080819}) {
    F_XMLCOD(ps, code, "1");
  }
  int signers = 0;
  for (const PersonRows& p : DecodePersons(SectionTexts(ctx, "I4"))) {
    if (signers == kMaxSigners) break;
    if (p.signs_certificate != "+") continue;
    ++signers;
    F_XMLCOD(ps, 8091000 + signers, p.name);
  }
  F_XMLCOD(ps, 8081010, "333301001001E00010");
  F_XMLCOD(ps, 8081201, mem.MMEMPRENOM);
  F_XMLCOD(ps, 8081202, mem.MMEMPRENIF);
  F_XMLCOD(ps, 8081203, mem.MMEMPREDIR + " " + mem.MMEMPRENUM);
  F_XMLCOD(ps, 8081205, mem.MMEMPRECOD);
  F_XMLCOD(ps, 8081204, mem.MMEMPREMUN);
  F_XMLCOD(ps, 8081206, Columns(mem.MMEMPRECOD, 1, 2));
  F_XMLCOD(ps, 8081208, mem.MMEMPRETEL);
  F_XMLCOD(ps, 8081002, r.TOMO);
  F_XMLCOD(ps, 8081003, r.FOLIO);
  F_XMLCOD(ps, 8081004, r.HOJA);
  WriteEntry(ps, 8081209, XmlEscape(XmlAscii(mem.MMEMPRECOR)));
  std::string closing;
  if (!r.PERFIN.blank()) {
    closing = TwoDigits(r.PERFIN.day()) + TwoDigits(r.PERFIN.month()) +
              TwoDigits(r.PERFIN.year() % 100);
  }
  F_XMLCOD(ps, 8081997, std::string(Columns(r.NIF, 1, 3)) + closing);
}

void WriteKeys(PrintSession& ps, const std::vector<AccountsKey>& keys, Lines assets,
               Lines liabilities, Lines results, bool previous_year) {
  for (const AccountsKey& key : keys) {
    const Lines lines = key.side == AccountsSide::kAssets                 ? assets
                        : key.side == AccountsSide::kEquityAndLiabilities ? liabilities
                                                                          : results;
    F_XMLCOD(ps, previous_year ? PreviousYearCode(key.code) : key.code, KeyValue(key, lines));
  }
}

template <size_t N>
Lines LinesOf(const Amounts<N>& a) {
  return Lines(a.data(), N);
}

}  // namespace

std::string DepositPath(int number) { return DepositFileName(number); }

bool CUEN_XML(RunContext& ctx) {
  const CompanyRecord r = ReadCompanyRecord(ctx);
  const std::string M_DISCO = DepositPath(ctx.g.MNUMERO);
  PrintSession ps(ctx);
  if (!ps.BeginFile(M_DISCO)) return false;
  F_XMLSIM(ps, 0, 0, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  F_XMLSIM(ps, 1, 0, "<Esquema xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
  F_XMLSIM(ps, 2, 0, "<Cabecera>");
  HeaderElement(ps, "CIF", XmlAscii(Trim(r.NIF)));
  HeaderElement(ps, "RazonSocial", F_ALFAXML(Trim(r.NOMBRE)));
  HeaderElement(ps, "Descripcion", F_ALFAXML(Columns(r.NOMBRE, 1, 20)));
  HeaderElement(ps, "TipoCuestionario", "Pymes");
  HeaderElement(ps, "IdiomaCuestionario", "Castellano");
  HeaderElement(ps, "MemoriaNormalizada", "False");
  HeaderElement(ps, "Ejercicio", "2016");
  F_XMLSIM(ps, 1, 0, "</Cabecera>");
  F_XMLSIM(ps, 2, 0, "<Claves>");
  WriteIdentification(ps, r);
  XMLDISTR(ps);
  XMLBALAN(ps);
  XMLRESUL(ps);
  WriteClosing(ps, r);
  F_XMLSIM(ps, 2, 0, "</Claves>");
  F_XMLSIM(ps, 2, 0, "</Esquema>");
  const bool written = !ps.EndFile().empty();
  return written;
}

bool F_XMLSIM(PrintSession& ps, int advance, int column, std::string_view text) {
  ps.MLIN += advance;
  ps.MCOL = column;
  ps.out().Say(ps.MLIN, ps.MCOL, std::string(text));
  return true;
}

bool F_XMLCOD(PrintSession& ps, int code, double value) {
  if (Round(value, 2) == 0) return false;
  return WriteEntry(ps, code, Trim(Str(value, 17, 2)));
}

bool F_XMLCOD(PrintSession& ps, int code, double value, int width, int decimals) {
  if (Round(value, 2) == 0) return false;
  return WriteEntry(ps, code, Trim(Str(value, width, decimals)));
}

bool F_XMLCOD(PrintSession& ps, int code, Date value) {
  if (value.blank()) return false;
  return WriteEntry(ps, code,
                    TwoDigits(value.day()) + "." + TwoDigits(value.month()) + "." +
                        std::to_string(value.year()));
}

bool F_XMLCOD(PrintSession& ps, int code, std::string_view text) {
  if (IsBlank(text)) return false;
  return WriteEntry(ps, code, XmlEscape(Trim(F_ALFAXML(text))));
}

std::string F_ALFAXML(std::string_view text) {
  std::string out(TrimRight(text));
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    const bool kept = (c >= 32 && c <= 93) || c == 95 || (c >= 97 && c <= 122);
    if (kept) continue;
    const char letter = PlainLetter(c);
    ch = letter != 0 ? letter : ' ';
  }
  return out;
}

std::string XmlAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c <= 126) continue;
    const char letter = PlainLetter(c);
    ch = letter != 0 ? letter : ' ';
  }
  return out;
}

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

void XMLDISTR(PrintSession& ps) {
  RunContext& ctx = ps.ctx();
  const Declaration& d = ctx.decl;
  for (const CodedAmount& k : DistributionKeys(LinesOf(d.A_DIST1))) F_XMLCOD(ps, k.code, k.value);
  for (const CodedAmount& k : DistributionKeys(LinesOf(d.A_DIST2))) {
    F_XMLCOD(ps, PreviousYearCode(k.code), k.value);
  }
  MemoriaValues AMEMO1, AMEMO2;
  if (LoadMemoria(ctx, "M6", AMEMO1, AMEMO2)) {
    F_XMLCOD(ps, 94705, AMEMO1[1]);
    F_XMLCOD(ps, PreviousYearCode(94705), AMEMO2[1]);
  }
}

void XMLBALAN(PrintSession& ps) {
  const Declaration& d = ps.ctx().decl;
  WriteKeys(ps, BalanceKeys(), LinesOf(d.A_ACTI1), LinesOf(d.A_PASI1), {}, false);
  WriteKeys(ps, BalanceKeys(), LinesOf(d.A_ACTI2), LinesOf(d.A_PASI2), {}, true);
}

void XMLRESUL(PrintSession& ps) {
  const Declaration& d = ps.ctx().decl;
  WriteKeys(ps, ResultKeys(), {}, {}, LinesOf(d.A_RESU1), false);
  WriteKeys(ps, ResultKeys(), {}, {}, LinesOf(d.A_RESU2), true);
}

}  // namespace talvera
