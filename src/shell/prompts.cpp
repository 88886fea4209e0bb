#include "shell/prompts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp850_literal.h"
#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "shell/windows.h"

namespace talvera {
namespace {

constexpr std::string_view kOpcionPrompt = "¿ OPCION ?   [ ]  [-] Salir"_cp850;
constexpr std::string_view kCorrectoPrompt =
    "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios"_cp850;
constexpr std::string_view kObligatorio = "Dato obligatorio";
constexpr std::string_view kAccepts = "Admite: ";
constexpr int kLineEnd = 78;  // the message line's last column

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The answers as words: "Intro", "+", "1 a 9" (a run of three digits or more).
std::vector<std::string> AnswerWords(std::string_view choices) {
  std::vector<std::string> words;
  for (size_t i = 0; i < choices.size(); ++i) {
    const char c = choices[i];
    size_t last = i;
    while (IsDigitChar(c) && last + 1 < choices.size() && choices[last + 1] == choices[last] + 1) {
      ++last;
    }
    if (last - i >= 2) {
      words.push_back(std::string(1, c) + " a " + choices[last]);
      i = last;
    } else {
      words.push_back(c == ' ' ? std::string("Intro") : std::string(1, c));
    }
  }
  return words;
}

std::string Listed(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " o " : ", ";
    text += words[i];
  }
  return text;
}

// Writes the accepted answers after the prompt on row 23: two columns after
// its last character; when that does not fit before column 78, the words
// alone ("+ o -"); when those do not fit either, ending at column 78, never
// left of the answer at `answer_col`.
void ShowAcceptedAnswers(RunContext& ctx, std::string_view choices, int answer_col) {
  const std::string full = std::string(kAccepts) + Listed(AnswerWords(choices));
  const std::string words = full.substr(kAccepts.size());
  const std::string line = ctx.con.screen().RowText(kMessageRow, 1, kLineEnd);
  int last = kLineEnd;  // the prompt's last column
  while (last > 0 && line[static_cast<size_t>(last - 1)] == ' ') --last;
  const int after = std::max(last, answer_col) + 3;
  const auto fits = [&](const std::string& text) {
    return after + static_cast<int>(text.size()) - 1 <= kLineEnd;
  };
  if (fits(full)) return ctx.con.Say(kMessageRow, after, full);
  if (fits(words)) return ctx.con.Say(kMessageRow, after, words);
  const int col = std::max(kLineEnd - static_cast<int>(full.size()) + 1, answer_col + 2);
  ctx.con.Say(kMessageRow, col, full.substr(0, static_cast<size_t>(kLineEnd - col + 1)));
}

}  // namespace

std::string AcceptedAnswers(std::string_view choices) {
  return std::string(kAccepts) + Listed(AnswerWords(choices));
}

void ReadAnswer(RunContext& ctx, std::string& answer, std::string_view mask, int answer_col,
                std::string_view choices) {
  const std::string allowed(choices);
  const ScreenRegion note_area =
      ctx.con.screen().Save(kMessageRow, answer_col + 1, kMessageRow, kLineEnd);
  bool shown = false;
  const auto note = [&shown, allowed, answer_col](RunContext& c) {
    if (!shown) ShowAcceptedAnswers(c, allowed, answer_col);
    shown = true;
  };
  F_GET(ctx, kMessageRow, answer_col, FieldRef(answer), mask, {},
        [&answer, allowed, note](RunContext& c) {
          if (F_MENU(c, answer, allowed)) return true;
          note(c);
          return false;
        });
  ReadOptions options;
  options.on_refused_key = note;
  READ(ctx, options);
  ctx.con.screen().Restore(note_area);
}

std::string AskOneChar(RunContext& ctx, std::string_view prompt, int answer_col,
                       std::string_view choices) {
  ctx.con.set_confirm(false);
  SoundWarning(ctx);
  ctx.g.MOPCION = " ";
  ClearMessageLine(ctx);
  ShowMessage(ctx, prompt);
  ReadAnswer(ctx, ctx.g.MOPCION, "#", answer_col, choices);
  RestoreConfirm(ctx);
  return ctx.g.MOPCION;
}

bool F_MENU(RunContext& ctx, std::string_view answer, std::string_view choices) {
  const size_t len = answer.size();
  if (len > 0) {
    for (size_t i = 0; i + len <= choices.size(); i += len) {
      if (choices.substr(i, len) == answer) return true;
    }
  }
  SoundWarning(ctx);
  return false;
}

std::string F_OPCION(RunContext& ctx, std::string_view choices, std::string_view suffix) {
  return AskOneChar(ctx, std::string(kOpcionPrompt) + std::string(suffix), 18, choices);
}

std::string F_CORRECTO(RunContext& ctx, std::string_view choices, std::string_view suffix) {
  return AskOneChar(ctx, std::string(kCorrectoPrompt) + std::string(suffix), 19, choices);
}

bool F_WHEN(RunContext& ctx, int mode, std::string_view text) {
  ClearMessageLine(ctx);
  if (mode == 1) ShowMessage(ctx, text);
  if (mode == 3) ShowMessage(ctx, std::string(kObligatorio) + std::string(text));
  return true;
}

Condition WhenHelp(int mode, std::string text) {
  return [mode, text = std::move(text)](RunContext& ctx) { return F_WHEN(ctx, mode, text); };
}

bool F_NADA(RunContext&, std::string_view) { return true; }

}  // namespace talvera
