// Sample declarations: companies a tax adviser recognises, each complete,
// consistent, settled and finished, written into an open installation so
// that every menu option, form page, the filing file and the deposit can
// be tried at once (./run.sh --sample), and so that tests and benchmarks
// have realistic companies.
//
// What a user types is written through the store's writers (the company
// row, the text sections through their codecs in model/text_rows.h, the
// numeric sections); what the program computes is computed by the program:
// the results of the year and the distributions by the profit and loss
// rules, the memoria subtotals, the pending losses, the volume split of
// joint taxation by the model, and the whole chain from the accounting
// result to the amount to pay or refund by the program's own adjustment
// and settlement screens, run without a terminal and accepted as shown.
// The declaration is then finished ("- " in ESTADO, CUENTA and MEMORIA),
// and the registry's deposit folder \D2_2016\nnn gets a stand-in
// DEPOSITO.XML, as the registry's program leaves one, for the deposit to
// write over.
//
//   SampleInstallation at("build/sample/TALV16");   // tables open
//   for (int n = 1; n <= 5; ++n) WriteSampleCompany(at, n, kSampleKinds[n - 1]);
//
// Each function throws std::runtime_error naming what failed.
#ifndef TALVERA_TOOLS_SAMPLE_SAMPLE_DECLARATIONS_H_
#define TALVERA_TOOLS_SAMPLE_SAMPLE_DECLARATIONS_H_

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace talvera {

struct RunContext;

enum class SampleKind {
  kProfit,       // general regime with profit, losses carried forward and deductions
  kLoss,         // a company in loss that gets its payments on account back
  kCooperative,  // a protected agricultural cooperative
  kTransparent,  // a joint venture (UTE) whose base goes to its members
  kGroup,        // a group company under joint taxation, with a merger
};
inline constexpr std::array<SampleKind, 5> kSampleKinds = {
    SampleKind::kProfit, SampleKind::kLoss, SampleKind::kCooperative, SampleKind::kTransparent,
    SampleKind::kGroup};

// The name the company of that kind gets (the number is added to it when
// it is not 1 to 5, so that many companies stay distinguishable).
std::string SampleName(SampleKind kind, int number);

// An installation directory opened by a workstation without a terminal:
// its four tables open, the run's globals of a fixed date (30-06-2017),
// keys that accept every screen as it is shown.
class SampleInstallation {
 public:
  explicit SampleInstallation(const std::string& install_dir);
  // Flushes and closes the tables.
  ~SampleInstallation();
  SampleInstallation(const SampleInstallation&) = delete;
  SampleInstallation& operator=(const SampleInstallation&) = delete;

  RunContext& ctx();
  // The count of keys accepted starts again (each company may take its own).
  void RestartKeys();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Writes company `number` (1 to 998, not yet in the installation) of
// `kind`, settles and finishes it.
void WriteSampleCompany(SampleInstallation& at, int number, SampleKind kind);

}  // namespace talvera

#endif  // TALVERA_TOOLS_SAMPLE_SAMPLE_DECLARATIONS_H_
