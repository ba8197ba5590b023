/*
 * Drives the door's start-up from a command line to its outcome, with the screen, clock, caller's
 * line and operating system that the fixture supplies. A case usually writes a configuration file
 * whose first line names a drop file, writes that drop file, and passes a command line to Start,
 * which goes through SetCommandLine and then InitDoor. The outcome is read from the exit status,
 * the caller record, the framework state, the screen, the two logs and the files left on disk.
 * Cases that start the door more than once renew door.st, and often door.caller, between starts,
 * because both outlive a start.
 */
#include "door/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "door/exit.h"
#include "door/testing/door_fixture.h"
#include "platform/fault.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"

namespace lintel {
namespace {

// A 52-line DOOR.SYS of a remote caller on COM1, LF line ends.
std::string RemoteDoorSys(const std::string& port_line = "COM1:") {
  // clang-format off
  std::vector<std::string> lines = {
      port_line, "19200", "8", "3", "19200", "Y", "N", "Y", "N", "Joe Caller", "Springfield",
      "555-1234", "555-9876", "SECRET", "30", "12", "07/15/96", "3600", "60", "GR", "24",
      "N", "1,2", "1", "12/31/99", "42", "Z", "5", "7", "100", "1000", "01/01/70",
      "C:\\BBS\\MAIN", "C:\\BBS\\GEN", "Sys Op", "Joey", "00:00", "Y", "Y", "N", "7", "0",
      "07/01/96", "21:30", "20:00", "10", "2", "300", "400", "A comment", "3", "9"};
  // clang-format on
  std::string text;
  // The last line gets its LF too, so each field after the first stands between two line ends.
  // Cases rely on that when they find a whole line such as "\nGR\n" or "\n12\n" and swap it for
  // another.
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Adds the start-up steps to DoorTest, whose door, screen, line, system, clock and directory the
// cases share. Start turns only DoorEnd into a status, so a Fault leaves it and reaches the case,
// which must catch it. ExpectStartFailure is for endings that come without a fault report, since
// it wants LINTEL.ERR to hold its one line and nothing else.
class StartupTest : public DoorTest {
 protected:
  // Runs InitDoor on a command line; returns the exit status when the door ended, -1 when
  // InitDoor returned.
  int Start(const std::string& command_line) {
    // The first word stands where a program's own name goes in argv; the command line's words
    // follow from index 1.
    std::vector<std::string> words = {"bramquiz"};
    size_t at = 0;
    while (at < command_line.size()) {
      size_t blank = command_line.find(' ', at);
      if (blank == std::string::npos) blank = command_line.size();
      // Two blanks in a row, or one at the front, give an empty piece with blank == at, which is
      // dropped. "a  b" yields "a" and "b", and an empty command line leaves the program name as
      // the only word.
      if (blank > at) words.push_back(command_line.substr(at, blank - at));
      at = blank + 1;
    }
    std::vector<char*> argv;
    // The pointers lead into the strings of `words`, so no word may be added after this loop: a
    // reallocation would leave argv dangling. Both vectors live until Start returns, which covers
    // the whole of InitDoor.
    for (std::string& w : words) argv.push_back(w.data());
    SetCommandLine(door, static_cast<int>(argv.size()), argv.data());
    try {
      // A successful start simply returns, while an ending start unwinds to here by exception, so
      // the process running the tests goes on.
      InitDoor(door);
    } catch (const DoorEnd& end) {
      return end.status;
    }
    return -1;
  }

  // Writes the configuration with CR LF line ends: the drop file's path, the BBS name, the sysop's
  // first and last names, and a fifth line. Four lines are enough for a start, as
  // ConfigPathKeepsItsLettersAndDropPathIsFoundInAnyCase shows; two are not.
  void WriteConfig(const std::string& drop_path) {
    dir.Write("bramwell.cfg", drop_path + "\r\nTest BBS \r\n Sam\r\nSysop\r\n20\r\n");
  }

  // A start-up that ended on `what`: kept for standard error (with the usage or not), in the
  // system log, and as the one line of LINTEL.ERR, which is then removed for the next case.
  void ExpectStartFailure(const std::string& what, bool usage) {
    EXPECT_EQ(door.st.StartFailure, what);
    EXPECT_EQ(door.st.StartFailureShowsUsage, usage);
    // back() on an empty vector is undefined, so an empty log must stop here. ASSERT returns from
    // this helper only: the calling case runs on, and LINTEL.ERR is then not removed.
    ASSERT_FALSE(system.system_log.empty());
    EXPECT_EQ(system.system_log.back(), what);
    // The expected line is built with the clock as it stands now, so the clock must not move
    // between the start's end and this check in a way that changes the time shown.
    EXPECT_EQ(dir.Read("LINTEL.ERR"), StartFailureLogLine(what, clock.Now()) + "\r\n");
    files.Remove("LINTEL.ERR");
  }
};

TEST_F(StartupTest, EmptyCommandLineEndsAtOnceWithTheBanner) {
  EXPECT_EQ(Start(""), kExitFailure);
  EXPECT_NE(screen.RowText(20).find("No Configuration file has been specified!"),
            std::string::npos);
  int hashes = 0;  // the block letters of "ERROR!" from row 8, column 20
  for (int col = 20; col < 28; ++col) {
    // Both the character and its colour must match, so that a '#' in ordinary text does not count
    // as part of the block letters. One hit is enough; the shape of the letters is left open.
    if (screen.at(8, col).ch == '#' && screen.at(8, col).attr == 207) ++hashes;
  }
  EXPECT_GT(hashes, 0);
  EXPECT_TRUE(line.sent.empty());
  ExpectStartFailure("no configuration file was named on the command line", true);
}

TEST_F(StartupTest, LocalAnywhereStartsALocalVisitWithoutReadingFiles) {
  // "LOCAL" stands inside the directory name here and not as a word of its own, and still counts.
  // Neither file exists, so a start that tried to read the configuration would throw a Fault
  // instead of returning -1.
  EXPECT_EQ(Start("C:\\LOCALBBS\\BRAMWELL.CFG"), -1);
  EXPECT_EQ(door.caller.UserName, "SysOp");
  EXPECT_EQ(door.caller.LocalMode, 1);
  EXPECT_EQ(door.caller.MinutesAllowed, 999);
  EXPECT_EQ(door.caller.DropFileKind, kDropNone);
  EXPECT_EQ(line.opens, 0);
  // StatusLine takes the minutes allowed less the sysop's adjustment and the minutes in the door.
  // 999 - 0 - 0 stays 999, so a start minute that was not set to the present would show up here.
  EXPECT_EQ(door.caller.TimeLeft, 999);  // computed by the status line
}

TEST_F(StartupTest, LineOptionsFromTheCommandLine) {
  // The rows end in LOCAL so that no configuration or drop file is needed. "/FD" leaves the number
  // at 0 even with "/5" beside it. "%IRQ%" is replaced by the variable only behind a slash, and
  // with "*" the number comes from the digits that begin the command line: 12 for
  // "12BRAMWELL.CFG", 0 for a path that begins with a letter.
  struct Case {
    const char* command_line;
    const char* irq_env;
    int irq;
    int fossil;
  } cases[] = {
      {"C:\\DOOR\\BRAMWELL.CFG /5 LOCAL", "", 5, 0},
      {"C:\\DOOR\\BRAMWELL.CFG /FD /5 LOCAL", "", 0, 1},
      {"C:\\DOOR\\BRAMWELL.CFG /12 LOCAL", "", 12, 0},
      {"C:\\DOOR\\BRAMWELL.CFG /%IRQ% LOCAL", "7", 7, 0},
      {"C:\\DOOR\\BRAMWELL.CFG %IRQ% LOCAL", "7", 0, 0},
      {"C:\\DOOR\\BRAMWELL.CFG * LOCAL", "7", 0, 0},
      {"12BRAMWELL.CFG * LOCAL", "", 12, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_line);
    // Without a new state a row that expects 0 could pass or fail on the number or the driver mode
    // left by the row before it.
    door.st = FrameworkState();
    system.env["IRQ"] = c.irq_env;
    Start(c.command_line);
    EXPECT_EQ(door.st.IrqNumber, c.irq);
    EXPECT_EQ(door.st.FossilMode, c.fossil);
  }
}

TEST_F(StartupTest, ConfigPathKeepsItsLettersAndDropPathIsFoundInAnyCase) {
  // The file on disk is Node3/door.sys while the path is looked up as NODE3/DOOR.SYS, so on a file
  // system that tells case apart it is found only by a search that ignores case. The configuration
  // file, in contrast, is opened by the name as typed.
  dir.Write("Node3/door.sys", RemoteDoorSys());
  // With PCBNODE at 3, "node%PCBNODE%/door.sys" becomes NODE3/DOOR.SYS: the configuration's own
  // text is upper-cased and the variable's value is put in its place.
  dir.Write("Bramwell.Cfg", "node%PCBNODE%/door.sys\r\nTest BBS\r\nSam\r\nSysop\r\n");
  system.env["PCBNODE"] = "3";
  EXPECT_EQ(Start("Bramwell.Cfg"), -1);
  EXPECT_EQ(door.st.ConfigPath, "Bramwell.Cfg");
  EXPECT_EQ(door.caller.DropFilePath, "NODE3/DOOR.SYS");
  EXPECT_EQ(door.caller.DropFileKind, kDropDoorSys);
  EXPECT_EQ(door.caller.UserName, "Joe Caller");
  EXPECT_EQ(door.caller.FirstName, "Joe");
  EXPECT_EQ(door.caller.SysopName, "Sam Sysop");
  EXPECT_EQ(door.caller.BbsName, "Test BBS");
}

TEST_F(StartupTest, PlaceHolderValueInLowerCaseStillChoosesTheReader) {
  dir.Write("node1/door.sys", RemoteDoorSys());
  WriteConfig("%PCBDIR%");
  // Only the text of the configuration line is upper-cased, not a value put in for a place-holder.
  // The drop file's kind therefore has to be chosen without regard to case, or this lower-case
  // name would match no reader.
  system.env["PCBDIR"] = "node1/door.sys";
  EXPECT_EQ(Start("bramwell.cfg"), -1);
  EXPECT_EQ(door.caller.DropFilePath, "node1/door.sys");  // as the variable holds it
  EXPECT_EQ(door.caller.DropFileKind, kDropDoorSys);
}

TEST_F(StartupTest, UnsetPlaceHolderIsRemoved) {
  WriteConfig("C:\\PCB\\NODE%PCBNODE%\\CHAIN.TXT");
  EXPECT_EQ(Start("bramwell.cfg"), kExitFailure);
  EXPECT_EQ(door.caller.DropFilePath, "C:\\PCB\\NODE\\CHAIN.TXT");
}

// A drop file that marks the call local ("COM0:"), no "/FD", and no sysop screen: nobody could
// play, so the door ends at once saying why, the drop file as it was. With a sysop screen the
// same drop file is a visit at the door's own keyboard.
TEST_F(StartupTest, ALocalCallWithNoSysopScreenEndsAtOnceNamingTheMissingFd) {
  const std::string sys = RemoteDoorSys("COM0:");
  dir.Write("door.sys", sys);
  WriteConfig("door.sys");
  door.Headless = true;
  EXPECT_EQ(Start("bramwell.cfg"), kExitFailure);
  EXPECT_EQ(dir.Read("door.sys"), sys);
  EXPECT_TRUE(line.sent.empty());
  ExpectStartFailure(
      "no caller line and no sysop screen: the drop file marks the call local and the command "
      "line has no /FD (a BBS that runs the door on standard input and output needs /FD, one "
      "that hands over a socket /FD:n)",
      false);

  // Headless belongs to the door and not to its state, so a new FrameworkState does not reset it
  // and it has to be set by hand before each start.
  door.st = FrameworkState();
  door.Headless = false;
  EXPECT_EQ(Start("bramwell.cfg"), -1);
  EXPECT_EQ(door.caller.LocalMode, 1);
  door.st = FrameworkState();
  door.Headless = true;
  // With "/FD" the caller is on the driver line whatever port the drop file gives, so somebody can
  // play and the missing sysop screen no longer ends the start.
  EXPECT_EQ(Start("bramwell.cfg /FD"), -1);
  EXPECT_EQ(door.caller.LocalMode, 0);
}

TEST_F(StartupTest, RemoteCallerOpensTheDirectLine) {
  dir.Write("door.sys", RemoteDoorSys());
  WriteConfig("door.sys");
  EXPECT_EQ(Start("bramwell.cfg"), -1);
  EXPECT_EQ(door.caller.LocalMode, 0);
  EXPECT_EQ(line.opens, 1);
  // "COM1:" on the drop file's first line gives port 1, and without "/FD" the line is opened
  // directly and not through the driver.
  EXPECT_EQ(line.last_port, 1);
  EXPECT_FALSE(line.last_driver_mode);
  EXPECT_TRUE(door.st.CarrierEventEnabled);
  EXPECT_TRUE(line.sent.empty());  // start-up shows nothing to the caller
  EXPECT_NE(screen.RowText(24).find("Joe Caller"), std::string::npos);
}

TEST_F(StartupTest, DropFileMarkedLocalStaysOffTheLineUnlessThroughTheDriver) {
  dir.Write("door.sys", RemoteDoorSys("COM0:"));
  WriteConfig("door.sys");
  EXPECT_EQ(Start("bramwell.cfg"), -1);
  EXPECT_EQ(door.caller.LocalMode, 1);
  EXPECT_EQ(line.opens, 0);

  door.st = FrameworkState();
  // The first start left LocalMode at 1 in the record. A new one makes sure that the 0 expected
  // below comes from the second start.
  door.caller = CallerRecord();
  EXPECT_EQ(Start("bramwell.cfg /FD"), -1);
  EXPECT_EQ(door.caller.LocalMode, 0);
  EXPECT_EQ(door.caller.ComPortText, "COM0:");  // kept as read for the write-back
  EXPECT_EQ(line.opens, 1);
  EXPECT_TRUE(line.last_driver_mode);
}

TEST_F(StartupTest, LineThatCannotBeOpenedEndsTheVisitAsALostCarrier) {
  std::string door_sys = RemoteDoorSys();
  // The two strings are of equal length, so the rest of the file keeps its place. The lower case
  // is the marker: only a write-back turns it into "GR", which is how the end of the visit is
  // recognised.
  door_sys.replace(door_sys.find("\nGR\n"), 4, "\ngr\n");
  dir.Write("door.sys", door_sys);
  WriteConfig("door.sys");
  line.open_fails = true;
  door.Headless = true;
  // A line that fails to open counts as a caller who hung up and not as a failed start: the status
  // is kExitOk and the drop file is written back.
  EXPECT_EQ(Start("bramwell.cfg"), kExitOk);
  ASSERT_FALSE(system.system_log.empty());
  EXPECT_EQ(system.system_log[0], "Cannot open the caller's line COM1");
  // Written back (the writer upper-cases the graphics line); nothing was sent.
  EXPECT_NE(dir.Read("door.sys").find("\nGR\n"), std::string::npos);
  EXPECT_TRUE(line.sent.empty());
}

TEST_F(StartupTest, DriverThatDoesNotAnswerEndsTheVisit) {
  dir.Write("door.sys", RemoteDoorSys());
  WriteConfig("door.sys");
  // Here the line does open and only the driver's answer is missing, so the message and the
  // farewell reach line.sent. When the open itself fails, nothing is sent.
  line.driver_answer = 0;
  EXPECT_EQ(Start("bramwell.cfg /FD"), kExitOk);
  EXPECT_NE(line.sent.find("Fossil driver not initialized!"), std::string::npos);
  EXPECT_NE(line.sent.find("Thank you for using"), std::string::npos);
}

TEST_F(StartupTest, LineWordsOfTheCommandLine) {
  // "/FD" turns on the driver mode wherever it occurs, even inside a path, while a descriptor is
  // taken only from a whole word "/FD:n". "/FD:3X" therefore gives mode 1 and descriptor -1. A
  // number too large for 32 bits stops at 2147483647 and does not wrap round to some other
  // descriptor.
  struct Case {
    const char* command_line;
    int fossil;
    int descriptor;
    int telnet;
    int utf8;
  } cases[] = {
      {"bramwell.cfg /FD LOCAL", 1, -1, 0, 0},
      {"bramwell.cfg /FD:3 LOCAL", 1, 3, 0, 0},
      {"bramwell.cfg /fd:12 /telnet /Utf8 LOCAL", 1, 12, 1, 1},
      {"bramwell.cfg /FD:0 LOCAL", 1, 0, 0, 0},
      // Not a descriptor: no number, more than a number, inside another word.
      {"bramwell.cfg /FD: LOCAL", 1, -1, 0, 0},
      {"bramwell.cfg /FD:3X LOCAL", 1, -1, 0, 0},
      {"/SRV/FD:3/BRAMWELL.CFG LOCAL", 1, -1, 0, 0},
      {"bramwell.cfg /FD:99999999999 LOCAL", 1, 2147483647, 0, 0},
      // "/TELNET" and "/UTF8" count only as words of their own.
      {"/home/telnet/bramwell.cfg /UTF8X LOCAL", 0, -1, 0, 0},
      {"bramwell.cfg /TELNET /UTF8 LOCAL", 0, -1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command_line);
    door.st = FrameworkState();
    Start(c.command_line);
    EXPECT_EQ(door.st.FossilMode, c.fossil);
    EXPECT_EQ(door.st.LineDescriptor, c.descriptor);
    EXPECT_EQ(door.st.TelnetLine, c.telnet);
    EXPECT_EQ(door.st.Utf8Line, c.utf8);
  }
}

// Which line the caller is on: "/FD:n"; else a DOOR32.SYS socket of comm type 2; else "/FD";
// else the serial line. The DOOR32.SYS lines are set here as its reader leaves them.
TEST_F(StartupTest, TheCallersLineIsChosenAfterTheDropFile) {
  constexpr auto kSocket = DescriptorKind::kSocket;
  constexpr auto kPipe = DescriptorKind::kPipe;
  // clang-format off
  struct Case {
    const char* name;
    const char* command_line;
    int16_t comm_type;
    int32_t comm_handle;
    // What the system reports for each descriptor number. A row with no entry for its handle
    // stands for a descriptor that is not open.
    std::map<int, DescriptorKind> descriptors;
    // The whole choice is compared, so fields a row does not name must hold their defaults. A
    // socket taken from DOOR32.SYS turns telnet on by itself; the same socket named by "/FD:n"
    // gets telnet only with "/TELNET".
    LineChoice choice;
    // True when the line is opened through the driver. That holds for a usable DOOR32.SYS socket
    // even without "/FD", and for "/FD" when the DOOR32.SYS handle turns out to be unusable.
    bool driver;
  } cases[] = {
      {"/FD:n on a socket", "bramwell.cfg /FD:3", -1, -1, {{3, kSocket}}, {.fd = 3}, true},
      {"/FD:n on a pipe, with both filters", "bramwell.cfg /FD:3 /TELNET /UTF8", -1, -1,
       {{3, kPipe}}, {.fd = 3, .telnet = true, .utf8 = true}, true},
      {"/FD:n naming the DOOR32.SYS socket, telnet only by /TELNET", "bramwell.cfg /FD:4", 2, 4,
       {{4, kSocket}}, {.fd = 4}, true},
      {"/FD:n wins over the DOOR32.SYS socket", "bramwell.cfg /FD:3", 2, 4,
       {{3, kSocket}, {4, kSocket}}, {.fd = 3}, true},
      {"DOOR32.SYS socket without /FD", "bramwell.cfg", 2, 4, {{4, kSocket}},
       {.fd = 4, .telnet = true}, true},
      {"DOOR32.SYS socket wins over /FD", "bramwell.cfg /FD /UTF8", 2, 4, {{4, kSocket}},
       {.fd = 4, .telnet = true, .utf8 = true}, true},
      {"DOOR32.SYS handle that is no socket", "bramwell.cfg /FD", 2, 4, {{4, kPipe}}, {}, true},
      {"DOOR32.SYS handle -1", "bramwell.cfg /FD", 2, -1, {{4, kSocket}}, {}, true},
      {"DOOR32.SYS handle not open", "bramwell.cfg", 2, 4, {}, {}, false},
      {"DOOR32.SYS comm type 1", "bramwell.cfg", 1, 4, {{4, kSocket}}, {}, false},
      {"DOOR32.SYS comm type 0", "bramwell.cfg /FD", 0, 0, {{0, kSocket}}, {}, true},
      {"serial line in UTF-8", "bramwell.cfg /UTF8", -1, -1, {}, {.utf8 = true}, false},
  };
  // clang-format on
  dir.Write("door.sys", RemoteDoorSys("COM0:"));  // hosts write COM0 for telnet callers
  WriteConfig("door.sys");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.st = FrameworkState();
    door.caller = CallerRecord();
    // The drop file on disk is a DOOR.SYS, whose reader must leave these two fields alone for the
    // rows to mean anything. They are set after the record is renewed, which would otherwise wipe
    // them.
    door.caller.CommType = c.comm_type;
    door.caller.CommHandle = c.comm_handle;
    system.descriptors = c.descriptors;
    // The count of opens runs on from row to row, so each row compares with the count it began
    // with.
    const int opens = line.opens;
    EXPECT_EQ(Start(c.command_line), -1);
    EXPECT_EQ(line.choice_made, c.choice);
    if (c.driver) {
      // Through the driver the caller is on the line, whatever the drop file's port says.
      EXPECT_EQ(door.caller.LocalMode, 0);
      EXPECT_EQ(line.opens, opens + 1);
      EXPECT_TRUE(line.last_driver_mode);
    } else {
      EXPECT_EQ(line.opens, opens);  // COM0: no serial line to open
    }
  }
}

TEST_F(StartupTest, DescriptorThatIsNoLineEndsAtStartUpWritingNothingBack) {
  struct Case {
    DescriptorKind kind;
    const char* message;
  } cases[] = {
      {DescriptorKind::kClosed, "The caller's line, descriptor 7 (/FD:7), is not open"},
      {DescriptorKind::kOther,
       "The caller's line, descriptor 7 (/FD:7), is not a socket, pipe or terminal"},
  };
  std::string door_sys = RemoteDoorSys();
  door_sys.replace(door_sys.find("\nGR\n"), 4, "\ngr\n");  // a write-back would upper-case it
  dir.Write("door.sys", door_sys);
  WriteConfig("door.sys");
  door.Headless = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    door.st = FrameworkState();
    door.caller = CallerRecord();
    system.system_log.clear();
    // Descriptor 7 is the one the command line names; 3 is a good socket that a fallback could
    // wrongly pick up.
    system.descriptors = {{7, c.kind}, {3, DescriptorKind::kSocket}};
    door.caller.CommType = 2;  // a usable DOOR32.SYS socket does not stand in for it
    door.caller.CommHandle = 3;
    screen.ClearRows(1, 25, kAttrNormal);
    EXPECT_EQ(Start("bramwell.cfg /FD:7"), kExitFailure);
    EXPECT_NE(screen.Dump().find(c.message), std::string::npos) << screen.Dump();
    EXPECT_EQ(system.system_log, std::vector<std::string>{c.message});
    EXPECT_EQ(door.st.StartFailure, c.message);
    // Neither choosing nor opening took place, so the check of the named descriptor comes before
    // both. The lower-case "gr" still in the file shows that no write-back followed either.
    EXPECT_EQ(line.chooses, 0);
    EXPECT_EQ(line.opens, 0);
    EXPECT_EQ(dir.Read("door.sys"), door_sys);
    // rfind with position 0 can match only at the start, so this is a test for a prefix. The time
    // of day after "AT " is left open.
    EXPECT_EQ(dir.Read("LINTEL.ERR")
                  .rfind(std::string("Lintel: START-UP: ") + c.message + " ON 12-23-1995 AT ", 0),
              0u);
    // The next row expects its own message at the very start of the log, so the line of this row
    // has to go first.
    unlink(dir.File("LINTEL.ERR").c_str());
  }
}

TEST_F(StartupTest, UnknownDropFileNameIsAConfigurationError) {
  WriteConfig("C:\\BBS\\CHAIN.TXT");
  EXPECT_EQ(Start("bramwell.cfg"), kExitFailure);
  std::string dump = screen.Dump();
  EXPECT_NE(dump.find("Configuration error!  You must specify the path to one of the following:"),
            std::string::npos);
  EXPECT_NE(dump.find("DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS"), std::string::npos);
  // No usage follows, because the command line was right and the mistake is in the configuration
  // file. The message gives the file, the line and the path as upper-cased, so the sysop can find
  // the spot.
  ExpectStartFailure(
      "Configuration error: line 1 of bramwell.cfg names C:\\BBS\\CHAIN.TXT, "
      "which is no drop file the door reads",
      false);
}

TEST_F(StartupTest, MissingDropFileIsReportedWithTheReadersCode) {
  WriteConfig("door.sys");
  door.Headless = true;
  EXPECT_EQ(Start("bramwell.cfg"), kExitFailure);
  // The local notice goes first (the error report then clears the screen for its banner).
  ASSERT_FALSE(system.system_log.empty());
  EXPECT_EQ(system.system_log[0], "Error reading System File!!");
  EXPECT_NE(screen.Dump().find("File not found"), std::string::npos);
  // 30 is the fault_code with which the DOOR.SYS reader calls CheckDropFile. DOOR32.SYS gives 32
  // and USERINFO.DAT 75, so the log line tells which reader failed.
  EXPECT_EQ(dir.Read("LINTEL.ERR").rfind("Lintel: ERROR #  53  in Line 30  ON 12-23-1995 AT ", 0),
            0u);
  // Ending the visit must not create the missing drop file, in either spelling.
  EXPECT_FALSE(dir.Exists("door.sys"));
  EXPECT_FALSE(dir.Exists("DOOR.SYS"));
}

TEST_F(StartupTest, BadConfigurationFilesAreFaults) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    int fault;
    // What the sysop is told on standard error at the end (its start), and whether the usage
    // follows: a file that cannot be read may be a mistyped command line.
    const char* told;
    bool usage;
  } cases[] = {
      {"missing", nullptr, kFaultFileNotFound,
       "the configuration file missing.cfg cannot be read: File not found", true},
      {"short", "door.sys\r\nTest BBS\r\n", kFaultInputPastEnd,
       "the configuration file short.cfg has fewer than four lines", false},
      // A named pipe would hang the read for good.
      {"fifo", nullptr, kFaultFileNotFound,
       "the configuration file fifo.cfg cannot be read: ", true},
  };
  // Opening a named pipe for reading normally blocks until somebody writes to it, so the file's
  // type has to be found out before the read.
  ASSERT_EQ(mkfifo(dir.File("fifo.cfg").c_str(), 0644), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.st = FrameworkState();
    std::string file = std::string(c.name) + ".cfg";
    if (c.content) dir.Write(file, c.content);
    try {
      Start(file);
      // Reached only when Start returns, which would mean the bad file was accepted. The failure
      // is recorded and the checks below still run.
      ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
      EXPECT_EQ(f.number(), c.fault);
    }
    // Only the start is compared, as long as the row's text. For the pipe the reason after the
    // colon is thus left open.
    EXPECT_EQ(door.st.StartFailure.substr(0, strlen(c.told)), c.told);
    EXPECT_EQ(door.st.StartFailureShowsUsage, c.usage);
  }
}

TEST_F(StartupTest, ShortPortLineAndOverflowAreFaults) {
  struct Case {
    const char* name;
    std::string content;
    int fault;
  } cases[] = {
      {"line 1 of two characters", RemoteDoorSys("CO"), kFaultIllegalFunctionCall},
      {"times on too large",
       [] {
         std::string t = RemoteDoorSys();
         size_t at = t.find("\n12\n");
         return t.replace(at, 4, "\n40000\n");
       }(),
       kFaultOverflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.st = FrameworkState();
    dir.Write("door.sys", c.content);
    WriteConfig("door.sys");
    try {
      Start("bramwell.cfg");
      ADD_FAILURE() << "no fault";
    } catch (const Fault& f) {
      EXPECT_EQ(f.number(), c.fault);
    }
    EXPECT_EQ(dir.Read("door.sys"), c.content);  // the BBS's file is left alone
  }
}

TEST_F(StartupTest, AnEndSignalCutsEveryStartUpScreenShort) {
  ASSERT_EQ(mkfifo(dir.File("fifo.sys").c_str(), 0644), 0);
  struct Case {
    const char* name;
    const char* command_line;
    const char* drop_path;
    int dos_major;
    int status;
  } cases[] = {
      {"no configuration path", "", "door.sys", 6, kExitFailure},
      {"configuration error", "bramwell.cfg", "CHAIN.TXT", 6, kExitFailure},
      {"missing drop file, then the fault report", "bramwell.cfg", "door.sys", 6, kExitFailure},
      {"drop file a named pipe", "bramwell.cfg", "fifo.sys", 6, kExitFailure},
      {"old DOS, then no drop file to write", "bramwell.cfg", "door.sys", 2, kExitOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.st = FrameworkState();
    system.dos_major = c.dos_major;
    WriteConfig(c.drop_path);
    const int64_t start = clock.MonotonicMillis();
    // The signal comes 300 ms after the row's start on the fixture's clock. Waits run as usual
    // until then and take no time afterwards, so the total is exactly 300; one wait that ignored
    // the signal would push it higher.
    system.RequestEndAt(clock, start + 300);
    EXPECT_EQ(Start(c.command_line), c.status);
    EXPECT_EQ(clock.MonotonicMillis() - start, 300) << "every wait after the signal ends at once";
  }
  // The fault report still logs what ended the start.
  EXPECT_NE(dir.Read("LINTEL.ERR").find("ERROR #  53  in Line 30 "), std::string::npos);
}

// PCBOARD.SYS for caller record 1, node 2; `speed` is its connect speed field.
std::string PcboardSys(const std::string& speed = " 9600") {
  std::string b(128, ' ');
  b.replace(0, 18, "-1 0-1 0 -1YC38400");
  // `speed` must be five characters long. A longer or shorter one would change the length of the
  // record and move the fields set below off their offsets.
  b.replace(18, 5, speed);
  b[23] = '\x01';
  b[24] = '\0';
  b.replace(84, 13, "JOHN Q PUBLIC");
  // Binary bytes, not digits: the 2 at offset 111 is the node number that begins the status line
  // "2 (9600E) JOHN Q PUBLIC", whereas a character '2' would be 50.
  b[109] = '\x2d';
  b[110] = '\0';
  b[111] = '\x02';
  b[125] = '1';
  return b;
}

TEST_F(StartupTest, EachFormatIsReadByItsReader) {
  // clang-format off
  struct Case {
    // The status text shows node, speed and user as each reader leaves them. "E" follows 9600
    // because the speed is all digits, the caller is not local and the drop file marks error
    // correction. SFDOORS.DAT yields "LOCAL" and TRIBBS.SYS an empty speed, so neither can take
    // the mark. For users.sys the name ANN comes from USERS.SYS and replaces the one in
    // PCBOARD.SYS.
    const char* drop_file;
    std::vector<std::pair<std::string, std::string>> files;
    int16_t kind;
    const char* user;
    const char* status;  // the start of the sysop's status line
  } cases[] = {
      {"PCBOARD.SYS", {{"PCBOARD.SYS", PcboardSys()}}, kDropPcboardSys, "JOHN Q PUBLIC",
       "2 (9600E) JOHN Q PUBLIC"},
      {"users.sys",
       {{"PCBOARD.SYS", PcboardSys()},
        {"USERS.SYS", std::string("\xdc\x05", 2) + std::string(38, '\0') + "ANN" +
                          std::string(242, '\0')}},
       kDropUsersSys, "ANN", "2 (9600E) ANN"},
      {"CALLINFO.BBS", {{"CALLINFO.BBS", "ANN SMITH\n0\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
                                         "\n\n\n\n\n\n\n\nCOM1\n"}},
       kDropCallInfo, "ANN SMITH", "1 (2400) ANN SMITH"},
      {"DORINFO1.DEF", {{"DORINFO1.DEF", "BBS\nJOE\nSYSOP\nCOM1\n2400 BAUD\n0\nANN\nSMITH\n"}},
       kDropDorInfo, "ANN SMITH", "1 (2400) ANN SMITH"},
      {"SFDOORS.DAT", {{"SFDOORS.DAT", "1\nANN SMITH\n"}}, kDropSfDoors, "ANN SMITH",
       "0 (LOCAL) ANN SMITH"},
      {"USERINFO.DAT", {{"door.sys", RemoteDoorSys()}, {"USERINFO.DAT", "ANN SMITH\n2400\n"}},
       kDropUserInfo, "ANN SMITH", "3 (2400) ANN SMITH"},
      {"GTUSER.BBS", {{"GTUSER.BBS", "5 ANN SMITH 1 2400 ANSI  07-15-96 60 45 x 10:00"}},
       kDropGtUser, "ANN SMITH", "3 (2400) ANN SMITH"},
      {"TRIBBS.SYS", {{"TRIBBS.SYS", "1\nANN SMITH\n"}}, kDropTriBbs, "ANN SMITH",
       "0 () ANN SMITH"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop_file);
    screen.ClearRows(1, 25, kAttrNormal);
    // A new directory for each row, so that a reader which needs a second file, as the one for
    // USERS.SYS does, cannot find it left over from another row.
    TempDir node;
    for (const auto& [name, content] : c.files) node.Write(name, content);
    door.st = FrameworkState();
    door.caller = CallerRecord();
    dir.Write("bramwell.cfg",
              node.File(c.drop_file) + "\r\nTest BBS\r\nSam\r\nSysop\r\n0\r\n3\r\n");
    EXPECT_EQ(Start("bramwell.cfg /FD"), -1);
    EXPECT_EQ(door.caller.DropFileKind, c.kind);
    EXPECT_EQ(door.caller.UserName, c.user);
    EXPECT_EQ(screen.RowText(24).rfind(c.status, 0), 0u) << screen.RowText(24);
    if (c.kind == kDropGtUser) {  // configuration lines 5 and 6
      EXPECT_EQ(door.caller.ComPort, 1);
      EXPECT_EQ(door.caller.NodeNumber, 3);
    }
  }
}

TEST_F(StartupTest, UserInfoWithoutItsFileIsReportedWithItsOwnCode) {
  // DOOR.SYS is present, so the missing file can only be USERINFO.DAT, and the log must carry 75
  // and not the 30 of the DOOR.SYS reader.
  dir.Write("door.sys", RemoteDoorSys());
  WriteConfig("USERINFO.DAT");
  door.Headless = true;
  EXPECT_EQ(Start("bramwell.cfg"), kExitFailure);
  EXPECT_EQ(dir.Read("LINTEL.ERR").rfind("Lintel: ERROR #  53  in Line 75  ON ", 0), 0u);
}

TEST_F(StartupTest, PcboardWithNothingToGoOnEndsAtOnceWritingNothing) {
  struct Case {
    const char* what;
    // Cut to 100 of its 128 bytes, PCBOARD.SYS ends before the node number at offset 111. With
    // five blanks for the speed it is complete but holds no caller, which is a quiet ending on the
    // screen.
    std::string sys;
    const char* message;  // nullptr: silent
  } cases[] = {{"no connect speed", PcboardSys("     "), nullptr},
               {"short PCBOARD.SYS", PcboardSys().substr(0, 100), "Error reading PCBOARD.SYS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir node;
    node.Write("PCBOARD.SYS", c.sys);
    node.Write("USERS.SYS", std::string(258, '\0'));
    // Both names lead to PCBOARD.SYS, since USERS.SYS is read together with it, so the two must
    // end in the same way and differ only in the path reported.
    for (const char* drop_file : {"PCBOARD.SYS", "USERS.SYS"}) {
      SCOPED_TRACE(drop_file);
      door.st = FrameworkState();
      door.caller = CallerRecord();
      screen.ClearRows(1, 25, kAttrNormal);
      WriteConfig(node.File(drop_file));
      EXPECT_EQ(Start("bramwell.cfg"), kExitFailure);
      std::string dump = screen.Dump();
      if (c.message != nullptr) {
        EXPECT_NE(dump.find(c.message), std::string::npos) << dump;
      } else {
        // Silent means that the whole screen holds nothing but blanks and line ends. The reason is
        // still kept for standard error and the logs.
        EXPECT_EQ(dump.find_first_not_of(" \n"), std::string::npos) << dump;
      }
      EXPECT_EQ(node.Read("PCBOARD.SYS"), c.sys);
      // The path is expected in upper case because the drop file's path from the configuration is
      // upper-cased before it is used.
      ExpectStartFailure(c.message != nullptr
                             ? std::string(c.message) + " (" + UpperCase(node.File(drop_file)) + ")"
                             : "the caller was gone before the door started: the drop file " +
                                   UpperCase(node.File(drop_file)) + " has no connect speed",
                         false);
    }
  }
}

// A DOOR32.SYS for John Q Public on node 3 with 546 minutes; `comm_type` is its line 1.
std::string Door32Sys(const std::string& comm_type) {
  return comm_type + "\n-1\n38400\nSome BBS 1.0\n5\nJohn Q Public\njqp\n30\n546\n1\n3\n";
}

// The caller's line from a DOOR32.SYS: the driver whenever "/FD" asks for it (hosts write comm
// type 0 for remote callers on standard input and output), COM1 for a serial caller, none
// otherwise.
TEST_F(StartupTest, Door32SysLineByItsCommTypeAndTheDriver) {
  struct Case {
    const char* what;
    const char* comm_type;
    const char* command_line;
    int status;  // -1: InitDoor returned
    int16_t local_mode;
    int opens;
    // Looked at only when the line was opened. "LOCAL" in the status line is the drop file's speed
    // and does not settle the mode: comm type 0 through the driver shows it with LocalMode 0.
    bool driver;
    const char* status_line;  // the start of row 24
  } cases[] = {
      {"telnet through the driver", "2", "bramwell.cfg /FD", -1, 0, 1, true,
       "3 (38400) John Q Public"},
      {"comm 0 through the driver", "0", "bramwell.cfg /FD", -1, 0, 1, true,
       "3 (LOCAL) John Q Public"},
      {"comm 0 without the driver is local", "0", "bramwell.cfg", -1, 1, 0, false,
       "3 (LOCAL) John Q Public"},
      {"serial on COM1", "1", "bramwell.cfg", -1, 0, 1, false, "3 (38400) John Q Public"},
      // A telnet caller is on no serial port: the visit ends at once, as for a lost caller.
      {"telnet without the driver", "2", "bramwell.cfg", kExitOk, 0, 0, false,
       "3 (38400) John Q Public"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    door.st = FrameworkState();
    door.caller = CallerRecord();
    // The row before may have left the line open. It is closed and the count put back to 0, so
    // that `opens` is the number for this row alone.
    line.Close();
    line.opens = 0;
    screen.ClearRows(1, 25, kAttrNormal);
    const std::string file = Door32Sys(c.comm_type);
    dir.Write("door32.sys", file);
    WriteConfig("DOOR32.SYS");
    EXPECT_EQ(Start(c.command_line), c.status);
    EXPECT_EQ(door.caller.DropFileKind, kDropDoor32Sys);
    EXPECT_EQ(door.caller.FirstName, "John");
    EXPECT_EQ(door.caller.LocalMode, c.local_mode);
    EXPECT_EQ(line.opens, c.opens);
    // Without an open in this row, last_driver_mode and last_port would still hold what an earlier
    // row left there.
    if (c.opens > 0) {
      EXPECT_EQ(line.last_driver_mode, c.driver);
      EXPECT_EQ(line.last_port, c.driver ? 0 : 1);
    }
    EXPECT_EQ(screen.RowText(24).rfind(c.status_line, 0), 0u) << screen.RowText(24);
    // DOOR32.SYS stays byte for byte as it was, also in the row where the visit ends during
    // start-up.
    EXPECT_EQ(dir.Read("door32.sys"), file);
  }
}

TEST_F(StartupTest, Door32SysMissingOrUnnamed) {
  door.Headless = true;
  WriteConfig("door32.sys");
  EXPECT_EQ(Start("bramwell.cfg"), kExitFailure);
  EXPECT_EQ(dir.Read("LINTEL.ERR").rfind("Lintel: ERROR #  53  in Line 32  ON ", 0), 0u);

  // The configuration error names it among the formats.
  door.st = FrameworkState();
  // With the ending .TXT the name matches no reader, so the start stops at the configuration error
  // and not at a missing file.
  WriteConfig("C:\\BBS\\DOOR32.TXT");
  EXPECT_EQ(Start("bramwell.cfg"), kExitFailure);
  const std::string dump = screen.Dump();
  const size_t first =
      dump.find("DOOR32.SYS, USERS.SYS, PCBOARD.SYS, DOOR.SYS, CALLINFO.BBS, USERINFO.DAT,");
  ASSERT_NE(first, std::string::npos) << dump;
  // A row of the dump is 80 columns and a line end, 81 characters in all. The offset therefore
  // says that the second line of names begins exactly below the first.
  EXPECT_EQ(dump.find("DORINFOx.DEF, SFDOORS.DAT, GTUSER.BBS or TRIBBS.SYS", first), first + 81)
      << dump;
}

TEST_F(StartupTest, OldDosIsRefused) {
  system.dos_major = 2;
  door.Headless = true;  // the sysop-only messages then reach the system log too
  // The DOS version is checked before the configuration is read: none was written here, and its
  // absence would have raised a fault. The refusal is an orderly end with kExitOk.
  EXPECT_EQ(Start("bramwell.cfg"), kExitOk);
  ASSERT_FALSE(system.system_log.empty());
  EXPECT_EQ(system.system_log[0], "This program requires the use of DOS 3.x and above!!");
  // No drop file was read, so the exit reports that it cannot write one back.
  EXPECT_NE(screen.Dump().find("Error writing System File!!"), std::string::npos);
  EXPECT_TRUE(line.sent.empty());
}

}  // namespace
}  // namespace lintel
