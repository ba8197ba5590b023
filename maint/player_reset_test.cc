#include "maint/player_reset.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/files.h"
#include "platform/testing/fakes.h"
#include "platform/testing/faulty_files.h"
#include "platform/testing/temp_dir.h"

namespace bramkeep {

using lintel::FakeClock;
using lintel::FaultyFiles;
using lintel::PosixFiles;
using lintel::RecordFile;
using lintel::TempDir;

namespace {

class PlayerResetTest : public ::testing::Test {
 protected:
  // The reset's pauses move the fake clock; `on_pause` runs at each of them.
  void Reset() {
    PosixFiles files(dir.path());
    ResetPlayerFile(files, clock, [this](int64_t ms) {
      ++pauses;
      clock.Advance(ms);
      if (on_pause) on_pause();
    });
  }

  TempDir dir;
  FakeClock clock;
  int pauses = 0;
  std::function<void()> on_pause;
};

TEST_F(PlayerResetTest, NoPlayerFileIsNoErrorAndLeavesNone) {
  Reset();
  EXPECT_FALSE(dir.Exists("player.dat"));
  EXPECT_EQ(pauses, 0);
}

TEST_F(PlayerResetTest, DeletesThePlayerFileInEveryLetterCase) {
  std::string record(92, ' ');
  dir.Write("player.dat", record + record);
  dir.Write("PLAYER.DAT", record);
  dir.Write("Player.Dat", record);
  dir.Write("players.dat", record);
  Reset();
  EXPECT_FALSE(dir.Exists("player.dat"));
  EXPECT_FALSE(dir.Exists("PLAYER.DAT"));
  EXPECT_FALSE(dir.Exists("Player.Dat"));
  EXPECT_TRUE(dir.Exists("players.dat"));
  EXPECT_EQ(pauses, 0);
}

// A node reading or writing record 2: the reset waits for the record lock to go.
TEST_F(PlayerResetTest, WaitsForANodesRecordLock) {
  dir.Write("player.dat", std::string(3 * 92, 'x'));
  PosixFiles files(dir.path());
  std::unique_ptr<RecordFile> node = files.OpenRecords("player.dat", false);
  node->Lock(92, 92);
  on_pause = [&] {
    if (pauses == 3) node->Unlock(92, 92);
  };
  Reset();
  EXPECT_FALSE(dir.Exists("player.dat"));
  EXPECT_EQ(pauses, 3);
  EXPECT_EQ(clock.MonotonicMillis(), 3 * kPlayerLockRetryMs);
}

TEST_F(PlayerResetTest, ALockHeldTooLongKeepsTheFileWhole) {
  std::string content(2 * 92, 'x');
  dir.Write("player.dat", content);
  PosixFiles files(dir.path());
  std::unique_ptr<RecordFile> node = files.OpenRecords("player.dat", false);
  node->Lock(0, 92);
  try {
    Reset();
    FAIL() << "the reset went on under a node's lock";
  } catch (const ResetError& e) {
    EXPECT_EQ(std::string(e.what()), dir.File("player.dat") +
                                         " is still locked by a node of the door after 5 "
                                         "seconds; it was not deleted");
  }
  EXPECT_EQ(clock.MonotonicMillis(), kPlayerLockWaitMs);
  EXPECT_EQ(dir.Read("player.dat"), content);
}

// A node gives the name to a new file while the reset waits for its lock: that file is not the
// one locked, so it stays.
TEST_F(PlayerResetTest, AFileThatTookTheNameDuringTheWaitStays) {
  dir.Write("player.dat", std::string(92, 'x'));
  dir.Write("new.dat", std::string(92, 'n'));
  PosixFiles files(dir.path());
  std::unique_ptr<RecordFile> node = files.OpenRecords("player.dat", false);
  node->Lock(0, 92);
  on_pause = [&] {
    ASSERT_EQ(rename(dir.File("new.dat").c_str(), dir.File("player.dat").c_str()), 0);
    node->Unlock(0, 92);
  };
  try {
    Reset();
    FAIL() << "no error";
  } catch (const ResetError& e) {
    EXPECT_EQ(std::string(e.what()),
              dir.File("player.dat") + " was replaced during the reset; it was not deleted");
  }
  EXPECT_EQ(dir.Read("player.dat"), std::string(92, 'n'));
}

TEST_F(PlayerResetTest, AFileThatCannotBeDeletedIsAnError) {
  // A directory of that name: it cannot be opened as the player file, let alone deleted.
  ASSERT_EQ(mkdir(dir.File("player.dat").c_str(), 0755), 0);
  try {
    Reset();
    FAIL() << "no error";
  } catch (const ResetError& e) {
    EXPECT_EQ(std::string(e.what()), "cannot open " + dir.File("player.dat") + ": Is a directory");
  }
  EXPECT_TRUE(dir.Exists("player.dat"));
}

// A link goes, never what it leads to: the reset never follows one into another file, and a
// link that leads nowhere (which every later visit would refuse to write through) goes too.
TEST_F(PlayerResetTest, ALinkIsRemovedAndNeverItsTarget) {
  const std::string kept(92, 'k');
  dir.Write("elsewhere.dat", kept);
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0644), 0);
  struct {
    const char* name;
    const char* link;
    const char* target;
  } cases[] = {
      {"to a file", "player.dat", "elsewhere.dat"},
      {"to nothing", "player.dat", "gone.dat"},
      {"to a named pipe", "player.dat", "pipe"},
      {"in another letter case", "PLAYER.DAT", "elsewhere.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(symlink(c.target, dir.File(c.link).c_str()), 0);
    Reset();
    struct stat st;
    EXPECT_NE(lstat(dir.File(c.link).c_str(), &st), 0);
    EXPECT_EQ(dir.Read("elsewhere.dat"), kept);
    EXPECT_TRUE(dir.Exists("pipe"));
  }
  EXPECT_EQ(pauses, 0);
}

// Anything but a file or a link is left as it is and reported, without waiting on it: a named
// pipe opened for writing would wait for a reader that never comes.
TEST_F(PlayerResetTest, APipeASocketOrADeviceIsLeftAndReported) {
  std::string player = dir.File("player.dat");
  struct {
    const char* kind;
    std::function<int()> make;
  } cases[] = {
      {"a named pipe", [&] { return mkfifo(player.c_str(), 0644); }},
      {"a socket", [&] { return mknod(player.c_str(), S_IFSOCK | 0644, 0); }},
      {"a device", [&] { return mknod(player.c_str(), S_IFCHR | 0644, makedev(1, 3)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    if (c.make() != 0) {
      EXPECT_EQ(std::string(c.kind), "a device") << std::strerror(errno);  // root only
      continue;
    }
    try {
      Reset();
      ADD_FAILURE() << "no error";
    } catch (const ResetError& e) {
      EXPECT_EQ(std::string(e.what()),
                player + " is " + c.kind + ", not a player file; it was not deleted");
    }
    struct stat st;
    EXPECT_EQ(lstat(player.c_str(), &st), 0);
    unlink(player.c_str());
  }
}

// A disk that refuses a step of the reset: the reset says which step and why, and the file
// stays whole.
TEST_F(PlayerResetTest, AFaultOfTheDiskIsToldAndKeepsTheFile) {
  using Op = FaultyFiles::Op;
  struct Case {
    Op op;
    int err;
    const char* message;
  } cases[] = {
      {Op::kOpenToRemove, EACCES, "cannot open player.dat (injected): Permission denied"},
      {Op::kRemovableLock, ENOLCK, "cannot lock player.dat (injected): No locks available"},
      {Op::kRemovableRemove, EROFS, "cannot delete player.dat (injected): Read-only file system"},
  };
  const std::string content(2 * 92, 'x');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dir.Write("player.dat", content);
    PosixFiles disk(dir.path());
    FaultyFiles files(disk);
    files.FailEvery(c.op, c.err);
    try {
      ResetPlayerFile(files, clock, [](int64_t) {});
      ADD_FAILURE() << "no error";
    } catch (const ResetError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(dir.Read("player.dat"), content);
  }
}

// A door directory the reset's user may not write: the file stays and the reset says why.
// Root may write anywhere, so a root test run does the reset as the unprivileged "nobody".
TEST_F(PlayerResetTest, AReadOnlyDirectoryIsAnError) {
  std::string door = dir.File("door");
  ASSERT_EQ(mkdir(door.c_str(), 0755), 0);
  std::string player = door + "/player.dat";
  dir.Write("door/player.dat", std::string(92, 'x'));
  ASSERT_EQ(chmod(player.c_str(), 0666), 0);  // the file itself may be written
  ASSERT_EQ(chmod(door.c_str(), 0555), 0);
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        try {
          PosixFiles door_files(door);
          ResetPlayerFile(door_files, clock, [](int64_t) {});
          _exit(0);
        } catch (const ResetError& e) {
          std::fputs(e.what(), stderr);
          _exit(1);
        }
      },
      ::testing::ExitedWithCode(1), "cannot delete .*/door/player.dat: Permission denied");
  chmod(door.c_str(), 0755);
  EXPECT_TRUE(dir.Exists("door/player.dat"));
}

}  // namespace
}  // namespace bramkeep
