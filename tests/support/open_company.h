// A company open on a workstation of a fresh installation, as the screens
// of a declaration find it after the company prompt, and the keys and looks
// that the tests of multi-page entries share.
//
//   class BalanceTest : public OpenCompanyTest {
//    protected:
//     BalanceTest() : OpenCompanyTest(7, "SIETE S.L.", {{"ESTADO", "+ "}}) {}
//   };
//   TEST_F(BalanceTest, ...) {
//     std::vector<std::string> shown;
//     CollectAmountsOfPages(ws_, 7, {6, 21}, {49, 65}, &shown);
//     ...
//     EXPECT_EQ(State(), "+ |  |  ");
//   }
#ifndef TALVERA_TESTS_SUPPORT_OPEN_COMPANY_H_
#define TALVERA_TESTS_SUPPORT_OPEN_COMPANY_H_

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "support/installation.h"

namespace talvera::testing {

// Adds the company row (with the fields given: {"ESTADO", "- "}) and puts
// its number in MNUMERO, as opening it at the company prompt does.
void OpenCompany(Workstation& ws, int number, std::string_view name,
                 const std::map<std::string, std::string>& fields = {});

// A fixture with a company opened by OpenCompany.
class OpenCompanyTest : public ::testing::Test {
 protected:
  OpenCompanyTest(int number, std::string_view name,
                  const std::map<std::string, std::string>& fields = {});

  RunContext& ctx() { return ws_.ctx(); }
  int company() const { return company_; }
  // A field of the company's row as it is in the file now.
  std::string Field(std::string_view name) const;
  // "ESTADO|CUENTA|MEMORIA" of the company as they are in the file now.
  std::string State() const;

  const int company_;
  Installation inst_;
  Workstation ws_;
};

// Keys that accept `n` pages shown without editing them.
std::string AcceptPages(int n);

// What MarkCells writes: a cell that still shows it was not redrawn.
inline constexpr char kMarker[] = "#############";

// Queues, before the next key, kMarker in the cells of 13 characters at
// `cols` on each of `rows`.
void MarkCells(Workstation& ws, const std::vector<int>& rows, const std::vector<int>& cols);

// The screen rows first..last.
struct RowRange {
  int first, last;
};

// Queues, for each of `pages` pages, a look at the cells of 13 characters
// at `cols` on `rows` and then Enter, which accepts the page.  Each cell
// that holds an amount (its point at position 10; a caption has none) is
// added to `shown` while its page is on screen.
void CollectAmountsOfPages(Workstation& ws, int pages, RowRange rows, const std::vector<int>& cols,
                           std::vector<std::string>* shown);

}  // namespace talvera::testing

#endif  // TALVERA_TESTS_SUPPORT_OPEN_COMPANY_H_
