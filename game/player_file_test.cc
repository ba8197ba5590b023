#include "game/player_file.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "door/serial.h"
#include "door/testing/door_fixture.h"
#include "platform/fault.h"
#include "platform/testing/faulty_files.h"

namespace bramwell {
namespace {

constexpr char kToday[] = "12-23-1995";  // the fake clock's day

std::string Record(const std::string& name, const std::string& date,
                   const std::string& reserved = std::string(52, '\0')) {
  std::string key = name;
  key.resize(30, ' ');
  return key + date + reserved;
}

TEST(PlayerRecordTest, KeyIsUpperCaseCutOrPaddedToThirty) {
  EXPECT_EQ(PlayerKey("John Caller"), "JOHN CALLER" + std::string(19, ' '));
  EXPECT_EQ(PlayerKey("a name that is longer than thirty characters"),
            "A NAME THAT IS LONGER THAN THI");
}

class PlayerCheckTest : public lintel::DoorTest {
 protected:
  PlayerCheckTest() { door.caller.UserName = "John Caller"; }

  PlayerCheck Check() {
    std::unique_ptr<lintel::RecordFile> kept;
    PlayerCheck result = CheckPlayer(door, kept);
    EXPECT_EQ(kept != nullptr, result == PlayerCheck::kPlayedToday);
    return result;
  }
  std::string File() { return dir.Read("player.dat"); }
};

TEST_F(PlayerCheckTest, NewCallerBecomesTheNextRecord) {
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::string other = Record("SOMEONE ELSE", "12-22-1995", std::string(52, 'x'));
  const Case cases[] = {
      {"missing file", "-", Record("JOHN CALLER", kToday)},
      {"empty file", "", Record("JOHN CALLER", kToday)},
      {"after another caller", other, other + Record("JOHN CALLER", kToday)},
      {"partial tail overwritten", other + "PARTIAL", other + Record("JOHN CALLER", kToday)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.File("player.dat"));
    if (c.before != "-") dir.Write("player.dat", c.before);
    EXPECT_EQ(Check(), PlayerCheck::kMayPlay);
    EXPECT_EQ(File(), c.after);
  }
}

TEST_F(PlayerCheckTest, KnownCallerIsFoundByTheFirstMatchingRecord) {
  const std::string other = Record("SOMEONE ELSE", kToday);
  // Played on another day: the date is rewritten, the reserved bytes kept; a second record of
  // the same name further on is never looked at.
  dir.Write("player.dat", other + Record("JOHN CALLER", "12-22-1995", std::string(52, 'R')) +
                              Record("JOHN CALLER", kToday));
  EXPECT_EQ(Check(), PlayerCheck::kMayPlay);
  const std::string played =
      other + Record("JOHN CALLER", kToday, std::string(52, 'R')) + Record("JOHN CALLER", kToday);
  EXPECT_EQ(File(), played);
  // The same caller again on the same day, the name in other letters: turned away, nothing
  // written.
  door.caller.UserName = "JOHN caller";
  EXPECT_EQ(Check(), PlayerCheck::kPlayedToday);
  EXPECT_EQ(File(), played);
  // Just after midnight the caller may play again.
  clock.Set({1995, 12, 24, 0, 0, 5});
  EXPECT_EQ(Check(), PlayerCheck::kMayPlay);
  EXPECT_EQ(File().substr(92 + 30, 10), "12-24-1995");
}

TEST_F(PlayerCheckTest, LongNameMatchesByItsFirstThirtyCharacters) {
  door.caller.UserName = "Bartholomew Fitzgerald Montgomery the Third";
  EXPECT_EQ(Check(), PlayerCheck::kMayPlay);
  door.caller.UserName = "Bartholomew Fitzgerald Montgomery the Fourth";
  EXPECT_EQ(Check(), PlayerCheck::kPlayedToday);
  EXPECT_EQ(File().size(), 92u);
}

// The record count is a 16-bit number: a file of more than 32,767 records, or a new record
// beyond the last, is fault 6.
TEST_F(PlayerCheckTest, FileBeyondThirtyTwoThousandRecordsIsAFault) {
  for (int64_t records : {int64_t{32767}, int64_t{32768}}) {
    SCOPED_TRACE(records);
    dir.Write("player.dat", "");
    std::filesystem::resize_file(dir.File("player.dat"), static_cast<uintmax_t>(records * 92));
    try {
      Check();
      ADD_FAILURE() << "no fault";
    } catch (const lintel::Fault& f) {
      EXPECT_EQ(f.number(), lintel::kFaultOverflow);
    }
  }
}

TEST_F(PlayerCheckTest, DiskFaultIsAFault) {
  lintel::FaultyFiles faulty(files);
  lintel::Platform on_faulty{clock, faulty, system, line, keyboard, screen, presenter, waiter};
  lintel::Door faulty_door{on_faulty};
  faulty_door.caller.UserName = "John Caller";
  faulty.FailNth(lintel::FaultyFiles::Op::kRecordWrite, 1, ENOSPC);
  std::unique_ptr<lintel::RecordFile> kept;
  try {
    CheckPlayer(faulty_door, kept);
    ADD_FAILURE() << "no fault";
  } catch (const lintel::Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultDiskFull);
  }
}

// Another node (a child process) holds a lock on player.dat until told to let go.
class OtherNode {
 public:
  OtherNode(const std::string& path, off_t start, off_t len) {
    if (pipe(ready_) != 0 || pipe(release_) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      close(release_[1]);
      int fd = open(path.c_str(), O_RDWR);
      struct flock fl = {};
      fl.l_type = F_WRLCK;
      fl.l_whence = SEEK_SET;
      fl.l_start = start;
      fl.l_len = len;
      char c = fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0 ? 'y' : 'n';
      if (write(ready_[1], &c, 1) != 1) _exit(2);
      if (read(release_[0], &c, 1) < 0) _exit(2);
      _exit(0);
    }
    close(release_[0]);
    close(ready_[1]);
    char c = 0;
    locked_ = read(ready_[0], &c, 1) == 1 && c == 'y';
    close(ready_[0]);
  }
  ~OtherNode() { Release(); }
  bool locked() const { return locked_; }
  void Release() {
    if (pid_ <= 0) return;
    close(release_[1]);
    int status;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  int ready_[2], release_[2];
  pid_t pid_ = -1;
  bool locked_ = false;
};

// Under the network flag a record that another node keeps locked is waited for a few seconds,
// then is fault 70; a hang-up during the wait ends the visit as usual.
TEST_F(PlayerCheckTest, LockHeldByAnotherNodeIsWaitedForAFewSeconds) {
  RemoteAnsiCaller();
  door.caller.NetworkFlag = 1;
  dir.Write("player.dat", Record("SOMEONE ELSE", kToday));
  OtherNode other(dir.File("player.dat"), 0, 92);
  ASSERT_TRUE(other.locked());
  const int64_t start = clock.MonotonicMillis();
  try {
    Check();
    ADD_FAILURE() << "no fault";
  } catch (const lintel::Fault& f) {
    EXPECT_EQ(f.number(), lintel::kFaultPermissionDenied);
  }
  EXPECT_GE(clock.MonotonicMillis() - start, 5000);
  EXPECT_LT(clock.MonotonicMillis() - start, 6000);

  lintel::EnableCarrierEvent(door);
  line.HangUpAt(clock.MonotonicMillis() + 1000);
  std::optional<int> end = EndOf([&] { Check(); });
  EXPECT_EQ(end, std::optional<int>(lintel::kExitOk)) << "the hang-up ends the visit";
  EXPECT_EQ(File(), Record("SOMEONE ELSE", kToday));
}

// The append takes its own lock, with the network flag and without: while another node
// appends, a new caller waits, then counts the records again.
TEST_F(PlayerCheckTest, AppendWaitsForAnotherNodesAppend) {
  for (int16_t network : {int16_t{1}, int16_t{0}}) {
    SCOPED_TRACE(network);
    door.caller.NetworkFlag = network;
    dir.Write("player.dat", Record("SOMEONE ELSE", kToday));
    OtherNode appending(dir.File("player.dat"), off_t{32767} * 92, 1);
    ASSERT_TRUE(appending.locked());
    try {
      Check();
      ADD_FAILURE() << "no fault while the append is locked";
    } catch (const lintel::Fault& f) {
      EXPECT_EQ(f.number(), lintel::kFaultPermissionDenied);
    }
    EXPECT_EQ(File().size(), 92u);
    appending.Release();
    EXPECT_EQ(Check(), PlayerCheck::kMayPlay);
    EXPECT_EQ(File(), Record("SOMEONE ELSE", kToday) + Record("JOHN CALLER", kToday));
  }
}

}  // namespace
}  // namespace bramwell
