#include "shell/nif.h"

#include <string_view>

#include "platform/text_forms.h"

namespace talvera {
namespace {

constexpr int kNumberWidth = 9;

// The digits the text starts with, leading blanks skipped.
std::string_view LeadingDigits(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  size_t end = start;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return text.substr(start, end - start);
}

long long ToNumber(std::string_view digits) {
  long long number = 0;
  for (char ch : digits) number = number * 10 + (ch - '0');
  return number;
}

char LastNonBlank(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? ' ' : text[last];
}

}  // namespace

bool F_NIF(RunContext&, std::string& var) {
  std::string_view digits = LeadingDigits(var);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() > static_cast<size_t>(kNumberWidth)) return false;
  const long long number = ToNumber(digits);
  if (number == 0) return true;
  const char letter = NifLetter(number);
  const bool typed_letter = LastNonBlank(var) == letter;
  var = Str(static_cast<double>(number), kNumberWidth) + letter;
  return typed_letter;
}

Condition NifRule(std::string& var) {
  return [&var](RunContext& ctx) { return F_NIF(ctx, var); };
}

}  // namespace talvera
