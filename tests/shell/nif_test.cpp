// The NIF check: the control letter, the rewriting of the number and the
// refuse-once-then-accept behaviour of NIF fields.
#include "shell/nif.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/get_engine.h"
#include "shell/run_context.h"
#include "support/driver.h"

namespace talvera::testing {
namespace {

TEST(NifLetterTest, FollowsTheRemainderOfDivisionBy23) {
  // The usual table, indexed by the remainder from 0.
  const std::string by_remainder = "TRWAGMYFPDXBNJZSQVHLCKE";
  for (int r = 0; r < 23; ++r) {
    EXPECT_EQ(NifLetter(r), by_remainder[r]) << r;
    EXPECT_EQ(NifLetter(23 * 4347826LL + r), by_remainder[r]) << r;
  }
  EXPECT_EQ(NifLetter(12345678), 'Z');  // remainder 14
  EXPECT_EQ(NifLetter(23000000), 'T');
}

struct NifCase {
  const char* typed;
  const char* stored;
  bool accepted;
};

TEST(NifCheckTest, RewritesTheNumberWithItsLetter) {
  const NifCase cases[] = {
      {"12345678  ", " 12345678Z", false},  // letter missing
      {"12345678Z ", " 12345678Z", true},
      {" 12345678Z", " 12345678Z", true},   // as stored: the second Enter
      {"12345678A ", " 12345678Z", false},  // wrong letter
      {"12345678z ", " 12345678Z", false},  // the letter as it must be stored
      {"23000000  ", " 23000000T", false},  // a multiple of 23
      {"23000000T ", " 23000000T", true},
      {"1234567L  ", "  1234567L", true},
      {"012345678Z", " 12345678Z", true},   // leading zero dropped
      {"123456789 ", "123456789B", false},  // 9 digits fill the number
      {"12345678-Z", " 12345678Z", true},   // only the leading digits count
      // Not a personal number: accepted unchanged.
      {"B12345678 ", "B12345678 ", true},
      {"X1234567L ", "X1234567L ", true},
      {"          ", "          ", true},
      {"00000000T ", "00000000T ", true},
      // Ten digits do not fit the 9 positions: refused as typed.
      {"1234567890", "1234567890", false},
  };
  Driver d;
  for (const NifCase& c : cases) {
    std::string nif = c.typed;
    EXPECT_EQ(F_NIF(d.ctx(), nif), c.accepted) << c.typed;
    EXPECT_EQ(nif, c.stored) << c.typed;
  }
  EXPECT_EQ(d.Bells(), 0) << "the rule refuses silently";
}

// A NIF field as the identification page has it: 10 × "!" at (12, 2).
class NifFieldTest : public ::testing::Test {
 protected:
  Outcome Enter(Driver& d, const std::string& keys) {
    return d.Run(keys, [this](RunContext& ctx) {
      F_GET(ctx, 12, 2, nif, "!!!!!!!!!!", {}, NifRule(nif));
      READ(ctx);
    });
  }

  std::string nif = std::string(10, ' ');
};

TEST_F(NifFieldTest, RefusedOnceShowingTheCompletedNumberThenAccepted) {
  const NifCase cases[] = {
      // `accepted`: at the first Enter.
      {"12345678", " 12345678Z", false}, {"12345678A", " 12345678Z", false},
      {"23000000", " 23000000T", false}, {"12345678Z", " 12345678Z", true},
      {"12345678z", " 12345678Z", true},  // the mask upper-cases it
      {"b12345678", "B12345678 ", true},
  };
  for (const NifCase& c : cases) {
    Driver d;
    nif = std::string(10, ' ');
    const std::string keys = std::string(c.typed) + "{Enter}";
    if (c.accepted) {
      EXPECT_EQ(Enter(d, keys), Outcome::kReturned) << c.typed;
      EXPECT_EQ(nif, c.stored) << c.typed;
      continue;
    }
    EXPECT_EQ(Enter(d, keys), Outcome::kKeysRanOut) << c.typed << ": refused";
    EXPECT_EQ(nif, c.stored) << c.typed;
    EXPECT_EQ(d.Text(12, 2, 10), c.stored) << c.typed << ": the completed number shown";
    EXPECT_EQ(d.Cursor().row, 12) << c.typed;
    EXPECT_EQ(d.Bells(), 0) << c.typed;

    Driver again;
    nif = std::string(10, ' ');
    EXPECT_EQ(Enter(again, keys + "{Enter}"), Outcome::kReturned) << c.typed;
    EXPECT_EQ(nif, c.stored) << c.typed << ": the second Enter accepts";
  }
}

TEST_F(NifFieldTest, ACorrectionAfterTheRefusalIsCheckedAgain) {
  Driver d;
  // Refused with Z completed; the user types another number over it.
  EXPECT_EQ(Enter(d, "12345678{Enter}23000000T {Enter}"), Outcome::kReturned);
  EXPECT_EQ(nif, " 23000000T");
}

}  // namespace
}  // namespace talvera::testing
