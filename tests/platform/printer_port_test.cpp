#include "platform/printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Stand-ins for the spooler programs in a temporary folder: `lp` copies
// the job file to JOB and records its arguments in ARGS.
class PrinterPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::create_directory(dir_.File("spool")));
    Script("lp", "printf '%s\\n' \"$@\" > \"" + dir_.File("ARGS") + "\"\n" +
                     "for last; do :; done\ncp \"$last\" \"" + dir_.File("JOB") + "\"\n");
    Script("lpstat", "echo scheduler is running\n");
    commands_.lp = dir_.File("lp");
    commands_.lpstat = dir_.File("lpstat");
    commands_.temp_dir = dir_.File("spool");
  }

  void Script(const std::string& name, const std::string& body) {
    WriteBytes(dir_.File(name), "#!/bin/sh\n" + body);
    ::chmod(dir_.File(name).c_str(), 0755);
  }

  bool SpoolIsEmpty() { return std::filesystem::is_empty(dir_.File("spool")); }

  TempDir dir_;
  SpoolerCommands commands_;
};

TEST_F(PrinterPortTest, ShouldHandTheWholeJobToLpAsRawBytes) {
  auto port = MakeSpoolerPrinterPort(commands_);
  ASSERT_TRUE(port->Open().ok());
  ASSERT_TRUE(port->Write("\x1B@PAGINA 1\r\n").ok());
  ASSERT_TRUE(port->Write(std::string("A\xA5O\f", 4)).ok());  // cp850 bytes unchanged
  EXPECT_FALSE(std::filesystem::exists(dir_.File("JOB"))) << "nothing printed before Close";
  ASSERT_TRUE(port->Close().ok());
  EXPECT_EQ(ReadBytes(dir_.File("JOB")), std::string("\x1B@PAGINA 1\r\nA\xA5O\f"));
  const std::string args = ReadBytes(dir_.File("ARGS"));
  const std::string expected_start = "-o\nraw\n" + dir_.File("spool") + "/talvera-lpt1-";
  EXPECT_EQ(args.substr(0, expected_start.size()), expected_start);
  EXPECT_TRUE(SpoolIsEmpty()) << "the job file is removed";
}

TEST_F(PrinterPortTest, AFailingSpoolerShouldBeAnIoErrorNamingThePort) {
  Script("lp", "exit 1\n");
  auto port = MakeSpoolerPrinterPort(commands_);
  ASSERT_TRUE(port->Open().ok());
  ASSERT_TRUE(port->Write("x").ok());
  const Status s = port->Close();
  EXPECT_TRUE(s.IsIOError()) << s.ToString();
  EXPECT_EQ(s.context(), "LPT1");
  EXPECT_TRUE(SpoolIsEmpty());
  EXPECT_TRUE(port->Write("x").IsInvalidArgument()) << "closed";
}

TEST_F(PrinterPortTest, ReadinessShouldNeedBothProgramsAndARunningScheduler) {
  EXPECT_TRUE(MakeSpoolerPrinterPort(commands_)->Ready());
  Script("lpstat", "echo scheduler is not running\n");
  EXPECT_FALSE(MakeSpoolerPrinterPort(commands_)->Ready());
  Script("lpstat", "echo scheduler is running; exit 1\n");
  EXPECT_FALSE(MakeSpoolerPrinterPort(commands_)->Ready());
  Script("lpstat", "echo scheduler is running\n");
  SpoolerCommands no_lp = commands_;
  no_lp.lp = dir_.File("missing-lp");
  EXPECT_FALSE(MakeSpoolerPrinterPort(no_lp)->Ready());
}

TEST_F(PrinterPortTest, AnAbandonedJobShouldLeaveNothingBehind) {
  {
    auto port = MakeSpoolerPrinterPort(commands_);
    ASSERT_TRUE(port->Open().ok());
    ASSERT_TRUE(port->Write("never printed").ok());
  }
  EXPECT_TRUE(SpoolIsEmpty());
  EXPECT_FALSE(std::filesystem::exists(dir_.File("JOB")));
}

}  // namespace
}  // namespace talvera
