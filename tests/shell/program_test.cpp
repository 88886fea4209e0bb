// The program started without a terminal: a clear message, exit status 1,
// and the installation left untouched.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "platform/file_system.h"
#include "support/company_rows.h"

namespace talvera::testing {
namespace {

TEST(ProgramTest, WithoutATerminalSaysSoAndTouchesNothing) {
  if (std::system("command -v setsid > /dev/null 2>&1") != 0) GTEST_SKIP() << "no setsid";
  Installation inst;
  // A new session has no controlling terminal to take over.
  const std::string command = "cd '" + inst.install_dir() + "' && setsid -w " + TALVERA_PROGRAM +
                              " < /dev/null > '" + inst.drive_dir() + "/out' 2> '" +
                              inst.drive_dir() + "/err'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string err = ReadBytes(inst.drive_dir() + "/err");
  EXPECT_NE(err.find("TALVERA-16: no hay un terminal disponible"), std::string::npos) << err;
  EXPECT_EQ(ReadBytes(inst.drive_dir() + "/out"), "");
  EXPECT_FALSE(FileExists(inst.File("SOCMEMOR.MEM"))) << "start-up never ran";
  EXPECT_TRUE(FileExists(inst.File("SOCEMPRE.RES")));
}

}  // namespace
}  // namespace talvera::testing
