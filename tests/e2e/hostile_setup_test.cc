// The door in a door directory set up by a hostile or careless hand: named pipes and device
// links where files should be, drop files linked to other users' files, read-only drop files,
// leftovers of a killed write-back, a COM port that names a regular file, and signals at the
// worst moments. The door never hangs, never writes where it should not, and ends within a
// second of a hang-up or an end signal.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/text.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"

namespace lintel::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// A user that is not root, for runs as root that must show a refusal of the file system.
constexpr uid_t kNobody = 65534;
// How soon after a hang-up or an end signal the door must have ended.
constexpr milliseconds kPromptEnd{1000};

// The fixtures that stand where a file should be: a named pipe (a read of it would wait for a
// writer for good) and a link to a device (a read of it would never end).
enum class Fixture { kFifo, kDeviceLink };

void MakeFixture(const DoorDir& dir, const std::string& name, Fixture fixture) {
  unlink(dir.PathOf(name).c_str());
  int made = fixture == Fixture::kFifo ? mkfifo(dir.PathOf(name).c_str(), 0644)
                                       : symlink("/dev/zero", dir.PathOf(name).c_str());
  if (made != 0) throw std::runtime_error("cannot make " + name);
}

const char* NameOf(Fixture fixture) {
  return fixture == Fixture::kFifo ? "a named pipe" : "a link to /dev/zero";
}

// The ways a visit is told to end while the door waits.
struct Cut {
  const char* name;
  std::function<void(DoorProcess&)> cut;
};

class HostileSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.WriteConfig(dir_.UpperCaseDoorSysPath());
    WriteDoorSys(0640);
    stderr_path_ = dir_.path() + ".stderr";
  }
  void TearDown() override { unlink(stderr_path_.c_str()); }

  // Writes a fresh DOOR.SYS in place of whatever stands there (never through it).
  void WriteDoorSys(mode_t mode) {
    unlink(dir_.PathOf("door.sys").c_str());
    dir_.WriteFile("door.sys", JoinLines(RemoteCallerDoorSys(), "\n"), mode);
  }
  DoorProcess StartDriver(const Launch& launch = {}) {
    return DoorProcess::StartDriver(dir_.path(), {"bramwell.cfg", "/FD"}, stderr_path_, seconds(10),
                                    launch);
  }
  // True when door.sys holds what the door writes back (the graphics line in its own form).
  bool DoorSysWrittenBack() {
    std::optional<std::string> text = dir_.Read("door.sys");
    return text && SplitLines(*text).size() == 52 && SplitLines(*text)[19] == "GR";
  }
  std::string ErrorLog() { return dir_.Read("LINTEL.ERR").value_or(""); }

  // Cuts the visit and waits for its end; the time from the cut to the end.
  static std::optional<milliseconds> TimeToEnd(DoorProcess& door, const Cut& cut,
                                               std::optional<DoorExit>& end) {
    Clock::time_point at = Clock::now();
    cut.cut(door);
    end = door.WaitExit();
    if (!end) return std::nullopt;
    return std::chrono::duration_cast<milliseconds>(Clock::now() - at);
  }

  DoorDir dir_;
  std::string stderr_path_;
};

// While the sysop reads a start-up fault screen (a drop file or a configuration that is not a
// regular file counts as missing), a hang-up or SIGTERM ends the wait at once; the fault is
// still logged.
TEST_F(HostileSetupTest, StartUpFaultScreensEndAtOnceOnASignal) {
  struct Case {
    const char* file;   // what stands where a file should be
    const char* shown;  // the sysop's screen while the door waits
    const char* logged;
  } cases[] = {
      {"door.sys", "Error reading System File!!", "Lintel: ERROR #  53  in Line 30 "},
      {"bramwell.cfg", "Aborting", "Lintel: ERROR #  53  in Line 0 "},
  };
  const Cut cuts[] = {{"SIGTERM", [](DoorProcess& d) { d.Signal(SIGTERM); }},
                      {"SIGHUP", [](DoorProcess& d) { d.Signal(SIGHUP); }}};
  for (const Case& c : cases) {
    for (Fixture fixture : {Fixture::kFifo, Fixture::kDeviceLink}) {
      for (const Cut& cut : cuts) {
        SCOPED_TRACE(std::string(c.file) + " is " + NameOf(fixture) + ", " + cut.name);
        unlink(dir_.PathOf("bramwell.cfg").c_str());
        dir_.WriteConfig(dir_.UpperCaseDoorSysPath());
        MakeFixture(dir_, c.file, fixture);
        unlink(dir_.PathOf("LINTEL.ERR").c_str());
        // Direct mode on a terminal: the terminal is the sysop's screen, no line is opened.
        DoorProcess door = DoorProcess::StartOnTerminal(dir_.path(), {"bramwell.cfg"}, seconds(10));
        ASSERT_TRUE(door.ReadUntil(c.shown)) << Printable(door.received());
        std::optional<DoorExit> end;
        std::optional<milliseconds> took = TimeToEnd(door, cut, end);
        ASSERT_TRUE(took.has_value()) << "the door did not end";
        EXPECT_LT(*took, kPromptEnd);
        EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
        EXPECT_EQ(ErrorLog().rfind(c.logged, 0), 0u) << ErrorLog();
      }
      WriteDoorSys(0640);
    }
  }
}

// A screen file that is not a regular file is a missing screen: "File not found!" and its
// wait, which a hang-up or SIGTERM ends at once, with the drop file written back.
TEST_F(HostileSetupTest, ScreenThatIsNoFileIsMissingAndItsWaitEndsAtOnce) {
  const Cut cuts[] = {{"SIGTERM", [](DoorProcess& d) { d.Signal(SIGTERM); }},
                      {"caller hangs up", [](DoorProcess& d) { d.CloseLine(); }}};
  for (Fixture fixture : {Fixture::kFifo, Fixture::kDeviceLink}) {
    for (const Cut& cut : cuts) {
      SCOPED_TRACE(std::string("open.ans is ") + NameOf(fixture) + ", " + cut.name);
      MakeFixture(dir_, "open.ans", fixture);
      WriteDoorSys(0640);
      DoorProcess door = StartDriver();
      ASSERT_TRUE(door.AnswerAnsiRequest()) << Printable(door.received());
      ASSERT_TRUE(door.ReadUntil("File not found!")) << Printable(door.received());
      std::optional<DoorExit> end;
      std::optional<milliseconds> took = TimeToEnd(door, cut, end);
      ASSERT_TRUE(took.has_value()) << "the door did not end";
      EXPECT_LT(*took, kPromptEnd);
      EXPECT_TRUE(end->exited && end->status == 0) << end->exited << " " << end->status;
      EXPECT_TRUE(DoorSysWrittenBack()) << dir_.Read("door.sys").value_or("(none)");
    }
  }
}

// A node directory where others may create files: the drop file is a link, made by another
// user, to a file of root. The door reads it but never writes through the link.
TEST_F(HostileSetupTest, DropFileLinkedToAnotherUsersFileIsNotWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "a link of another user can only be made as root";
  DoorDir elsewhere;
  const std::string passwd = "root:x:0:0:root:/root:/bin/bash\nbin:x:1:1::/:/sbin/nologin\n";
  elsewhere.WriteFile("passwd", passwd, 0644);
  unlink(dir_.PathOf("door.sys").c_str());
  ASSERT_EQ(symlink(elsewhere.PathOf("passwd").c_str(), dir_.PathOf("door.sys").c_str()), 0);
  ASSERT_EQ(lchown(dir_.PathOf("door.sys").c_str(), kNobody, kNobody), 0);

  DoorProcess door = StartDriver();
  ASSERT_TRUE(door.AnswerAnsiRequest()) << Printable(door.received());
  ASSERT_TRUE(door.ReadUntil("> to Continue ")) << Printable(door.received());
  door.ShutdownSending();  // the caller leaves at the pause: the visit ends with the write-back
  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end->exited) << "killed by signal " << end->status;
  EXPECT_EQ(elsewhere.Read("passwd"), passwd);
  EXPECT_EQ(elsewhere.Entries(), (std::vector<std::string>{"open.ans", "passwd"}));
  EXPECT_EQ(ErrorLog().rfind("Lintel: ERROR #  70  in Line 0 ", 0), 0u) << ErrorLog();
}

// The write-back as a door that is not root sees it (run as another user when the test runs as
// root): a read-only drop file stays as it is, with fault 70, even in a directory where anyone
// may create files; a drop file anyone may write in a directory the door may not change is
// written in place.
TEST_F(HostileSetupTest, WriteBackRespectsTheDropFileAndItsDirectory) {
  Launch launch;
  if (geteuid() == 0) launch.user = kNobody;
  struct Case {
    const char* name;
    mode_t dir_mode, file_mode;
    bool written;
  } cases[] = {
      {"read-only file, open directory", 0777, 0444, false},
      {"writable file, closed directory", 0555, 0666, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chmod(dir_.path().c_str(), 0755);
    WriteDoorSys(c.file_mode);
    unlink(dir_.PathOf("LINTEL.ERR").c_str());
    ASSERT_EQ(chmod(dir_.path().c_str(), c.dir_mode), 0);
    DoorProcess door = StartDriver(launch);
    ASSERT_TRUE(door.AnswerAnsiRequest()) << Printable(door.received());
    ASSERT_TRUE(door.ReadUntil("> to Continue ")) << Printable(door.received());
    door.ShutdownSending();  // the caller leaves at the pause: the visit ends with the write-back
    std::optional<DoorExit> end = door.WaitExit();
    ASSERT_TRUE(end.has_value()) << "the door did not end";
    EXPECT_EQ(DoorSysWrittenBack(), c.written);
    EXPECT_EQ(dir_.ModeOf("door.sys"), std::optional<mode_t>(c.file_mode));
    if (c.written) {
      EXPECT_EQ(end->status, 0);
      EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"bramwell.cfg", "door.sys", "open.ans"}));
    } else {
      EXPECT_EQ(dir_.Read("door.sys"), JoinLines(RemoteCallerDoorSys(), "\n"));
      EXPECT_EQ(ErrorLog().rfind("Lintel: ERROR #  70  in Line 0 ", 0), 0u) << ErrorLog();
      EXPECT_EQ(dir_.Entries(),
                (std::vector<std::string>{"LINTEL.ERR", "bramwell.cfg", "door.sys", "open.ans"}));
    }
  }
  chmod(dir_.path().c_str(), 0755);
}

// What a write-back killed in the middle leaves on a file system without unnamed files is
// removed when the next visit starts.
TEST_F(HostileSetupTest, TemporaryOfAKilledWriteBackIsGoneAtTheNextStart) {
  dir_.WriteFile(".door.sys.Ab3dE9", "half a DOOR.SYS", 0640);
  DoorProcess door = StartDriver();
  ASSERT_TRUE(door.AnswerAnsiRequest()) << Printable(door.received());
  ASSERT_TRUE(door.ReadUntil("> to Continue ")) << Printable(door.received());
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"bramwell.cfg", "door.sys", "open.ans"}));
  door.ShutdownSending();  // the caller leaves at the pause: the visit ends with the write-back
  ASSERT_TRUE(door.WaitExit().has_value());
  EXPECT_TRUE(DoorSysWrittenBack());
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"bramwell.cfg", "door.sys", "open.ans"}));
}

// LINTEL_COM1 naming a regular file: no line (nothing is written into the file), the visit ends
// at once as with a line that cannot be opened.
TEST_F(HostileSetupTest, ComPortThatNamesARegularFileIsNoLine) {
  dir_.WriteFile("modem.log", "BBS data", 0644);
  Launch launch;
  launch.env = {"LINTEL_COM1=" + dir_.PathOf("modem.log")};
  DoorProcess door =
      DoorProcess::StartDriver(dir_.path(), {"bramwell.cfg"}, stderr_path_, seconds(10), launch);
  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end->exited && end->status == 0) << end->exited << " " << end->status;
  EXPECT_EQ(dir_.Read("modem.log"), "BBS data");
  EXPECT_EQ(Printable(door.received()), "");
  EXPECT_TRUE(DoorSysWrittenBack());
}

// A BBS that starts the door with the end signals blocked and sends SIGTERM at once: the
// handlers stand before the signal comes through, so the visit ends in order (write-back,
// status 0), neither killed by the default action nor deaf to the signal.
TEST_F(HostileSetupTest, ASignalRightAtTheStartEndsTheVisitInOrder) {
  Launch launch;
  launch.end_signals_blocked = true;
  for (int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    WriteDoorSys(0640);
    DoorProcess door = StartDriver(launch);
    std::optional<DoorExit> end;
    std::optional<milliseconds> took =
        TimeToEnd(door, {"signal", [&](DoorProcess& d) { d.Signal(signal_number); }}, end);
    ASSERT_TRUE(took.has_value()) << "the door did not end";
    EXPECT_LT(*took, kPromptEnd);
    EXPECT_TRUE(end->exited && end->status == 0) << end->exited << " " << end->status;
    EXPECT_TRUE(DoorSysWrittenBack());
  }
}

}  // namespace
}  // namespace lintel::e2e
