/*
 * Runs both ways out of the door up to their DoorEnd and checks what each leaves behind: bytes
 * sent to the caller, the local screen, the drop file, LINTEL.ERR and the system log. The fixture
 * starts from a remote caller without ANSI and a drop-file kind that is not written back. An end
 * changes the line and the cursor, so loops that check sent text set both again first. Waits run
 * on the test clock, whose readings show whether a pause took place.
 */
#include "door/exit.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "door/serial.h"
#include "door/status_line.h"
#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

class ExitDoorTest : public DoorTest {
 protected:
  ExitDoorTest() {
    RemoteAnsiCaller();
    door.caller.AnsiMode = 0;
    // The outer blanks check that Goodbye trims the name before it measures and shows it.
    door.caller.BbsName = " Test BBS ";
    door.caller.DropFileKind = kDropGtUser;
    door.st.CommandLine = "BRAMWELL.CFG";
    door.st.CurRow = 5;
    door.st.CurCol = 1;
    EnableCarrierEvent(door);
  }

  std::optional<int> Exit(const std::string& action) {
    return EndOf([&] { ExitDoor(door, action); });
  }
  std::optional<int> Report(int number, int line_value) {
    return EndOf([&] { ReportError(door, number, line_value); });
  }
};

TEST_F(ExitDoorTest, GoodbyeLinesOnlyForYInAnyCase) {
  // The first text measures 20 + 8 = 28 characters without its markup signs and gets (80 - 28) / 2
  // = 26 blanks; the second measures 35, and its 22.5 goes to the even 22. The blank before the
  // last line end is Goodbye's separate closing Display.
  const std::string goodbye = "\r\n" + std::string(26, ' ') + "Thank you for using BRAMQUIZ\r\n" +
                              "\r\n" + std::string(22, ' ') +
                              "Please wait while Test BBS reloads. \r\n";
  struct Case {
    std::string action;
    std::string sent;
  } cases[] = {{"Y", goodbye}, {"y", goodbye}, {"N", ""}, {"n", ""}, {"", ""}, {"YES", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // ExitDoor closes the line of a remote caller, so each case needs it open again.
    line.Open(1, 0, false);
    door.st.CurRow = 5;
    EXPECT_EQ(Exit(c.action), kExitOk);
    EXPECT_EQ(Visible(TakeSent()), Visible(c.sent));
    EXPECT_FALSE(line.IsOpen());
    EXPECT_TRUE(door.st.Ending);
  }
}

TEST_F(ExitDoorTest, AnsiGoodbyeIsCentredWithTheMarkupColours) {
  door.caller.AnsiMode = -1;
  EXPECT_EQ(Exit("Y"), kExitOk);
  // One line end leads from row 5 to row 6, two more to row 8. The columns count visible
  // characters only: 28 start at column 26, 35 at column 22, and the closing blank follows at 22 +
  // 35 = 57.
  EXPECT_EQ(Visible(TakeSent()),
            Visible("\r\n"
                    "\x1b[6;26f\x1b[1;33;40mThank you for using \x1b[0m\x1b[1;31;40mBRAMQUIZ"
                    "\x1b[0m\x1b[1;33;40m\x1b[0m\r\n"
                    "\r\n"
                    "\x1b[8;22f\x1b[1;36;40mPlease wait while \x1b[0m\x1b[1;35;40mTest BBS"
                    "\x1b[0m\x1b[1;36;40m reloads.\x1b[0m"
                    "\x1b[8;57f\x1b[1;37;40m \x1b[0m\r\n"));
}

TEST_F(ExitDoorTest, PlainCentringRoundsHalvesToEven) {
  // "Thank YOU FOR USING " and a 7-character name measure 27: 53 / 2 = 26.5 gives 26; with a
  // 5-character name 25: 55 / 2 = 27.5 gives 28.
  struct Case {
    std::string name;
    size_t blanks;
  } cases[] = {{"BRAMQUI", 26}, {"BRAMQ", 28}, {"BRAMQUIZ", 26}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.id.ProgramName = c.name;
    line.Open(1, 0, false);
    door.st.CurRow = 5;
    EXPECT_EQ(Exit("Y"), kExitOk);
    std::string sent = TakeSent();
    // Skips the leading CR LF; the "Th" after the blanks rules out a larger count as well.
    EXPECT_EQ(sent.substr(2, c.blanks + 2), std::string(c.blanks, ' ') + "Th");
  }
}

TEST_F(ExitDoorTest, DropFileIsWrittenBackAlsoWithoutGoodbye) {
  door.caller.DropFileKind = kDropDoorSys;
  door.caller.DropFilePath = "DOOR.SYS";
  door.caller.ComPortText = "COM1:";
  EXPECT_EQ(Exit("N"), kExitOk);
  EXPECT_EQ(TakeSent(), "");
  EXPECT_TRUE(dir.Exists("DOOR.SYS"));
  EXPECT_EQ(dir.Read("DOOR.SYS").substr(0, 7), "COM1:\r\n");
}

// The BBS gets the time left at the end, not as of the last half-minute refresh: five minutes
// after the last status line, five minutes less go back.
TEST_F(ExitDoorTest, TheTimeLeftIsCountedAtTheEnd) {
  door.caller.DropFileKind = kDropDoorSys;
  door.caller.DropFilePath = "DOOR.SYS";
  door.caller.MinutesAllowed = 60;
  // No minutes are spent yet, so the first StatusLine leaves all 60.
  door.st.DoorStartMinute = static_cast<int16_t>(clock.Now().hour * 60 + clock.Now().minute);
  StatusLine(door);
  ASSERT_EQ(door.caller.TimeLeft, 60);
  clock.AdvanceSeconds(300);
  EXPECT_EQ(Exit("N"), kExitOk);
  EXPECT_EQ(door.caller.TimeLeft, 55);
  // ExitDoor runs StatusLine before WriteBack; in the other order the file would still hold 60.
  // The line ends on both sides keep a 55 inside a longer number from matching.
  EXPECT_NE(dir.Read("DOOR.SYS").find("\r\n55\r\n"), std::string::npos);
}

TEST_F(ExitDoorTest, NoDropFileReadShowsErrorWritingSystemFile) {
  door.caller.DropFileKind = kDropNone;
  const int64_t before = clock.MonotonicMillis();
  EXPECT_EQ(Exit("N"), kExitOk);
  EXPECT_EQ(screen.RowText(20).substr(19, 27), "Error writing System File!!");
  EXPECT_EQ(screen.at(8, 20).ch, '#');
  EXPECT_EQ(screen.at(8, 20).attr, 0xCF);  // blinking bright white on red
  EXPECT_EQ(screen.bells(), 1);
  EXPECT_GE(clock.MonotonicMillis() - before, 3900);
  EXPECT_EQ(TakeSent(), "");  // the sysop's message only
}

TEST_F(ExitDoorTest, GtUserWritesNothingAndShowsNothing) {
  // This kind has no writer but is not kDropNone either, so WriteBack takes neither branch; the
  // clock still at 0 shows that its four-unit pause did not run.
  EXPECT_EQ(Exit("N"), kExitOk);
  EXPECT_EQ(screen.RowText(20).find("Error"), std::string::npos);
  EXPECT_EQ(clock.MonotonicMillis(), 0);
}

// Hosts read nothing back from DOOR32.SYS: the file stays as they wrote it, and no error shows.
TEST_F(ExitDoorTest, Door32SysIsLeftAsItWas) {
  const std::string file = "2\n-1\n38400\nSome BBS\n5\nJohn Q Public\njqp\n30\n546\n1\n3\n";
  dir.Write("door32.sys", file);
  door.caller.DropFileKind = kDropDoor32Sys;
  door.caller.DropFilePath = "DOOR32.SYS";
  // A value that occurs nowhere in the file's text, so writing it back would change the file.
  door.caller.TimeLeft = 12;
  EXPECT_EQ(Exit("N"), kExitOk);
  EXPECT_EQ(dir.Read("door32.sys"), file);
  EXPECT_EQ(screen.Dump().find("Error"), std::string::npos);
  EXPECT_EQ(clock.MonotonicMillis(), 0);
}

TEST_F(ExitDoorTest, LocalVisitReturnsToDosWithoutGoodbyeOrWriteBack) {
  line.Close();
  door.st.CommandLine = "BRAMWELL.CFG LOCAL";
  door.caller.LocalMode = 1;
  door.caller.DropFileKind = kDropNone;
  screen.SetCursor(5, 1);
  EXPECT_EQ(Exit("Y"), kExitOk);
  EXPECT_EQ(screen.RowText(6).substr(0, 20), "Returning you to DOS");
  EXPECT_EQ(screen.Dump().find("Error writing"), std::string::npos);
  EXPECT_EQ(line.closes, 1);  // only the fixture's own close above
}

TEST_F(ExitDoorTest, FaultMessagesByNumber) {
  struct Case {
    int number;
    std::string message;
  } cases[] = {{1, "NEXT without FOR"}, {11, "Division by Zero"}, {53, "File not found"},
               {61, "Disk Full"},       {76, "Path not found"},   {12, "Undefined error"},
               {0, "Undefined error"},  {-53, "Undefined error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(FaultMessage(c.number), c.message);
  }
}

// LogNumber supplies the sign position and a trailing blank: 53 becomes " 53 ", which doubles the
// blanks around it, while -1 puts its minus directly after "Line".
TEST_F(ExitDoorTest, ErrorLogLineFormat) {
  const LocalTime when{1995, 12, 23, 10, 4, 9};
  struct Case {
    int number, line;
    std::string text;
  } cases[] = {
      {53, 20, "Lintel: ERROR #  53  in Line 20  ON 12-23-1995 AT 10:04:09"},
      {53, 0, "Lintel: ERROR #  53  in Line 0  ON 12-23-1995 AT 10:04:09"},
      {-5, -1, "Lintel: ERROR # -5  in Line-1  ON 12-23-1995 AT 10:04:09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ErrorLogLine(c.number, c.line, when), c.text);
  }
}

TEST_F(ExitDoorTest, ReportErrorShowsLogsAndEndsWithFailure) {
  EXPECT_EQ(Report(53, 20), kExitFailure);
  // Built after the call because ReportError stamps the log line after its two-unit wait; a time
  // read beforehand would be about two seconds early.
  const std::string first = ErrorLogLine(53, 20, clock.Now());
  EXPECT_EQ(screen.RowText(20).substr(19, 31), "File not found  Aborting.......");
  EXPECT_EQ(screen.at(20, 20).attr, Attr(12, 0, true));
  EXPECT_EQ(screen.at(20, 36).attr, Attr(15, 0));
  EXPECT_EQ(screen.at(8, 20).attr, 207);
  EXPECT_GE(clock.MonotonicMillis(), 1900);  // two units, no key pressed
  EXPECT_TRUE(door.st.Ending);
  EXPECT_EQ(TakeSent(), "");  // the caller sees nothing of the fault
  EXPECT_TRUE(line.IsOpen());

  keyboard.Press("x");  // a key ends the wait early
  const int64_t before = clock.MonotonicMillis();
  EXPECT_EQ(Report(12, 0), kExitFailure);
  EXPECT_EQ(clock.MonotonicMillis(), before);
  EXPECT_EQ(screen.RowText(20).substr(19, 15), "Undefined error");
  EXPECT_EQ(dir.Read("LINTEL.ERR"), first + "\r\n" + ErrorLogLine(12, 0, clock.Now()) + "\r\n");
}

// Output gathered before the fault still goes out, also when an end signal cuts the wait short.
TEST_F(ExitDoorTest, ReportErrorSendsWhatTheCallerWasSentBefore) {
  SerialSend(door, "before the fault");
  // With the end already requested, DelayOrKey returns before WaitForEvents and its flush, so only
  // ReportError's own SerialFlush can send the text.
  system.end_requested = true;
  EXPECT_EQ(Report(53, 0), kExitFailure);
  EXPECT_EQ(line.sent, "before the fault");
}

TEST_F(ExitDoorTest, ReportErrorEndsEvenWhenTheLogCannotBeWritten) {
  dir.Write("LINTEL.ERR/keep", "");  // a directory in the log's place
  EXPECT_EQ(Report(61, 0), kExitFailure);
}

TEST_F(ExitDoorTest, HeadlessReportGoesToTheSystemLog) {
  door.Headless = true;
  EXPECT_EQ(Report(53, 0), kExitFailure);
  // Exactly one entry: the screen text goes through LocalWrite, which does not log, and
  // ReportError then logs message and error line together.
  ASSERT_EQ(system.system_log.size(), 1u);
  EXPECT_NE(system.system_log[0].find("File not found"), std::string::npos);
  EXPECT_NE(system.system_log[0].find("Lintel: ERROR #  53  in Line 0 "), std::string::npos);
}

}  // namespace
}  // namespace lintel
