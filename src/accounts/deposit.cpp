#include "accounts/deposit.h"

#include <string_view>

#include "accounts/accounts_data.h"
#include "accounts/accounts_pages.h"
#include "accounts/deposit_xml.h"
#include "platform/cp850_literal.h"
#include "platform/file_system.h"
#include "shell/db.h"
#include "shell/filing_review.h"
#include "shell/print_session.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/windows.h"
#include "store/sections.h"
#include "store/store.h"

namespace talvera {
namespace {

constexpr std::string_view kAttention = "¡ ATENCION ! Se pasará a la carpeta \\D2_2016\\"_cp850;
constexpr std::string_view kIndent = "             ";
// "¡ FALTA \D2_2016\nnn\DEPOSITO.XML ! CREELO CON EL PROGRAMA D2_2016 DEL R.M.":
// the file the registry's deposit program makes when a deposit is created.
constexpr std::string_view kNoDepositBefore = "¡ FALTA "_cp850;
constexpr std::string_view kNoDepositAfter = " ! CREELO CON EL PROGRAMA D2_2016 DEL R.M.";
constexpr std::string_view kContinue = "¿ CONTINUAR ?  [ ]  [-] No"_cp850;
constexpr std::string_view kMark =
    "¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ? [ ] [+] Sí / [-] No"_cp850;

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
  say(9, indent + "Con anterioridad, deberá haber creado con el programa"_cp850, false);
  say(10, indent + "del Registro Mercantil, Depósito Digital D2_2016, un"_cp850, false);
  say(11, indent + "nuevo Depósito en el Directorio de tabajo \\D2_2016,"_cp850, false);
  say(12, indent + "del disco duro donde esté instalado Talvera-16, al"_cp850, false);
  say(13, indent + "que habrá denominado con el número de la empresa "_cp850 + nnn, false);
  say(15, indent + "La Memoria, se guardará en \\TALV16\\MEMORIAS con el"_cp850, false);
  say(16, indent + "MEM16" + nnn + ".TXT y podrá ser adjuntada como Documento"_cp850, false);
  say(17, indent + "desde citado programa, pudiendo modificar o completar", false);
  say(18, indent + "aquellos datos o texto que estime conveniente.", false);
  say(19, indent + "Al finalizar la grabación podrá imprimir la "_cp850, false);
  say(20, indent + "Certificación de la Junta de Aprobación Cuentas."_cp850, false);
  say(21, "¡IMPORTANTE! asegúrese de tener creado el Depósito \\D2_2016\\"_cp850 + nnn, true);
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
  std::string folder;
  if (HostPath(ctx, dos_path.substr(0, dos_path.rfind('\\')), &folder).ok() && !IsDirectory(folder)) {
    (void)MakeDirectory(folder);
  }
  PrintSession ps(ctx);
  ps.SetPrinterMode();
  ps.M_CTAS = true;
  if (!ps.BeginFile(dos_path)) return false;
  page(ps);
  const std::string host = ps.EndFile();
  if (host.empty()) return false;
  ShowInViewer(ctx, host, dos_path);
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
    // What is missing is read before the deposit is written; "-" goes
    // back, writing and marking nothing.
    if (!ReviewBeforeFiling(ctx, CheckFor::kDeposit)) return;
    if (!DosFileExists(ctx, DepositPath(ctx.g.MNUMERO), nullptr)) {
      SoundWarning(ctx);
      MessageAndWait(ctx, std::string(kNoDepositBefore) + DepositPath(ctx.g.MNUMERO) +
                              std::string(kNoDepositAfter));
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
