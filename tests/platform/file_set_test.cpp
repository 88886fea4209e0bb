// Files replaced together: all new or all old, after a failed rename, after
// the process was killed between two renames, never undone while the
// replacement is still running.
#include "platform/file_set.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A folder with three originals, and the new files of those three and of a
// fourth that is new.
struct Folder {
  Folder() {
    for (const char* name : {"A.DBF", "B.NDX", "C.MEM"}) {
      WriteBytes(dir_.File(name), std::string("old ") + name);
    }
    before_ = Contents();
    for (const char* name : {"A.DBF", "B.NDX", "C.MEM", "D.DBF"}) {
      const std::string target = dir_.File(name);
      const std::string temp = TemporaryNameFor(target);
      WriteBytes(temp, std::string("new ") + name);
      files_.push_back({temp, target});
    }
  }

  // Every file of the folder and its bytes.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir_.path())) {
      files[e.path().filename().string()] = ReadBytes(e.path().string());
    }
    return files;
  }

  std::map<std::string, std::string> AllNew() const {
    return {{"A.DBF", "new A.DBF"}, {"B.NDX", "new B.NDX"}, {"C.MEM", "new C.MEM"},
            {"D.DBF", "new D.DBF"}};
  }

  std::string Journal() const { return dir_.File("TRASPASO.JNL"); }

  TempDir dir_;
  std::map<std::string, std::string> before_;
  std::vector<FileReplacement> files_;
};

class FileSetTest : public ::testing::Test, public Folder {};

TEST_F(FileSetTest, EveryFileShouldBeReplacedAndNothingLeftBeside) {
  ASSERT_TRUE(ReplaceFilesTogether(Journal(), files_).ok());
  EXPECT_EQ(Contents(), AllNew()) << "no journal, original or temporary file left";
  bool undone = true;
  EXPECT_TRUE(UndoUnfinishedReplacement(Journal(), &undone).ok());
  EXPECT_FALSE(undone);
  EXPECT_EQ(Contents(), AllNew());
}

TEST_F(FileSetTest, AFailedRenameShouldPutEveryOriginalBack) {
  for (size_t failing = 0; failing < 4; ++failing) {
    SCOPED_TRACE(failing);
    Folder fresh;
    const Status s = ReplaceFilesTogether(fresh.Journal(), fresh.files_, [&](size_t i) {
      return i == failing ? Status::IOError("X", "disk full") : Status::Ok();
    });
    EXPECT_EQ(s.context(), "X");
    EXPECT_EQ(fresh.Contents(), fresh.before_) << "originals back, new ones and temporaries gone";
  }
}

// The process killed before rename i: the journal is left; whoever opens the
// folder next puts every original back.
TEST_F(FileSetTest, AReplacementKilledBetweenTwoRenamesShouldBeUndoneAfterwards) {
  for (size_t killed_at = 0; killed_at < 4; ++killed_at) {
    SCOPED_TRACE(killed_at);
    Folder fresh;
    const pid_t child = ::fork();
    if (child == 0) {
      (void)ReplaceFilesTogether(fresh.Journal(), fresh.files_, [&](size_t i) {
        if (i == killed_at) ::raise(SIGKILL);
        return Status::Ok();
      });
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (killed_at > 0) {
      EXPECT_NE(fresh.Contents(), fresh.before_) << "left half replaced";
    }
    EXPECT_TRUE(FileExists(fresh.Journal()));
    bool undone = false;
    ASSERT_TRUE(UndoUnfinishedReplacement(fresh.Journal(), &undone).ok());
    EXPECT_TRUE(undone);
    EXPECT_EQ(fresh.Contents(), fresh.before_);
  }
}

TEST_F(FileSetTest, AReplacementInProgressShouldNotBeUndone) {
  std::map<std::string, std::string> seen;
  bool undone = true;
  ASSERT_TRUE(ReplaceFilesTogether(Journal(), files_, [&](size_t i) {
                if (i == 2) {
                  EXPECT_TRUE(UndoUnfinishedReplacement(Journal(), &undone).ok());
                  seen = Contents();
                }
                return Status::Ok();
              }).ok());
  EXPECT_FALSE(undone);
  EXPECT_EQ(seen.count("TRASPASO.JNL"), 1u) << "left alone while it runs";
  EXPECT_EQ(seen.at("A.DBF"), "new A.DBF");
  EXPECT_EQ(Contents(), AllNew());
}

TEST_F(FileSetTest, AJournalThatIsNotOneShouldTouchNothing) {
  WriteBytes(Journal(), "A.DBF\t\tX\n");
  const auto with_journal = Contents();
  EXPECT_EQ(UndoUnfinishedReplacement(Journal()).code(), Status::Code::kCorruption);
  EXPECT_EQ(Contents(), with_journal);
  WriteBytes(Journal(), "TALVERA FILE SET 1\n../A.DBF\t\tX\n");
  EXPECT_EQ(UndoUnfinishedReplacement(Journal()).code(), Status::Code::kCorruption);
}

TEST_F(FileSetTest, FilesOutsideTheJournalsFolderShouldBeRefused) {
  TempDir other;
  const Status s = ReplaceFilesTogether(other.File("TRASPASO.JNL"), files_);
  EXPECT_EQ(s.code(), Status::Code::kInvalidArgument);
  EXPECT_EQ(Contents(), before_) << "temporaries removed";
}

}  // namespace
}  // namespace talvera
