#include "utilities/listings.h"

#include <string>
#include <vector>

#include "output/output_channel.h"
#include "platform/cp850_literal.h"
#include "platform/number_text.h"
#include "platform/text_forms.h"
#include "shell/db.h"
#include "shell/failure.h"
#include "shell/get_engine.h"
#include "shell/print_session.h"
#include "shell/prompts.h"
#include "shell/run_context.h"
#include "shell/settings_io.h"
#include "shell/windows.h"
#include "store/deleted_rows.h"
#include "store/store.h"

namespace talvera {
namespace {

struct ListingKind {
  std::string_view title;
  std::string_view word;  // in the message of an empty selection
};

const ListingKind kKinds[] = {
    {" 2.1.- LISTADO DE DECLARACIONES INACABADAS ", "INACABADAS"},
    {" 2.2.- LISTADO DE DECLARACIONES PENDIENTES DE IMPRIMIR ", "PENDIENTES DE IMPRIMIR"},
    {" 2.3.- LISTADO DE DECLARACIONES IMPRESAS ", "IMPRESAS"},
    {" 2.4.- LISTADO TOTAL DE DECLARANTES ", ""},
};

constexpr std::string_view kUnfinished = "INACABADA";
constexpr std::string_view kPending = "PTE.IMPR.";
constexpr std::string_view kPrinted = "IMPRESA  ";
constexpr std::string_view kNoWord = "         ";

// The limits: labels at column 10, the numbers right after them (column
// 29), what the number stands for from column 35.
constexpr int kLimitCol = 10, kLimitField = 29, kLimitText = 35;
constexpr int kLowerRow = 8, kUpperRow = 9, kInvalidRow = 10;
constexpr size_t kLimitTextWidth = 35;  // a company name
constexpr std::string_view kLowerLabel = "Desde la Empresa : ";
constexpr std::string_view kUpperLabel = "Hasta \"     \"    : ";
constexpr std::string_view kInvalidLimits = "¡ LIMITES NO VALIDOS !"_cp850;
constexpr std::string_view kConfirm =
    "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir  ¡ PREPARE LA IMPRESORA !"_cp850;
constexpr std::string_view kNotReady =
    "¡ IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua"_cp850;
// "¡ NO HAY DECLARACIONES " + word + " ! "
constexpr std::string_view kNoneBefore = "¡ NO HAY DECLARACIONES "_cp850;
constexpr std::string_view kNoneAfter = " ! ";
// A listing file or printer job that could not be written, and a viewer
// that could not be started.
constexpr std::string_view kNotWrittenBefore = "¡ NO SE HA PODIDO GRABAR "_cp850;
constexpr std::string_view kNotWrittenAfter = " !";
constexpr std::string_view kNoViewer = "¡ VISOR NO DISPONIBLE ! EL LISTADO QUEDA EN "_cp850;
constexpr char kPortName[] = "LPT1";

// The heading: date, title, column captions and the rule.
constexpr std::string_view kDateLabel = "Fecha : ";
constexpr std::string_view kNumberCaption = "NUMERO  NOMBRE ";
constexpr std::string_view kStateCaption = "I.SOCIED. BAL./PER. MEM./I.G.";
constexpr int kRuleWidth = 74;
// The lines: number, name, words; the counters of the closing line.
constexpr int kNumberCol = 8, kNameCol = 13, kWordsCol = 50;
constexpr int kCounterCols[3] = {56, 66, 76};
constexpr std::string_view kListed = "DECLARACIONES LISTADAS";
// The lines a page keeps free below the list, and where the list of a new
// page starts counting.
constexpr int kPageMargin = 12, kFirstLine = 6;

// One company of the selection.
struct Company {
  int number = 0;
  std::string name;
  ListingLine line;
};

// What row 8 or 9 shows for a limit: `edge` for 0 or 999, the company's
// name, or `other` when no company has that number.
std::string LimitText(RunContext& ctx, int number, int edge, std::string_view edge_text,
                      std::string_view other) {
  std::string text(number == edge ? edge_text : other);
  if (number != edge && LocateCompany(Db(ctx, number))) {
    text = std::string(ctx.db.EMPRE.Text("NOMBRE"));
  }
  text.resize(kLimitTextWidth, ' ');
  return text;
}

// Steps 2 and 3: the limits until they are valid and confirmed.  False when
// the user leaves with "-".
bool AskLimits(RunContext& ctx, int* ini, int* fin) {
  for (;;) {
    ctx.con.Say(kLowerRow, kLimitCol, kLowerLabel);
    F_GET(ctx, kLowerRow, kLimitField, FieldRef(*ini, "MCLIENINI"), "999", {},
          [ini](RunContext& c) {
            c.con.Say(kLowerRow, kLimitText,
                      LimitText(c, *ini, 0, "DESDE LA EMPRESA INICIAL", "LIMITE INFERIOR"));
            return true;
          });
    ctx.con.Say(kUpperRow, kLimitCol, kUpperLabel);
    F_GET(ctx, kUpperRow, kLimitField, FieldRef(*fin, "MCLIENFIN"), "999");
    READ(ctx);
    if (*ini > *fin) {
      SoundWarning(ctx);
      ctx.con.Say(kInvalidRow, kLimitCol, kInvalidLimits);
      continue;
    }
    ctx.con.Clear(kInvalidRow, kLimitCol, kInvalidRow, kLimitCol + 21);
    ctx.con.Say(kUpperRow, kLimitText,
                LimitText(ctx, *fin, 999, "HASTA LA EMPRESA FINAL", "LIMITE SUPERIOR"));
    const std::string answer = AskOneChar(ctx, kConfirm, 19, " +-");
    if (answer == "-") return false;
    if (answer == " ") return true;
  }
}

// Step 4: the companies from `ini` to `fin` in number order that belong in
// the listing.
std::vector<Company> Select(RunContext& ctx, char option, int ini, int fin) {
  std::vector<Company> companies;
  DeletedRowsScope hidden(ctx.db, false);
  DbfTable& empre = ctx.db.EMPRE;
  bool found = false;
  Must(ctx, [&] { return empre.SeekSoft(static_cast<double>(ini), &found); });
  while (!empre.Eof() && empre.Number("NUMERO") <= fin) {
    ListingLine line =
        ListingWords(option, empre.Text("ESTADO"), empre.Text("CUENTA"), empre.Text("MEMORIA"));
    // A row whose NUMERO no int holds is no company: passed over.
    int number = 0;
    if (line.listed && StoredInt(empre.Number("NUMERO"), &number)) {
      companies.push_back({number, std::string(empre.Text("NOMBRE")), std::move(line)});
    }
    Must(ctx, [&] { return empre.Skip(1); });
  }
  return companies;
}

// Step 5: false when the user gave up waiting for the printer.
bool PrinterReady(RunContext& ctx, OutputChannel& out) {
  while (!out.PrinterReady()) {
    SoundWarning(ctx);
    if (MessageAndWait(ctx, kNotReady) == '-') return false;
  }
  return true;
}

// The heading of a page (LISTAUTI).
void Heading(RunContext& ctx, OutputChannel& out, std::string_view title) {
  out.SetPrc(0, 0);
  out.Say(1, 5, std::string(kDateLabel) + Dtoc(ctx.g.MFECHA));
  out.Say(3, 13, title);
  out.Say(5, 5, kNumberCaption);
  out.Say(5, 50, kStateCaption);
  out.Say(6, 5, std::string(kRuleWidth, '-'));
}

// One company line at the next row (LISTAUTI).
void CompanyLine(OutputChannel& out, const Company& c) {
  const int row = out.PRow() + 1;
  out.Say(row, kNumberCol, Str(c.number, 3));
  out.Say(row, kNameCol, c.name);
  out.Say(row, kWordsCol, c.line.words[0] + " " + c.line.words[1] + " " + c.line.words[2]);
}

// Steps 7 to 9 on an open destination.
void PrintListing(RunContext& ctx, OutputChannel& out, const ListingKind& kind, char option,
                  const std::vector<Company>& companies, bool to_printer) {
  const int page_lines = PageLength(ctx) - kPageMargin;
  int counter = 100;
  int page = 0;
  int counters[3] = {0, 0, 0};
  for (const Company& c : companies) {
    if (counter >= page_lines) {
      if (to_printer && page > 0) out.Eject();
      ++page;
      counter = kFirstLine;
      if (page == 1 || to_printer) Heading(ctx, out, kind.title);
    }
    CompanyLine(out, c);
    ++counter;
    if (option == '4') continue;
    for (int i = 0; i < 3; ++i) {
      if (c.line.words[i] != kNoWord) ++counters[i];
    }
  }
  const int row = out.PRow() + 1;
  out.Say(row, kNumberCol, Str(static_cast<double>(companies.size()), 3));
  out.Say(row, kNameCol, kListed);
  for (int i = 0; i < 3; ++i) out.Say(row, kCounterCols[i], Str(counters[i], 3));
  if (to_printer && page > 0) out.Eject();
}

void Tell(RunContext& ctx, std::string_view message) {
  SoundWarning(ctx);
  MessageAndWait(ctx, message);
}

}  // namespace

ListingLine ListingWords(char option, std::string_view estado, std::string_view cuenta,
                         std::string_view memoria) {
  const std::string_view fields[3] = {estado, cuenta, memoria};
  ListingLine line;
  for (int i = 0; i < 3; ++i) {
    const std::string_view f = fields[i];
    std::string_view word = kNoWord;
    switch (option) {
      case '1':
        if (f == "  " || (i == 0 && f == "L ")) word = kUnfinished;
        break;
      case '2':
        if (f == "- ") word = kPending;
        break;
      case '3':
        if (f == "+ ") word = kPrinted;
        break;
      case '4':
        if (f == "  " || (i == 0 && f == "L ")) word = kUnfinished;
        if (f == "- ") word = kPending;
        if (f == "+ ") word = kPrinted;
        line.listed = true;
        break;
    }
    if (word != kNoWord) line.listed = true;
    line.words[i] = std::string(word);
  }
  return line;
}

void ENTRALIS(RunContext& ctx, char option) {
  if (option < '1' || option > '4') return;
  const ListingKind& kind = kKinds[option - '1'];
  ctx.mem.MMEMLASER = "-";
  F_CENTRA(ctx, 3, 1, 78, kind.title);

  int ini = 0, fin = 999;  // MCLIENINI, MCLIENFIN
  if (!AskLimits(ctx, &ini, &fin)) return;
  const std::vector<Company> companies = Select(ctx, option, ini, fin);
  if (companies.empty()) {
    return Tell(ctx, std::string(kNoneBefore) + std::string(kind.word) + std::string(kNoneAfter));
  }

  const bool to_file = ctx.mem.MMEMIMPWIN == "+";
  OutputChannel out(nullptr, ctx.printer.get());
  if (!to_file && ctx.mem.MMEMIMPRE == "+" && !PrinterReady(ctx, out)) return;

  const std::string file = InstallationFile(ctx, kListingFile);
  if (to_file) {
    if (!MustOrGiveUp(ctx, [&] { return out.SelectPrintFile(file); })) return;
  }
  out.SetDevice(OutputChannel::Device::kPrinter);
  if (!to_file) {
    // The page length, then a carriage return.
    out.Write(std::string("\x1B"
                          "C") +
              static_cast<char>(PageLength(ctx)) + "\r");
  }
  PrintListing(ctx, out, kind, option, companies, !to_file);
  const Status closed = out.Close();
  ClearMessageLine(ctx);
  if (!closed.ok()) {
    return Tell(ctx, std::string(kNotWrittenBefore) + (to_file ? kListingFile : kPortName) +
                         std::string(kNotWrittenAfter));
  }
  if (to_file && !RunOutsideProgram(ctx, file)) {
    Tell(ctx, std::string(kNoViewer) + kListingFile);
  }
}

}  // namespace talvera
