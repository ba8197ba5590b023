/*
 * Runs a table of DOOR32.SYS texts through ParseDoor32Sys and compares the caller record it fills
 * with the values the row names. Each row starts from a fresh record and states only what differs
 * from the member initialisers of Case, so those initialisers have to match what the reader gives
 * for an empty text. The texts go straight to the parser and no file is opened. The last rows
 * cover short, empty, non-numeric and out-of-range input.
 */
#include <gtest/gtest.h>

#include <string>

#include "dropfile/drop_test_util.h"
#include "dropfile/text_drop_files.h"

namespace lintel {
namespace {

using testing::ExpectFields;
using testing::kNow;
using testing::Text;

// DOOR32.SYS files as hosts write them, and what the door takes from each. Fields a case does
// not name are those of a fresh record.
TEST(ParseDoor32SysTest, FilesAsHostsWriteThem) {
  // clang-format off
  struct Case {
    const char* host;
    std::string file;
    int comm_type = -1;
    int comm_handle = -1;
    const char* speed = "LOCAL";
    int port = 0;
    // A number that does not fit is dropped, not cut: 99999 leaves 0, while -5 is taken.
    int record = 0;
    const char* name = "";
    const char* alias = "";
    // Cut to the field's range, so -99999999999 becomes INT32_MIN; "high" is no number and leaves
    // 0.
    int security = 0;
    // Cut as well: 99999 becomes 32767, the largest 16-bit value.
    int minutes = 0;
    // -1 is kTrue. Emulations 1, 2 and 3 in the rows give it; 7 and -1 lie outside 0 to 4 and
    // leave the record's 0.
    int ansi = 0;
    // The reader presets 1 and raises lower values to it, so node lines of 0 and -4 both end as 1.
    int node = 1;
  } cases[] = {
      {.host = "lower-case door32.sys: comm 2 on standard input and output, handle -1",
       .file = "2\r\n-1\r\n38400\r\nNode BBS 0.0.14\r\n5\r\nJohn Q Public\r\njqp\r\n30\r\n"
               "546\r\n1\r\n3\r\n",
       .comm_type = 2, .comm_handle = -1, .speed = "38400", .record = 5, .name = "John Q Public",
       .alias = "jqp", .security = 30, .minutes = 546, .ansi = -1, .node = 3},
      {.host = "comm 0 with LF line ends for a remote caller on standard input and output",
       .file = "0\n-1\n115200\nSome BBS 3.19\n1\nSam Sysop\nSysop\n90\n60\n1\n2\n",
       .comm_type = 0, .record = 1, .name = "Sam Sysop", .alias = "Sysop", .security = 90,
       .minutes = 60, .ansi = -1, .node = 2},
      {.host = "comm 0 and handle 0 although the caller is on a socket",
       .file = "0\n0\n0\nGo BBS 3\n12\nAnn Smith\nann\n10\n45\n1\n1\n",
       .comm_type = 0, .comm_handle = 0, .record = 12, .name = "Ann Smith", .alias = "ann",
       .security = 10, .minutes = 45, .ansi = -1},
      {.host = "a socket handed over by number",
       .file = "2\r\n6\r\n57600\r\nOld BBS 3.0\r\n3\r\nJoe Caller\r\nJoe\r\n20\r\n30\r\n1\r\n4\r\n",
       .comm_type = 2, .comm_handle = 6, .speed = "57600", .record = 3, .name = "Joe Caller",
       .alias = "Joe", .security = 20, .minutes = 30, .ansi = -1, .node = 4},
      {.host = "a serial caller: the handle says no port, so COM1",
       .file = "1\r\n4\r\n19200\r\nBBS 1.0\r\n7\r\nJoe Caller\r\nJoe\r\n20\r\n30\r\n0\r\n1\r\n",
       .comm_type = 1, .comm_handle = 4, .speed = "19200", .port = 1, .record = 7,
       .name = "Joe Caller", .alias = "Joe", .security = 20, .minutes = 30, .ansi = 0},
      {.host = "blanks after the values, Avatar, extra lines and no final line end",
       .file = " 2 \r\n 9 \r\n 38400 \r\nBBS\r\n 5 \r\n John Q Public \r\n jqp \r\n 30 \r\n"
               " 120 \r\n 2 \r\n 5 \r\nmore\r\nlines",
       .comm_type = 2, .comm_handle = 9, .speed = "38400", .record = 5, .name = "John Q Public",
       .alias = "jqp", .security = 30, .minutes = 120, .ansi = -1, .node = 5},
      {.host = "no node line",
       .file = "2\n-1\n38400\nBBS\n5\nJohn Q Public\njqp\n30\n546\n3\n",
       .comm_type = 2, .speed = "38400", .record = 5, .name = "John Q Public", .alias = "jqp",
       .security = 30, .minutes = 546, .ansi = -1},
      {.host = "only five lines",
       .file = "2\n-1\n38400\nBBS\n5\n",
       .comm_type = 2, .speed = "38400", .record = 5},
      {.host = "empty", .file = ""},
      {.host = "numbers that are none or too large for their fields",
       .file = "telnet\n4294967295\n\nBBS\n99999\nJohn Q Public\n\nhigh\n99999\n7\n0\n",
       .name = "John Q Public", .minutes = 32767},
      {.host = "negative and huge numbers",
       .file = "-3\n-99999999999999999999\n\nBBS\n-5\nX\n\n-99999999999\n-10\n-1\n-4\n",
       .comm_type = -3, .record = -5, .name = "X", .security = INT32_MIN, .minutes = -10},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    CallerRecord rec;
    ParseDoor32Sys(c.file, kNow, rec);
    // LockedSpeed is a copy of ConnectSpeed and ColorMode of AnsiMode, so each pair shares one
    // expected value. The fixed texts at the end are the same for every row because no line of the
    // file supplies them.
    ExpectFields({
        {"CommType", Text(rec.CommType), Text(c.comm_type)},
        {"CommHandle", Text(rec.CommHandle), Text(c.comm_handle)},
        {"ConnectSpeed", rec.ConnectSpeed, c.speed},
        {"LockedSpeed", rec.LockedSpeed, c.speed},
        {"ComPort", Text(rec.ComPort), Text(c.port)},
        {"UserRecord", Text(rec.UserRecord), Text(c.record)},
        {"UserName", rec.UserName, c.name},
        {"Alias", rec.Alias, c.alias},
        {"SecurityLevel", Text(rec.SecurityLevel), Text(c.security)},
        {"MinutesAllowed", Text(rec.MinutesAllowed), Text(c.minutes)},
        {"AnsiMode", Text(rec.AnsiMode), Text(c.ansi)},
        {"ColorMode", Text(rec.ColorMode), Text(c.ansi)},
        {"NodeNumber", Text(rec.NodeNumber), Text(c.node)},
        {"LocalDisplay", Text(rec.LocalDisplay), "-1"},
        {"LogonTime", rec.LogonTime, "10:04"},
        {"TimesOn", Text(rec.TimesOn), "1"},
        {"LastCallDate", rec.LastCallDate, "01-01-80"},
        {"FirstName", rec.FirstName, ""},  // start-up takes it from UserName
    });
  }
}

}  // namespace
}  // namespace lintel
