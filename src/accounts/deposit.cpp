#include "accounts/deposit.h"

#include <string_view>

#include "accounts/accounts_data.h"
#include "accounts/accounts_pages.h"
#include "accounts/deposit_xml.h"
#include "shell/print_session.h"
#include "platform/file_system.h"
#include "shell/db.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/windows.h"
#include "store/sections.h"
#include "store/store.h"

namespace talvera {
namespace {

// "¡ ATENCION ! Se pasará a la carpeta \D2_2016\"
constexpr std::string_view kAttention = "\xAD ATENCION ! Se pasar\xA0 a la carpeta \\D2_2016\\";
constexpr std::string_view kIndent = "             ";
// "¡ NO ESTA CREADO EL DEPOSITO EN LA CARPETA \D2_2016 !"
constexpr std::string_view kNoDeposit = "\xAD NO ESTA CREADO EL DEPOSITO EN LA CARPETA \\D2_2016 !";
// "¿ CONTINUAR ?  [ ]  [-] No"
constexpr std::string_view kContinue = "\xA8 CONTINUAR ?  [ ]  [-] No";
// "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] Sí / [-] No"
constexpr std::string_view kMark =
    "\xA8 MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] S\xA1 / [-] No";

void DrawInformation(RunContext& ctx, const std::string& nnn) {
  Console& con = ctx.con;
  const bool colour = ctx.mem.MMEMCOLOR == "+";
  auto say = [&](int row, std::string_view text, bool title) {
    con.SetColour(colour && title ? Scheme::kTitle : Scheme::kNormal);
    con.Say(row, 3, text);
  };
  const std::string indent(kIndent);
  say(7, std::string(kAttention) + nnn, true);
  say(8, indent + "el fichero conteniendo los datos DEPOSITO.XML", true);
  say(9, indent + "Con anterioridad, deber\xA0 haber creado con el programa", false);
  say(10, indent + "del Registro Mercantil, Dep\xA2sito Digital D2_2016, un", false);
  say(11, indent + "nuevo Dep\xA2sito en el Directorio de tabajo \\D2_2016,", false);
  say(12, indent + "del disco duro donde est\x82 instalado Talvera-16, al", false);
  say(13, indent + "que habr\xA0 denominado con el n\xA3mero de la empresa " + nnn, false);
  say(15, indent + "La Memoria, se guardar\xA0 en \\TALV16\\MEMORIAS con el", false);
  say(16, indent + "MEM16" + nnn + ".TXT y podr\xA0 ser adjuntada como Documento", false);
  say(17, indent + "desde citado programa, pudiendo modificar o completar", false);
  say(18, indent + "aquellos datos o texto que estime conveniente.", false);
  say(19, indent + "Al finalizar la grabaci\xA2n podr\xA0 imprimir la ", false);
  say(20, indent + "Certificaci\xA2n de la Junta de Aprobaci\xA2n Cuentas.", false);
  say(21, "\xADIMPORTANTE! aseg\xA3rese de tener creado el Dep\xA2sito \\D2_2016\\" + nnn, true);
  con.SetColour(Scheme::kNormal);
}

bool Printed(RunContext& ctx) {
  LocateCompany(Db(ctx));
  const DbfTable& t = ctx.db.EMPRE;
  return t.Text("CUENTA").substr(0, 1) == "+" && t.Text("MEMORIA").substr(0, 1) == "+";
}

// The three files; false as soon as one could not be written.
bool WriteDepositFiles(RunContext& ctx) {
  return CUEN_XML(ctx) && MEMO_TXT(ctx) && CERT_TXT(ctx);
}

// Writes one page to a text file in printing mode and opens it.
bool ExportPage(RunContext& ctx, const std::string& dos_path, bool (*page)(PrintSession&)) {
  const std::string folder = HostPath(ctx, dos_path.substr(0, dos_path.rfind('\\')));
  if (!IsDirectory(folder)) (void)MakeDirectory(folder);
  PrintSession ps(ctx);
  ps.SetPrinterMode();
  ps.M_CTAS = true;
  if (!ps.BeginFile(dos_path)) return false;
  page(ps);
  const std::string host = ps.EndFile();
  if (host.empty()) return false;
  RunOutsideProgram(ctx, host);
  return true;
}

}  // namespace

std::string MemoriaExportPath(int number) {
  return ".\\MEMORIAS\\MEM16" + CompanyDigits(number) + ".TXT";
}

std::string CertificateExportPath(int number) {
  return ".\\CERTIFIC\\CER16" + CompanyDigits(number) + ".TXT";
}

bool MEMO_TXT(RunContext& ctx) {
  return ExportPage(ctx, MemoriaExportPath(ctx.g.MNUMERO), F_VISCUM1);
}

bool CERT_TXT(RunContext& ctx) {
  return ExportPage(ctx, CertificateExportPath(ctx.g.MNUMERO), VISCUC);
}

void DEPOSDIG(RunContext& ctx) {
  const std::string nnn = CompanyDigits(ctx.g.MNUMERO);
  RestoreMenuBackground(ctx);
  ShowCompanyLine(ctx);
  F_CENTRA(ctx, 3, 1, 78,
           ctx.g.MDEPODIGI == "1" ? " 1.9.S.- DEPOSITO DIGITAL: SOPORTE "
                                  : " 1.9.T.- DEPOSITO DIGITAL: TELEMATICO ");
  DrawInformation(ctx, nnn);
  ctx.con.Say(5, 43, "ESTADO DE IMPRESION : ");
  ctx.con.Say(5, 65, Printed(ctx) ? "IMPRESA  " : "PENDIENTE");
  if (AskOneChar(ctx, kContinue, 20, " -") == " ") {
    if (!DosFileExists(ctx, DepositPath(ctx.g.MNUMERO), nullptr)) {
      SoundWarning(ctx);
      MessageAndWait(ctx, kNoDeposit);
      return;
    }
    if (!WriteDepositFiles(ctx)) return;
  }
  const std::string mark = AskOneChar(ctx, kMark, 54, "+-") == "+" ? "+ " : "- ";
  LocateCompany(Db(ctx));
  SetDeclarationState(Db(ctx), kCuenta | kMemoria, mark);
  ctx.con.Clear(1, 1, 1, 78);
  ctx.con.Clear(5, 1, 5, 78);
}

}  // namespace talvera
