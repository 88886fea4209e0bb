/*
 * Tests how file names in the program's DOS style become host paths. InstallPaths::At turns the
 * install folder into an absolute, normalised path and takes its parent as the drive. ToHostPath
 * resolves names relative to either folder and refuses any that would leave the drive.
 * ResolveExisting finds a file on disk even when the letter case differs.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::TempDir;
using testing::WriteBytes;

// "." parts and trailing slashes are dropped, and a relative folder becomes absolute. A folder
// directly under the root gets "/" as its drive.
TEST(DosPath, InstallPathsShouldBeAbsoluteWithTheParentAsDrive) {
  const InstallPaths paths = InstallPaths::At("/srv/drive/./TALV16/");
  EXPECT_EQ(paths.install_dir, "/srv/drive/TALV16");
  EXPECT_EQ(paths.drive_dir, "/srv/drive");
  const InstallPaths relative = InstallPaths::At("TALV16");
  EXPECT_EQ(relative.install_dir[0], '/');
  EXPECT_EQ(BaseName(relative.install_dir), "TALV16");
  EXPECT_EQ(InstallPaths::At("/TALV16").drive_dir, "/");
}

// Names without a leading backslash resolve under the install folder, and names with one resolve
// under the drive folder. A drive letter is dropped, and both separators are accepted.
TEST(DosPath, ShouldMapTheProgramsFileNames) {
  const InstallPaths paths = InstallPaths::At("/d/TALV16");
  const std::pair<const char*, const char*> good[] = {
      {"SOCDATOS.DBF", "/d/TALV16/SOCDATOS.DBF"},
      {".\\MEMORIAS\\MEM16007.TXT", "/d/TALV16/MEMORIAS/MEM16007.TXT"},
      {"\\AEAT\\200\\20016007.SOC", "/d/AEAT/200/20016007.SOC"},
      {"\\TALV15\\SOCMEMOR.MEM", "/d/TALV15/SOCMEMOR.MEM"},
      {"C:\\WINDOWS\\NOTEPAD", "/d/WINDOWS/NOTEPAD"},  // the drive letter goes
      {"c:LISSOCIE.TXT", "/d/TALV16/LISSOCIE.TXT"},
      {"\\D2_2016\\007\\DEPOSITO.XML", "/d/D2_2016/007/DEPOSITO.XML"},
      {"..\\TALV15\\SOCEMPRE.DBF", "/d/TALV15/SOCEMPRE.DBF"},  // stays on the drive
      {"\\AEAT\\.\\200\\", "/d/AEAT/200"},
      {"mixed/Case\\name.txt", "/d/TALV16/mixed/Case/name.txt"},
  };
  for (const auto& [dos, host] : good) {
    std::string out;
    ASSERT_TRUE(ToHostPath(paths, dos, &out).ok()) << dos;
    EXPECT_EQ(out, host) << dos;
  }
  // The parent directory of the install folder is the ceiling: `..` may climb to it but not past
  // it. An empty name and a bare drive letter are also refused, and every refusal leaves `out` as
  // it was.
  for (const char* bad : {"..\\..\\etc\\passwd", "\\..\\etc", "\\AEAT\\..\\..\\x", "", "C:"}) {
    std::string out = "untouched";
    EXPECT_TRUE(ToHostPath(paths, bad, &out).IsInvalidArgument()) << bad;
    EXPECT_EQ(out, "untouched") << bad;
  }
}

// The exact path is tried first, then each path part is matched without regard to case. The result
// is the name as it is on disk. When nothing matches, the error carries the requested path as its
// context.
TEST(DosPath, ResolveExistingShouldFallBackToAnyCase) {
  TempDir dir;
  ASSERT_TRUE(MakeDirectory(dir.File("aeat/200")).ok());
  WriteBytes(dir.File("aeat/200/20016007.soc"), "x");
  WriteBytes(dir.File("SOCDATOS.DBF"), "x");
  std::string actual;
  ASSERT_TRUE(ResolveExisting(dir.File("SOCDATOS.DBF"), &actual).ok());
  EXPECT_EQ(actual, dir.File("SOCDATOS.DBF"));
  ASSERT_TRUE(ResolveExisting(dir.File("AEAT/200/20016007.SOC"), &actual).ok());
  EXPECT_EQ(actual, dir.File("aeat/200/20016007.soc"));
  ASSERT_TRUE(ResolveExisting(dir.File("socdatos.dbf"), &actual).ok());
  EXPECT_EQ(actual, dir.File("SOCDATOS.DBF"));
  const Status missing = ResolveExisting(dir.File("AEAT/201/X"), &actual);
  EXPECT_TRUE(missing.IsNotFound());
  EXPECT_EQ(missing.context(), dir.File("AEAT/201/X"));
}

}  // namespace
}  // namespace talvera
