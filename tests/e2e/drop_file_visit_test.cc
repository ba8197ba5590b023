// A remote caller's visit under each drop-file format the door reads, through the driver line
// ("/FD"): the caller hangs up at the first pause, and the BBS gets its drop file back in its
// own format with the minutes left (and, where the format has them, the minutes used).
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/text.h"
#include "tests/e2e/door_dir.h"
#include "tests/e2e/door_process.h"

namespace lintel::e2e {
namespace {

using std::chrono::seconds;

// The minute of the day now, as the door's clock gives it.
int MinuteNow() {
  time_t t = time(nullptr);
  struct tm local {};
  localtime_r(&t, &local);
  return local.tm_hour * 60 + local.tm_min;
}

std::string TimeOfMinute(int minute) {
  char text[8];
  snprintf(text, sizeof text, "%02d:%02d", minute / 60 % 24, minute % 60);
  return text;
}

std::string Word(int value) {
  return std::string{static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff)};
}

// A drop-file format under test: the files the BBS writes for a caller who logged on in minute
// `logon`, and the files it gets back when the caller leaves within that minute.
struct Format {
  const char* name;
  const char* drop_file;  // named on the configuration's first line
  std::function<void(const DoorDir&, int logon)> write;
  // The files that come back, by name.
  std::function<std::vector<std::pair<std::string, std::string>>(const DoorDir&, int logon)>
      expected;
  // The files written back as new files (the text formats); the others stay the same files.
  std::vector<std::string> replaced;
};

std::vector<std::string> With(std::vector<std::string> lines, size_t number,
                              const std::string& text) {
  lines[number - 1] = text;
  return lines;
}

// The drop files' lines, as many to a row as fit.
// clang-format off
const std::vector<std::string> kDorInfo = {
    "BRAMWELL TEST BBS", "JOE", "SYSOP", "COM1", "19200 BAUD,N,8,1", "0", "JOHN", "PUBLIC",
    "SPRINGFIELD, IL", "1", " 30", " 45"};

std::vector<std::string> CallInfo(int logon) {
  return {"JOHN Q PUBLIC", "3", "SPRINGFIELD, IL", "10", "45", "COLOR", "SECRET", "17", "0",
          "21:25", TimeOfMinute(logon) + " 07/15/96", "1,2,5", "3", "1024", "120", "7",
          "217-555-1234", "07/14/96 20:15", "NOVICE", "Z", "07/10/96", "42", "24", "0", "12",
          "34", "8", "REMOTE", "COM1", "01/02/70", "38400", "FALSE", "ARQ/MNP", "N", "1", "0"};
}

const std::vector<std::string> kSfDoors = {
    "17", "JOHN Q PUBLIC", "SECRET", "JOHN", "19200", "1", "45", "1440", "C:\\SF\\", "TRUE",
    "30", "12", "34", "60", "41400", "43200", "FALSE", "FALSE", "TRUE", "FALSE", "TRUE",
    "FALSE", "C:\\SF\\TEMP\\", "1", "7", "3", "1024", "120", "500", "700", "217-555-1234",
    "SPRINGFIELD, IL", "38400", "a line of the BBS's own"};

const std::vector<std::string> kUserInfo = {
    "JOHN Q PUBLIC", "19200", "ANSI", "N", "Y", "21:30:15", "07/15/96", "45", "1", "3", "5",
    "0", "7", "C:\\BBS\\", "JQP", "English", "100000", "2000", "07/10/96"};

const std::vector<std::string> kTriBbs = {
    "17", "John Q Public", "SECRET", "30", "N", "Y", "45", "217-555-1234", "Springfield, IL",
    "01/02/70", "1", "1", "19200", "38400", "MNP", "Y", "Bramwell Test BBS", "Joe Sysop", "JQP"};
// clang-format on

// PCBOARD.SYS of a caller logged on at `logon`, node 1, user record 2; 45 minutes left.
std::string PcboardSys(int logon) {
  std::string b(128, ' ');
  b.replace(0, 23, "-1 0-1 0 -1YC38400 9600");
  b.replace(23, 2, Word(2));
  b.replace(25, 4, "JOHN");
  b.replace(52, 2, Word(logon));
  b.replace(54, 2, Word(7));  // the BBS's count; the door's is from the logon time
  b.replace(56, 5, TimeOfMinute(logon));
  b.replace(61, 2, Word(60));
  b.replace(63, 2, Word(100));
  b.replace(84, 13, "JOHN Q PUBLIC");
  b.replace(109, 2, Word(45));
  b[111] = '\x01';
  b[125] = '1';
  return b;
}

std::string PcboardDat(const std::string& user_file) {
  std::string text;
  for (int n = 1; n <= 119; ++n) text += (n == 29 ? user_file : "0") + "\r\n";
  return text;
}

std::string UserFile() {
  std::string file;
  for (const char* name : {"SYSOP", "JOHN Q PUBLIC", "ANN"}) {
    std::string u(400, ' ');
    u.replace(0, std::string(name).size(), name);
    u.replace(87, 6, "960715");
    u[107] = '\x0a';
    u[110] = '\x17';
    u.replace(185, 6, "261231");
    file += u;
  }
  return file;
}

std::string UsersSys() {
  std::string u(285, '\0');
  u.replace(0, 2, Word(1500));
  u.replace(40, 13, "JOHN Q PUBLIC");
  u.replace(145, 2, Word(110));
  u[149] = '\x18';
  u.replace(220, 2, Word(15));
  u[258] = '1';
  u.replace(259, 3, "JQP");
  return u;
}

// PCBOARD.SYS as it comes back: the minutes used counted from the logon, the minutes left.
std::string PcboardSysBack(int logon) {
  std::string b = PcboardSys(logon);
  b.replace(54, 2, Word(0));
  b.replace(109, 2, Word(45));
  return b;
}

std::vector<Format> Formats() {
  return {
      {"DORINFOx.DEF",
       "DORINFO1.DEF",
       [](const DoorDir& d, int) { d.WriteFile("DORINFO1.DEF", JoinLines(kDorInfo, "\n"), 0644); },
       [](const DoorDir&, int) {
         return std::vector<std::pair<std::string, std::string>>{
             {"DORINFO1.DEF", JoinLines(With(kDorInfo, 12, " 45"), "\n")}};
       },
       {"DORINFO1.DEF"}},
      {"CALLINFO.BBS",
       "CALLINFO.BBS",
       [](const DoorDir& d, int logon) {
         d.WriteFile("CALLINFO.BBS", JoinLines(CallInfo(logon), "\r\n"), 0644);
       },
       [](const DoorDir&, int logon) {
         std::vector<std::string> lines = CallInfo(logon);
         lines[4] = "45";
         lines[8] = "0";  // minutes used: the door counts them from the logon
         return std::vector<std::pair<std::string, std::string>>{
             {"CALLINFO.BBS", JoinLines(lines, "\r\n")}};
       },
       {"CALLINFO.BBS"}},
      {"SFDOORS.DAT",
       "SFDOORS.DAT",
       [](const DoorDir& d, int) { d.WriteFile("SFDOORS.DAT", JoinLines(kSfDoors, "\n"), 0644); },
       [](const DoorDir&, int) {
         return std::vector<std::pair<std::string, std::string>>{
             {"SFDOORS.DAT", JoinLines(With(kSfDoors, 7, "45"), "\n")}};
       },
       {"SFDOORS.DAT"}},
      {"USERINFO.DAT",
       "USERINFO.DAT",
       [](const DoorDir& d, int) {
         d.WriteFile("DOOR.SYS", JoinLines(RemoteCallerDoorSys(), "\n"), 0644);
         d.WriteFile("USERINFO.DAT", JoinLines(kUserInfo, "\n"), 0644);
       },
       [](const DoorDir&, int) {
         return std::vector<std::pair<std::string, std::string>>{
             {"USERINFO.DAT", JoinLines(With(kUserInfo, 8, "45"), "\n")},
             {"DOOR.SYS", JoinLines(RemoteCallerDoorSys(), "\n")}};  // not written back
       },
       {"USERINFO.DAT"}},
      {"TRIBBS.SYS",
       "TRIBBS.SYS",
       [](const DoorDir& d, int) { d.WriteFile("TRIBBS.SYS", JoinLines(kTriBbs, "\r\n"), 0644); },
       [](const DoorDir&, int) {
         return std::vector<std::pair<std::string, std::string>>{
             {"TRIBBS.SYS", JoinLines(With(kTriBbs, 7, "45"), "\r\n")}};
       },
       {"TRIBBS.SYS"}},
      {"GTUSER.BBS",
       "GTUSER.BBS",
       [](const DoorDir& d, int logon) {
         d.WriteFile("GTUSER.BBS",
                     "5 JOHN PUBLIC 17 19200,19200 ANSI  07-15-96 60 45 x " + TimeOfMinute(logon) +
                         "\r\n",
                     0644);
       },
       [](const DoorDir&, int logon) {  // never written back
         return std::vector<std::pair<std::string, std::string>>{
             {"GTUSER.BBS", "5 JOHN PUBLIC 17 19200,19200 ANSI  07-15-96 60 45 x " +
                                TimeOfMinute(logon) + "\r\n"}};
       },
       {}},
      {"PCBOARD.SYS",
       "PCBOARD.SYS",
       [](const DoorDir& d, int logon) {
         d.WriteFile("PCBOARD.SYS", PcboardSys(logon), 0644);
         d.WriteFile("PCBOARD.DAT", PcboardDat(d.PathOf("USERS")), 0644);
         d.WriteFile("USERS", UserFile(), 0644);
       },
       [](const DoorDir&, int logon) {
         return std::vector<std::pair<std::string, std::string>>{{"PCBOARD.SYS",
                                                                  PcboardSysBack(logon)},
                                                                 {"USERS", UserFile()}};
       },
       {}},
      {"USERS.SYS",
       "USERS.SYS",
       [](const DoorDir& d, int logon) {
         d.WriteFile("PCBOARD.SYS", PcboardSys(logon), 0644);
         d.WriteFile("USERS.SYS", UsersSys(), 0644);
         d.WriteFile("PCBOARD.DAT", PcboardDat(d.PathOf("USERS")), 0644);
         d.WriteFile("USERS", UserFile(), 0644);
       },
       [](const DoorDir& d, int logon) {
         // The time of the write-back is the door's: taken from the file, checked by its form.
         std::string users = UsersSys();
         std::string stamped = d.Read("USERS.SYS").value_or(std::string(285, '?')).substr(134, 6);
         EXPECT_TRUE(stamped.size() == 6 && stamped[2] == ':' && stamped[5] == ' ' &&
                     stamped.find_first_not_of("0123456789: ") == std::string::npos)
             << Printable(stamped);
         users[39] = '\x01';
         users.replace(134, 6, stamped);
         users.replace(222, 2, Word(46386));  // the user file's expiry, 31 December 2026
         std::string file = UserFile();
         file[400 + 110] = '\x18';  // the page length of USERS.SYS goes to the user record
         file[400 + 108] = '\0';    // times on, uploads, downloads: USERS.SYS's zeros
         file[400 + 109] = '\0';
         file.replace(400 + 111, 4, std::string(4, '\0'));
         file[400 + 107] = '\x6e';  // security level 110
         file.replace(400 + 183, 2, Word(15));
         file.replace(400 + 25, 24, std::string(24, ' '));
         file[400 + 98] = 'N';
         file[400 + 99] = ' ';
         return std::vector<std::pair<std::string, std::string>>{
             {"USERS.SYS", users}, {"PCBOARD.SYS", PcboardSysBack(logon)}, {"USERS", file}};
       },
       {}},
  };
}

ino_t InodeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// One visit under `format` in a fresh directory, the caller hanging up at the first pause.
// Returns false, having checked nothing, when the visit crossed the turn of a minute: the minutes
// the door wrote back may then have been counted before or after it.
bool VisitWithinOneMinute(const Format& format) {
  DoorDir dir;
  const int logon = MinuteNow();
  dir.WriteConfig(UpperCase(dir.PathOf(format.drop_file)));
  format.write(dir, logon);
  std::map<std::string, ino_t> inodes;
  for (const std::string& name : dir.Entries()) inodes[name] = InodeOf(dir.PathOf(name));
  const std::string stderr_path = dir.path() + ".stderr";

  DoorProcess door =
      DoorProcess::StartDriver(dir.path(), {"bramwell.cfg", "/FD"}, stderr_path, seconds(10));
  EXPECT_TRUE(door.AnswerAnsiRequest()) << Printable(door.received());
  EXPECT_TRUE(door.ReadUntil("> to Continue ").has_value()) << Printable(door.received());
  door.CloseLine();
  std::optional<DoorExit> end = door.WaitExit();
  EXPECT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end && end->exited && end->status == 0) << ReadWholeFile(stderr_path).value_or("");
  unlink(stderr_path.c_str());
  if (MinuteNow() != logon) return false;

  for (const auto& [name, expected] : format.expected(dir, logon)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Printable(dir.Read(name).value_or("(missing)")), Printable(expected));
    bool replaced =
        std::find(format.replaced.begin(), format.replaced.end(), name) != format.replaced.end();
    EXPECT_EQ(InodeOf(dir.PathOf(name)) != inodes[name], replaced);
  }
  return true;
}

TEST(DropFileVisitTest, EachFormatComesBackInItsOwnForm) {
  for (const Format& format : Formats()) {
    SCOPED_TRACE(format.name);
    // A visit takes a fraction of a second: the second try falls within one minute.
    if (!VisitWithinOneMinute(format)) {
      EXPECT_TRUE(VisitWithinOneMinute(format));
    }
  }
}

// A host that writes DOOR32.SYS (in lower case, comm type 2 with handle -1 although the caller
// is on standard input and output, "546" minutes, LF line ends) and starts the door with "/FD":
// the caller plays a game of one question and finds the name of the file in the top ten; the
// file is left exactly as the host wrote it, to its time of change.
TEST(DropFileVisitTest, Door32SysIsReadAndLeftAsItWas) {
  DoorDir dir;
  dir.PrepareGame();
  dir.WriteFile("bramwell.cfg",
                JoinLines({UpperCase(dir.PathOf("door32.sys")), "Bramwell Test BBS", "Sysop",
                           "Name", "1"},
                          "\r\n"),
                0644);
  const std::string door32 = JoinLines({"2", "-1", "38400", "Some BBS 1.0", "5", "Jane Q Caller",
                                        "jqc", "30", "546", "1", "1"},
                                       "\n");
  dir.WriteFile("door32.sys", door32, 0644);
  const std::string path = dir.PathOf("door32.sys");
  const struct timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), long_ago, 0), 0);
  const ino_t inode = InodeOf(path);
  const std::string stderr_path = dir.path() + ".stderr";

  DoorProcess door =
      DoorProcess::StartDriver(dir.path(), {"bramwell.cfg", "/FD"}, stderr_path, seconds(10));
  ASSERT_TRUE(door.AnswerAnsiRequest()) << Printable(door.received());
  ASSERT_TRUE(door.ReadUntil("> to Continue ").has_value()) << Printable(door.received());
  door.Send("\r\rA\r\r");
  std::optional<size_t> offer = door.ReadUntil("Top Ten List?");
  ASSERT_TRUE(offer.has_value()) << Printable(door.received());
  door.Send("y");
  EXPECT_TRUE(door.ReadUntilInOrder({"Top Ten", "Jane Q Caller", "> to Continue "}, *offer))
      << Printable(door.received().substr(*offer));
  door.Send("\r");
  std::optional<DoorExit> end = door.WaitExit();
  ASSERT_TRUE(end.has_value()) << "the door did not end";
  EXPECT_TRUE(end->exited && end->status == 0) << ReadWholeFile(stderr_path).value_or("");
  unlink(stderr_path.c_str());

  EXPECT_EQ(dir.Read("door32.sys"), door32);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, long_ago[1].tv_sec);
  EXPECT_EQ(st.st_ino, inode);
  EXPECT_EQ(dir.ModeOf("door32.sys"), std::optional<mode_t>(0644));
}

}  // namespace
}  // namespace lintel::e2e
