#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

TEST(FileSystem, ShouldCopyRenameAndRemoveFiles) {
  TempDir dir;
  const std::string neg = dir.File("SOCSOLO1.NEG"), pos = dir.File("SOCSOLO1.POS");
  std::string big(300000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31);
  WriteBytes(neg, big);
  ASSERT_TRUE(CopyFile(neg, pos).ok());
  EXPECT_EQ(ReadBytes(pos), big);
  EXPECT_TRUE(FileExists(neg));

  const std::string res = dir.File("SOCDATOS.RES"), dbf = dir.File("SOCDATOS.DBF");
  WriteBytes(res, "template");
  ASSERT_TRUE(RenameFile(res, dbf).ok());
  EXPECT_FALSE(FileExists(res));
  EXPECT_EQ(ReadBytes(dbf), "template");

  ASSERT_TRUE(RemoveFile(pos).ok());
  EXPECT_FALSE(FileExists(pos));
  EXPECT_TRUE(RemoveFile(pos).IsNotFound());
  EXPECT_TRUE(CopyFile(pos, dir.File("X")).IsNotFound());
  EXPECT_FALSE(FileExists(dir.File("X")));
  EXPECT_TRUE(RenameFile(pos, dir.File("X")).IsNotFound());
}

TEST(FileSystem, ShouldMakeFoldersWithTheirParents) {
  TempDir dir;
  ASSERT_TRUE(MakeDirectory(dir.File("D2_2016/007")).ok());
  EXPECT_TRUE(IsDirectory(dir.File("D2_2016/007")));
  EXPECT_TRUE(MakeDirectory(dir.File("D2_2016/007")).ok());  // already there
  WriteBytes(dir.File("FILE"), "x");
  EXPECT_FALSE(MakeDirectory(dir.File("FILE/SUB")).ok());
}

TEST(FileSystem, AtomicWritesShouldLeaveNoTemporaryFiles) {
  TempDir dir;
  const std::string path = dir.File("SOCMEMOR.MEM");
  ASSERT_TRUE(WriteFileAtomically(path, "first").ok());
  ASSERT_TRUE(WriteFileAtomically(path, "second").ok());
  EXPECT_EQ(ReadBytes(path), "second");
  EXPECT_TRUE(WriteFileAtomically(dir.File("NO/SUCH/FOLDER"), "x").IsNotFound());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"SOCMEMOR.MEM"});
}

TEST(FileSystem, PosixErrorShouldTellMissingFromOtherFailures) {
  EXPECT_TRUE(PosixError("F", ENOENT).IsNotFound());
  EXPECT_TRUE(PosixError("F", EACCES).IsIOError());
  EXPECT_EQ(PosixError("F.DBF", EIO).context(), "F.DBF");
}

}  // namespace
}  // namespace talvera
