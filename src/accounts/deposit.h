// The digital deposit: the screen that writes the deposit document into the
// registry program's folder of the company and exports the memoria and the
// certificate as text files, each opened in the outside program.
#ifndef TALVERA_ACCOUNTS_DEPOSIT_H_
#define TALVERA_ACCOUNTS_DEPOSIT_H_

#include <string>

namespace talvera {

struct RunContext;

// The deposit screen of MNUMERO (MDEPODIGI "1" support, "2" telematic):
// on " " at "¿ CONTINUAR ?" writes DEPOSITO.XML (which the registry program
// must have created), the memoria and the certificate; then asks whether to
// mark the accounts printed (CUENTA and MEMORIA "+ " or "- ").  A missing
// deposit or a file that could not be written ends the screen without the
// question.  The company stays reserved.
void DEPOSDIG(RunContext& ctx);

// Export the memoria (page "M") to ".\MEMORIAS\MEM16nnn.TXT" and the
// certificate (page "C") to ".\CERTIFIC\CER16nnn.TXT" in printing mode
// (MMEMLASER "+", MOPCION "3"), then run the outside program with the file.
// The folder is created when missing.  False when the file could not be
// written (the failure was shown).
bool MEMO_TXT(RunContext& ctx);
bool CERT_TXT(RunContext& ctx);

// ".\MEMORIAS\MEM16nnn.TXT" and ".\CERTIFIC\CER16nnn.TXT" of company `number`.
std::string MemoriaExportPath(int number);
std::string CertificateExportPath(int number);

}  // namespace talvera

#endif  // TALVERA_ACCOUNTS_DEPOSIT_H_
