#include "platform/runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// An executable shell script at `path`.
void WriteScript(const std::string& path, const std::string& body) {
  WriteBytes(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

TEST(Runner, ShouldRunAProgramAndReportItsExitCode) {
  int code = -1;
  ASSERT_TRUE(RunAndWait("/bin/true", {}, &code).ok());
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(RunAndWait("/bin/sh", {"-c", "exit 3"}, &code).ok());
  EXPECT_EQ(code, 3);
  ASSERT_TRUE(RunAndWait("/bin/sh", {"-c", "kill -TERM $$"}, &code).ok());
  EXPECT_EQ(code, 128 + 15);
  EXPECT_TRUE(RunAndWait("/no/such/program", {}, &code).IsNotFound());
}

TEST(Runner, ShouldPassTheArgumentAsItIsWithoutAShell) {
  TempDir dir;
  const std::string script = dir.File("echo-arg");
  const std::string out = dir.File("out.txt");
  WriteScript(script, "printf '%s' \"$1\" > \"$2\"\n");
  const char* arguments[] = {
      "VISSOCIE.TXT",
      "with spaces and 'quotes' \"double\"",
      "$(touch INJECTED); `touch INJECTED2` | & ; > < * ? ~ \\ \n newline",
      "-n",
  };
  for (const char* argument : arguments) {
    int code = -1;
    ASSERT_TRUE(RunAndWait(script, {argument, out}, &code).ok());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(out), argument);
  }
  EXPECT_FALSE(FileExists(dir.File("INJECTED")));
  EXPECT_FALSE(FileExists("INJECTED"));
}

TEST(Runner, ShouldCaptureStandardOutput) {
  std::string output;
  int code = -1;
  ASSERT_TRUE(
      RunCapturingOutput("/bin/sh", {"-c", "echo scheduler is running; exit 0"}, &output, &code)
          .ok());
  EXPECT_EQ(output, "scheduler is running\n");
  EXPECT_EQ(code, 0);
}

TEST(Runner, FindProgramShouldLookOnTheDriveThenInPath) {
  TempDir dir;
  ASSERT_TRUE(MakeDirectory(dir.File("drive/TALV16")).ok());
  ASSERT_TRUE(MakeDirectory(dir.File("drive/windows")).ok());
  WriteScript(dir.File("drive/windows/notepad.exe"), "exit 0\n");
  const InstallPaths paths = InstallPaths::At(dir.File("drive/TALV16"));
  std::string found;
  ASSERT_TRUE(FindProgram(paths, "C:\\WINDOWS\\NOTEPAD", &found).ok());
  EXPECT_EQ(found, dir.File("drive/windows/notepad.exe"));
  ASSERT_TRUE(FindProgram(paths, "C:\\UTIL\\SH", &found).ok());  // not on the drive: PATH
  EXPECT_EQ(BaseName(found), "sh");
  ASSERT_TRUE(FindProgram(paths, "TRUE.EXE", &found).ok());
  EXPECT_EQ(BaseName(found), "true");
  EXPECT_TRUE(FindProgram(paths, "C:\\WINDOWS\\NO_SUCH_VIEWER", &found).IsNotFound());
  EXPECT_TRUE(FindProgram(paths, "", &found).IsNotFound());
}

}  // namespace
}  // namespace talvera
