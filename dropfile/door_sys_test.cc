/*
 * Checks both directions of the DOOR.SYS code: text parsed into a caller record, and a record
 * formatted back into text. Most tests copy the complete 52-line sample, change a few lines, join
 * them with a line end and parse the result. The writer tests then format the parsed record, or
 * one built by hand, and compare the lines that come out. The vectors count from 0 and the file's
 * lines from 1, so lines[n - 1] is line n. Everything works on strings, without a file on disk.
 */
#include "dropfile/door_sys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fault.h"
#include "platform/text.h"

namespace lintel {
namespace {

using Lines = std::vector<std::string>;

// A complete DOOR.SYS as a BBS writes it.
// clang-format off
const Lines kFull52 = {  // line numbers in the comments
    /*  1 */ "COM2:", "19200", "8", "3",
    /*  5 */ "38400", "Y", "N", "Y",
    /*  9 */ "N", "JOHN Q PUBLIC", "SPRINGFIELD", "217-555-1234",
    /* 13 */ "217-555-9876", "SECRET", "110", "42",
    /* 17 */ "07/15/96", "3600", "60", "GR",
    /* 21 */ "24", "Y", "1,2,5", "3",
    /* 25 */ "12/31/99", "17", "Z", "12",
    /* 29 */ "34", "120", "9999", "01/02/70",
    /* 33 */ "C:\\BBS\\MAIN", "C:\\BBS\\GEN", "Joe Sysop", "JQP",
    /* 37 */ "01:30", "Y", "Y", "Y",
    /* 41 */ "7", "15", "07/14/96", "21:30",
    /* 45 */ "20:15", "50", "3", "1024",
    /* 49 */ "2048", "Plays trivia", "4", "77",
};
// clang-format on

// 12-23-1995 10:04:09, when a file gives no logon time.
const LocalTime kNow = {1995, 12, 23, 10, 4, 9};

// The last line gets an end as well, so a result compared with Join must also finish with a line
// end.
std::string Join(const Lines& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// `count` must not exceed 52, or the range runs past the end of the sample.
Lines FirstLines(size_t count) { return Lines(kFull52.begin(), kFull52.begin() + count); }

// Starts from a fresh record, so a field that the reader leaves alone shows its default in the
// checks.
CallerRecord Parse(const std::string& content) {
  CallerRecord rec;
  ParseDoorSys(content, kNow, rec);
  return rec;
}

// Gives the number of the Fault that parsing throws, or 0 when it throws none; an exception of
// another type passes through and fails the test.
int FaultOfParse(const std::string& content) {
  try {
    Parse(content);
  } catch (const Fault& f) {
    return f.number();
  }
  return 0;
}

TEST(ParseDoorSysTest, FullFileFieldByField) {
  CallerRecord rec = Parse(Join(kFull52));
  EXPECT_EQ(rec.ComPortText, "COM2:");
  EXPECT_EQ(rec.ComPort, 2);
  EXPECT_EQ(rec.ConnectSpeed, "19200");
  EXPECT_EQ(rec.DoorSys.SpeedLine, "19200");
  // The reader sets LocalMode only for a local port, so this 0 is the record's default.
  EXPECT_EQ(rec.LocalMode, 0);
  EXPECT_EQ(rec.Parity, 8);
  EXPECT_EQ(rec.NodeNumber, 3);
  EXPECT_EQ(rec.LockedSpeed, "38400");
  EXPECT_EQ(rec.LocalDisplay, kTrue);
  EXPECT_EQ(rec.PrinterOn, kFalse);
  EXPECT_EQ(rec.PageBell, kTrue);
  EXPECT_EQ(rec.CallerAlarm, kFalse);
  EXPECT_EQ(rec.UserName, "JOHN Q PUBLIC");
  EXPECT_EQ(rec.Password, "SECRET");
  EXPECT_EQ(rec.SecurityLevel, 110);
  EXPECT_EQ(rec.TimesOn, 42);
  EXPECT_EQ(rec.LastCallDate, "07-15-96");
  EXPECT_EQ(rec.DoorSys.SecondsLeftLine, "3600");
  EXPECT_EQ(rec.MinutesAllowed, 60);
  EXPECT_EQ(rec.GraphicsText, "GR");
  EXPECT_EQ(rec.ColorMode, kTrue);
  EXPECT_EQ(rec.PageLength, 24);
  EXPECT_EQ(rec.Conference, "3");
  EXPECT_EQ(rec.UserRecord, 17);
  EXPECT_EQ(rec.Uploads, 12);
  EXPECT_EQ(rec.DailyKLimit, 9999);
  EXPECT_EQ(rec.BirthDate, "01/02/70");
  EXPECT_EQ(rec.DoorSys.MainDirLine, "C:\\BBS\\MAIN");
  EXPECT_EQ(rec.DoorSys.SysopLine, "Joe Sysop");
  EXPECT_EQ(rec.Alias, "JQP");
  // Stored as 1, not as kTrue (-1), and the writer gives "Y" only for exactly 1.
  EXPECT_EQ(rec.ErrorCorrected, 1);
  EXPECT_EQ(rec.DoorSys.RecordLockingLine, "Y");
  EXPECT_EQ(rec.NetworkFlag, 1);
  EXPECT_EQ(rec.DefaultColor, 7);
  EXPECT_EQ(rec.LastScanDate, "07/14/96");
  EXPECT_EQ(rec.LogonTime, "21:30");
  // 21 * 60 + 30 minutes after midnight.
  EXPECT_EQ(rec.LogonMinute, 1290);
  EXPECT_EQ(rec.DoorSys.LastCallTimeLine, "20:15");
  EXPECT_EQ(rec.DownloadK, 2048);
  EXPECT_EQ(rec.Comment, "Plays trivia");
  EXPECT_EQ(rec.DoorsOpened, 4);
  EXPECT_EQ(rec.MessagesLeft, 77);
  EXPECT_EQ(rec.DropLineEnd, "\r\n");
  EXPECT_EQ(rec.FirstName, "");  // start-up derives it
  EXPECT_EQ(rec.AnsiMode, 0);
}

TEST(ParseDoorSysTest, LinesAreTrimmedAndYesIsExactlyUpperY) {
  Lines lines = kFull52;
  lines[9] = "  JOHN Q PUBLIC  ";
  lines[5] = "y";
  lines[37] = "YES";
  // Blanks are removed before the comparison, so this still sets NetworkFlag, and the kept text is
  // the trimmed one.
  lines[39] = " Y ";
  CallerRecord rec = Parse(Join(lines));
  EXPECT_EQ(rec.UserName, "JOHN Q PUBLIC");
  EXPECT_EQ(rec.LocalDisplay, kFalse);
  EXPECT_EQ(rec.ErrorCorrected, 0);
  EXPECT_EQ(rec.NetworkFlag, 1);
  EXPECT_EQ(rec.DoorSys.RecordLockingLine, "Y");
}

// Ports outside 1 to 15 make the visit local. COM16 shows the upper bound: its text stays as read
// while ComPort becomes 0. "LOCAL" in either case is replaced by "COM0:" before the port number is
// taken.
TEST(ParseDoorSysTest, LocalPortsMakeALocalVisit) {
  struct Case {
    const char* line1;
    const char* port_text;
  } cases[] = {{"COM0:", "COM0:"}, {"LOCAL", "COM0:"}, {"local", "COM0:"}, {"COM16", "COM16"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    Lines lines = kFull52;
    lines[0] = c.line1;
    CallerRecord rec = Parse(Join(lines));
    EXPECT_EQ(rec.ComPortText, c.port_text);
    EXPECT_EQ(rec.ComPort, 0);
    EXPECT_EQ(rec.LocalMode, 1);
    EXPECT_EQ(rec.ConnectSpeed, "LOCAL");
    EXPECT_EQ(rec.DoorSys.SpeedLine, "19200");  // written back as read
  }
}

TEST(ParseDoorSysTest, GraphicsLineIsUpperCased) {
  struct Case {
    const char* line20;
    const char* text;
    int16_t color;
  } cases[] = {{"gr", "GR", kTrue},
               {"Rip", "RIP", kTrue},
               {"NG", "NG", kFalse},
               {"7E", "7E", kFalse},
               {"", "", kFalse}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line20);
    Lines lines = kFull52;
    lines[19] = c.line20;
    CallerRecord rec = Parse(Join(lines));
    EXPECT_EQ(rec.GraphicsText, c.text);
    EXPECT_EQ(rec.ColorMode, c.color);
  }
}

// The date is cut by position, not at the slashes: characters 1-2, characters 4-5 and the last
// two. "7/15/96" therefore gives "7/", "5/" and "96", and "0715" gives "07", "5" and "15". With a
// single character, "7" serves as both the first part and the year.
TEST(ParseDoorSysTest, LastCallDateFromShortTexts) {
  struct Case {
    const char* line17;
    const char* date;
  } cases[] = {{"07/15/96", "07-15-96"},
               {"07/15/1996", "07-15-96"},
               {"7/15/96", "7/-5/-96"},
               {"0715", "07-5-15"},
               {"7", "7--7"},
               {"", "--"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line17);
    Lines lines = kFull52;
    lines[16] = c.line17;
    EXPECT_EQ(Parse(Join(lines)).LastCallDate, c.date);
  }
}

TEST(ParseDoorSysTest, ShortFileLeavesTheRestEmptyAndLogsOnNow) {
  CallerRecord rec = Parse(Join(FirstLines(31)));
  EXPECT_EQ(rec.DailyKLimit, 9999);
  EXPECT_EQ(rec.BirthDate, "");
  EXPECT_EQ(rec.DoorSys.MainDirLine, "");
  EXPECT_EQ(rec.ErrorCorrected, 0);
  EXPECT_EQ(rec.NetworkFlag, 0);
  EXPECT_EQ(rec.MessagesLeft, 0);
  EXPECT_EQ(rec.LogonTime, "10:04");
  EXPECT_EQ(rec.LogonMinute, 604);
}

TEST(ParseDoorSysTest, EmptyLogonLineTakesTheCurrentTime) {
  Lines lines = kFull52;
  lines[43] = "   ";
  CallerRecord rec = Parse(Join(lines));
  EXPECT_EQ(rec.LogonTime, "10:04");
  EXPECT_EQ(rec.LogonMinute, 604);
}

TEST(ParseDoorSysTest, OtherLineEndsAreKept) {
  CallerRecord lf = Parse(Join(kFull52, "\n"));
  EXPECT_EQ(lf.DropLineEnd, "\n");
  EXPECT_EQ(lf.MessagesLeft, 77);
  CallerRecord cr = Parse(Join(kFull52, "\r"));
  EXPECT_EQ(cr.DropLineEnd, "\r");
  EXPECT_EQ(cr.UserName, "JOHN Q PUBLIC");
}

TEST(ParseDoorSysTest, BadFieldsAreFaults) {
  Lines lines = kFull52;
  lines[0] = "CO";
  EXPECT_EQ(FaultOfParse(Join(lines)), kFaultIllegalFunctionCall);
  EXPECT_EQ(FaultOfParse(""), kFaultIllegalFunctionCall);
  lines = kFull52;
  lines[15] = "40000";
  EXPECT_EQ(FaultOfParse(Join(lines)), kFaultOverflow);
  lines = kFull52;
  lines[14] = "3000000000";  // beyond the 32-bit security level
  EXPECT_EQ(FaultOfParse(Join(lines)), kFaultOverflow);
}

TEST(FormatDoorSysTest, RoundTripChangesOnlyWhatTheTableChanges) {
  for (const std::string end : {"\r\n", "\n"}) {
    SCOPED_TRACE(end == "\n" ? "LF" : "CR LF");
    Lines lines = kFull52;
    // Lines after the 52nd must come back with their blanks, unlike the trimmed fields before
    // them.
    lines.push_back("  the BBS's own line 53 ");
    lines.push_back("line 54");
    CallerRecord rec = Parse(Join(lines, end));
    rec.TimeLeft = 45;

    Lines expected = lines;
    expected[18] = "45";  // minutes left at exit; line 18 (seconds) stays
    EXPECT_EQ(FormatDoorSys(rec), Join(expected, end));
  }
}

// Some lines come back normalised instead of as read: "local" as "COM0:", "y" as "N", "rip" as
// "RIP" and "+8.4" as the whole number 8. The speed line stays 19200 although ConnectSpeed became
// "LOCAL".
TEST(FormatDoorSysTest, WritesWhatTheReaderChanged) {
  Lines lines = kFull52;
  lines[0] = "local";
  lines[6] = "y";
  lines[19] = "rip";
  lines[37] = "N";
  lines[2] = "+8.4";
  CallerRecord rec = Parse(Join(lines));
  Lines out = SplitLines(FormatDoorSys(rec));
  // ASSERT stops the test here on a short result, so the indexes below stay within the vector.
  ASSERT_EQ(out.size(), 52u);
  EXPECT_EQ(out[0], "COM0:");
  EXPECT_EQ(out[1], "19200");
  EXPECT_EQ(out[2], "8");
  EXPECT_EQ(out[6], "N");
  EXPECT_EQ(out[19], "RIP");
  EXPECT_EQ(out[37], "N");
}

// A record that no file filled, with the values that show each conversion.
CallerRecord HandBuiltRecord() {
  // CallerAlarm 1 and LocalDisplay -1 both have to come out as "Y", since any non-zero value does.
  // The conference loses its leading blanks but keeps the trailing one. Downloads is the lowest
  // 32-bit value, written as a subtraction because 2147483648 itself does not fit an int.
  CallerRecord rec;
  rec.ComPortText = "COM1:";
  rec.DoorSys.SpeedLine = "2400";
  rec.Parity = -3;
  rec.NodeNumber = 2;
  rec.LocalDisplay = kTrue;
  rec.CallerAlarm = 1;
  rec.UserName = "ANN";
  rec.SecurityLevel = 100000;
  rec.TimeLeft = 0;
  rec.Conference = "  MAIN ";
  rec.ErrorCorrected = kTrue;  // -1, as other formats' readers store it
  rec.Downloads = -2147483647 - 1;
  return rec;
}

TEST(FormatDoorSysTest, ThirtyTwoLinesWithoutDirectoryLines) {
  CallerRecord rec = HandBuiltRecord();
  rec.DoorSys.GenDirLine = "C:\\GEN";  // ignored without a main directory line
  // clang-format off
  const Lines expected = {
      /*  1 */ "COM1:", "2400", "-3", "2", "", "Y", "N", "N",
      /*  9 */ "Y", "ANN", "", "", "", "", "100000", "0",
      /* 17 */ "", "", "0", "", "0", "", "", "MAIN ",
      /* 25 */ "", "0", "", "0", "-2147483648", "0", "0", "",
  };
  // clang-format on
  EXPECT_EQ(FormatDoorSys(rec), Join(expected));
}

// A BBS that wrote all 52 lines, with empty directory lines, gets all 52 back: the lines after
// them (the alias on line 36 here) are not lost.
TEST(FormatDoorSysTest, AFileOfFiftyTwoLinesWithEmptyDirectoryLinesComesBackWhole) {
  Lines lines = kFull52;
  lines[32] = "";
  lines[33] = "";
  lines[35] = "THE ALIAS";
  Lines out = SplitLines(FormatDoorSys(Parse(Join(lines))));
  ASSERT_EQ(out.size(), 52u);
  EXPECT_EQ(out[32], "");
  EXPECT_EQ(out[35], "THE ALIAS");
  // A file that ended after line 32 still comes back with 32.
  EXPECT_EQ(SplitLines(FormatDoorSys(Parse(Join(FirstLines(32))))).size(), 32u);
}

TEST(FormatDoorSysTest, DirectoryLinesChooseThirtyThreeOrFiftyTwoLines) {
  CallerRecord rec = HandBuiltRecord();
  rec.DoorSys.MainDirLine = "C:\\MAIN";
  Lines out = SplitLines(FormatDoorSys(rec));
  ASSERT_EQ(out.size(), 33u);
  EXPECT_EQ(out[32], "C:\\MAIN");

  rec.DoorSys.GenDirLine = "C:\\GEN";
  out = SplitLines(FormatDoorSys(rec));
  ASSERT_EQ(out.size(), 52u);
  EXPECT_EQ(out[33], "C:\\GEN");
  EXPECT_EQ(out[37], "N");  // ErrorCorrected -1 is not DOOR.SYS's 1
  rec.ErrorCorrected = 1;
  EXPECT_EQ(SplitLines(FormatDoorSys(rec))[37], "Y");
}

}  // namespace
}  // namespace lintel
