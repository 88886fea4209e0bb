// Finishing a declaration: the summary and the states of the tax
// declaration and the annual accounts, and the bank data of the filing.
//
// The bank row "BA" (one row of SOCCARAC, 37 characters, kept only while
// some character is not blank):
//   1-2 IBAN check digits ("ES" is not stored), 3-22 the 20 digits of the
//   account in five groups of four, 23-35 the receipt number of the
//   previous declaration, 36 "+" payment in cash, 37 "+" refund waived.
#ifndef TALVERA_ENTRY_FINISHING_H_
#define TALVERA_ENTRY_FINISHING_H_

#include <array>
#include <string>

namespace talvera {

struct RunContext;

// A_BANCO: the nine elements of the bank row (1-based, element 0 unused).
struct BankData {
  std::array<std::string, 10> A_BANCO;

  BankData();
  bool operator==(const BankData&) const = default;
};
inline constexpr int kBankRowWidth = 37;

// The elements of a "BA" text (blanks when shorter); the 37-character text
// of the elements.
BankData DecodeBank(const std::string& text);
std::string EncodeBank(const BankData& bank);

// Runs the finishing dialogue of the open company: false when the
// settlement is not confirmed or the user stops at the tax half, true when
// both halves were answered.
bool ACABAR(RunContext& ctx);

// The bank and payment screen; always true.
bool F_PREPABAN(RunContext& ctx);

}  // namespace talvera

#endif  // TALVERA_ENTRY_FINISHING_H_
