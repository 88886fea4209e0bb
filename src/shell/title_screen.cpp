#include "shell/title_screen.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "platform/codepage.h"
#include "platform/fixed_text.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

constexpr int kFontRows = 7;
constexpr int kFirstLetterRow = 7;

using Glyph = std::array<std::string, kFontRows>;

// The block font, drawn in UTF-8 for readability and converted to code page
// 850 the first time it is used.
const std::map<char, Glyph>& Font() {
  static const std::map<char, std::array<std::string_view, kFontRows>> kUtf8 = {
      {'T', {"██████", "  ██  ", "  ██  ", "  ██  ", "  ██  ", "  ██  ", "  ██  "}},
      {'A', {"▄████▄", "██  ██", "██  ██", "██████", "██  ██", "██  ██", "██  ██"}},
      {'L', {"██    ", "██    ", "██    ", "██    ", "██    ", "██    ", "██████"}},
      {'V', {"██  ██", "██  ██", "██  ██", "██  ██", "██  ██", "▀█▄▄█▀", " ▀██▀ "}},
      {'E', {"██████", "██    ", "██    ", "█████ ", "██    ", "██    ", "██████"}},
      {'R', {"█████▄", "██  ██", "██  ██", "█████▀", "██ ▀█▄", "██  ██", "██  ██"}},
      {'-', {"    ", "    ", "    ", "████", "    ", "    ", "    "}},
      {'1', {" ▄██", "▀ ██", "  ██", "  ██", "  ██", "  ██", "  ██"}},
      {'6', {"▄████▄", "██    ", "██    ", "█████▄", "██  ██", "██  ██", "▀████▀"}},
  };
  static const std::map<char, Glyph> font = [] {
    std::map<char, Glyph> converted;
    for (const auto& [ch, rows] : kUtf8) {
      for (int r = 0; r < kFontRows; ++r) converted[ch][r] = Utf8ToCp850(rows[r]);
    }
    return converted;
  }();
  return font;
}

// "Impuesto de Sociedades y Cuentas Anuales PYMES" and the version line.
constexpr std::string_view kProductLine = "Impuesto de Sociedades y Cuentas Anuales PYMES";
constexpr std::string_view kVersionLine = "Vs. 1.0w64 Entrada de Datos";

// A line centred between columns 1 and 78, with one blank on each side so
// that it stands out of the shading around it.
void CentredLine(RunContext& ctx, int row, std::string_view text) {
  F_CENTRA(ctx, row, 1, 78, " " + std::string(text) + " ");
}

void DrawPanel(RunContext& ctx) {
  Console& con = ctx.con;
  con.SetColour(Scheme::kTitle);
  con.ClearScreen();
  con.Box(2, 0, 24, 79, ctx.g.MMARCO + kShade);
  const std::vector<std::string> letters = BlockLetters("TALVERA-16");
  const int width = static_cast<int>(letters[0].size());
  const int start = (1 + 78 - width) / 2;
  con.Clear(kFirstLetterRow - 1, start - 2, kFirstLetterRow + kFontRows, start + width + 1);
  for (int r = 0; r < kFontRows; ++r) con.Say(kFirstLetterRow + r, start, letters[r]);
  CentredLine(ctx, 15, kProductLine);
  CentredLine(ctx, 16, kVersionLine);
  con.Clear(23, 1, 23, 78);
  DrawMainFrames(ctx);
}

void DrawMakerBox(RunContext& ctx) {
  Console& con = ctx.con;
  con.SetColour(Scheme::kMaker);
  con.Box(18, 21, 20, 58, ctx.g.MBORRAR);
  for (int i = 0; i < 3; ++i) {
    const std::string line = Utf8ToCp850(kMakerLines[i]);
    con.Say(18 + i, 21 + (38 - static_cast<int>(line.size())) / 2, line);
  }
  if (!IsBlank(ctx.mem.MMEMDISTRI)) {
    con.SayAttr(21, 21, ctx.mem.MMEMDISTRI, con.colours().enhanced);
  }
}

}  // namespace

const char* const kMakerLines[3] = {
    "TALVERA Software",
    "Programas para Asesores Fiscales",
    "Todos los derechos reservados",
};

std::vector<std::string> BlockLetters(const std::string& text) {
  std::vector<std::string> rows(kFontRows);
  bool first = true;
  for (char ch : text) {
    auto it = Font().find(ch);
    if (it == Font().end()) continue;
    for (int r = 0; r < kFontRows; ++r) {
      if (!first) rows[r].push_back(' ');
      rows[r] += it->second[r];
    }
    first = false;
  }
  return rows;
}

void TITULSOC(RunContext& ctx) {
  DrawPanel(ctx);
  DrawMakerBox(ctx);
  ctx.con.SetColour(Scheme::kNormal);
}

}  // namespace talvera
