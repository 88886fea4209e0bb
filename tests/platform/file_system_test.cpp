#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf_table.h"
#include "support/child_process.h"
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

TEST(FileSystem, SpecialFilesShouldBeRefusedAtOnceNeverWaitedOn) {
  TempDir dir;
  const std::string fifo = dir.File("SOCEMPRE.DBF"), folder = dir.File("SOCDATOS.DBF");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_TRUE(MakeDirectory(folder).ok());
  // In a child: the old way of opening a FIFO for reading waited for ever.
  const int code = testing::RunInChild(
      [&] {
        for (const std::string& path : {fifo, folder}) {
          std::string bytes;
          const Status read = ReadFileToString(path, &bytes);
          if (!read.IsIOError() || read.ToString().find("not a regular file") == std::string::npos)
            return 1;
          DbfTable table;
          if (!table.Open(path, DbfOpenMode::kShared).IsIOError()) return 2;
          if (!table.Open(path, DbfOpenMode::kReadOnly).IsIOError()) return 3;
          if (!CopyFile(path, dir.File("COPIA")).IsIOError()) return 4;
        }
        int fd = -1;
        return OpenRegularFile(dir.File("NINGUNO"), O_RDONLY, &fd).IsNotFound() ? 0 : 5;
      },
      20);
  EXPECT_EQ(code, 0);
}

TEST(FileSystem, AFileAboveTheLimitShouldBeRefusedBeforeItIsRead) {
  TempDir dir;
  const std::string path = dir.File("SOCMEMOR.MEM");
  WriteBytes(path, "");
  ASSERT_EQ(::truncate(path.c_str(), 4L << 30), 0);  // 4 GiB, sparse: reading it would fill memory
  std::string bytes = "as it was";
  const Status s = ReadFileToString(path, &bytes, 16 << 20);
  EXPECT_TRUE(s.IsCorruption()) << s.ToString();
  EXPECT_NE(s.ToString().find("too large"), std::string::npos) << s.ToString();
  WriteBytes(path, "12345");
  EXPECT_TRUE(ReadFileToString(path, &bytes, 5).ok());
  EXPECT_EQ(bytes, "12345");
  EXPECT_TRUE(ReadFileToString(path, &bytes, 4).IsCorruption());
}

TEST(FileSystem, PosixErrorShouldTellMissingFromOtherFailures) {
  EXPECT_TRUE(PosixError("F", ENOENT).IsNotFound());
  EXPECT_TRUE(PosixError("F", EACCES).IsIOError());
  EXPECT_EQ(PosixError("F.DBF", EIO).context(), "F.DBF");
}

}  // namespace
}  // namespace talvera
