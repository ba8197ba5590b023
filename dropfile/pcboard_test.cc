#include "dropfile/pcboard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "dropfile/drop_test_util.h"
#include "platform/testing/faulty_files.h"
#include "platform/testing/temp_dir.h"

namespace lintel {
namespace {

using namespace std::string_literals;

using testing::ExpectFields;
using testing::FaultOf;
using testing::kNow;
using testing::Text;

// Bytes written by hand at their offsets, so that the fixtures do not depend on the codecs.
void Poke(std::string& bytes, size_t offset, const std::string& text) {
  bytes.replace(offset, text.size(), text);
}
void PokeWord(std::string& bytes, size_t offset, int value) {
  bytes[offset] = static_cast<char>(value & 0xff);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}
void PokeLong(std::string& bytes, size_t offset, int64_t value) {
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

// A PCBOARD.SYS for node 3, caller record 2, as the BBS writes it (blank padding).
std::string PcboardSys() {
  std::string b(128, ' ');
  Poke(b, 0, "-1 0-1 0 -1YC38400 9600");
  PokeWord(b, 23, 2);
  Poke(b, 25, "JOHN");
  Poke(b, 40, "SECRET");
  PokeWord(b, 52, 1290);
  PokeWord(b, 54, 5);
  Poke(b, 56, "21:30");
  PokeWord(b, 61, 60);
  PokeWord(b, 63, 100);
  b[65] = '\x01';
  Poke(b, 80, ".FRE");
  Poke(b, 84, "JOHN Q PUBLIC");
  PokeWord(b, 109, 45);
  b[111] = '\x03';
  b[125] = '2';
  return b;
}

// A user record of the PCBoard user file.
std::string UserRecord(const std::string& name) {
  std::string u(400, ' ');
  Poke(u, 0, name);
  Poke(u, 25, "SPRINGFIELD, IL");
  Poke(u, 61, "217-555-9876");
  Poke(u, 74, "217-555-1234");
  Poke(u, 87, "960715");
  Poke(u, 98, "YZ");
  Poke(u, 101, "960710");
  u[107] = '\x0a';
  PokeWord(u, 108, 42);
  u[110] = '\x17';
  PokeWord(u, 111, 12);
  PokeWord(u, 113, 34);
  Poke(u, 123, "Plays trivia");
  PokeWord(u, 183, 15);
  Poke(u, 185, "261231");
  u[399] = '\0';
  return u;
}

// PCBOARD.DAT: 119 lines, the user file on line 29, the sysop switch on 78, the network on 90.
std::string PcboardDat(const std::string& user_file, const std::string& line78,
                       const std::string& line90, size_t lines = 119) {
  std::string text;
  for (size_t n = 1; n <= lines; ++n) {
    std::string line = "line " + std::to_string(n);
    if (n == 29) line = user_file;
    if (n == 78) line = line78;
    if (n == 90) line = line90;
    text += line + "\r\n";
  }
  return text;
}

// USERS.SYS record 1 of `version`, `size` bytes long.
std::string UsersSys(int version, size_t size) {
  std::string u(size, '\0');
  PokeWord(u, 0, version);
  Poke(u, 40, "JOHN Q PUBLIC");  // NUL padded, as a host written in C writes it
  Poke(u, 66, "SPRINGFIELD");
  Poke(u, 91, "SECRET      ");
  Poke(u, 104, " 217-555-9876 ");
  Poke(u, 118, "217-555-1234");
  PokeWord(u, 132, 35000);
  Poke(u, 134, "20:15");
  u[140] = '\x01';
  u[141] = 'Z';
  PokeWord(u, 145, 110);
  PokeWord(u, 147, 42);
  u[149] = '\x18';
  PokeWord(u, 150, 12);
  PokeWord(u, 152, 34);
  PokeLong(u, 154, 123456);
  Poke(u, 158, "Plays trivia");
  PokeWord(u, 220, 15);
  PokeWord(u, 222, 9999);
  PokeWord(u, 224, 10);
  PokeWord(u, 226, 3);
  PokeLong(u, 228, 777777);
  PokeLong(u, 232, 888888);
  u[236] = 'N';
  PokeLong(u, 250, 5);
  PokeLong(u, 254, 6);
  if (size >= 285) {
    u[258] = '1';
    Poke(u, 259, "JQP");
  }
  return u;
}

class PcboardTest : public ::testing::Test {
 public:
  void Write(const std::string& name, const std::string& content) { dir_.Write(name, content); }
  std::string Read(const std::string& name) { return dir_.Read(name); }
  // A node directory as the BBS leaves it: PCBOARD.SYS, PCBOARD.DAT and a user file of three.
  void WriteNode(const std::string& sys = PcboardSys()) {
    Write("PCBOARD.SYS", sys);
    Write("PCBOARD.DAT", PcboardDat("USERS", "-1", "-1"));
    Write("USERS", UserRecord("SYSOP") + UserRecord("JOHN Q PUBLIC") + UserRecord("ANN"));
  }
  PcboardRead ReadKind1(CallerRecord& rec, const std::string& pcbdat = "") {
    rec.DropFilePath = "PCBOARD.SYS";
    return ReadPcboardSys(files_, pcbdat, rec);
  }
  PcboardRead ReadKind2(CallerRecord& rec) {
    rec.DropFilePath = "USERS.SYS";
    return ReadUsersSys(files_, "", rec);
  }

  TempDir dir_;
  PosixFiles files_{dir_.path()};
};

TEST_F(PcboardTest, PcboardSysFieldByField) {
  WriteNode();
  CallerRecord rec;
  ASSERT_EQ(ReadKind1(rec), PcboardRead::kRead);
  ExpectFields({
      {"DropFileKind", Text(rec.DropFileKind), "1"},
      {"LocalDisplay", Text(rec.LocalDisplay), "-1"},
      {"PrinterOn", Text(rec.PrinterOn), "0"},
      {"PageBell", Text(rec.PageBell), "-1"},
      {"CallerAlarm", Text(rec.CallerAlarm), "0"},
      {"SysopNextFlag", rec.SysopNextFlag, "X"},  // blank, and PCBOARD.DAT line 78 is -1
      {"ErrorCorrected", Text(rec.ErrorCorrected), "1"},
      {"GraphicsText", rec.GraphicsText, "Y"},
      {"ColorMode", Text(rec.ColorMode), "-1"},
      {"ChatStatus", rec.ChatStatus, "C"},
      {"LockedSpeed", rec.LockedSpeed, "38400"},
      {"ConnectSpeed", rec.ConnectSpeed, "9600"},
      {"UserRecord", Text(rec.UserRecord), "2"},
      {"FirstName", rec.FirstName, "JOHN"},
      {"Password", rec.Password, "SECRET"},
      {"LogonMinute", Text(rec.LogonMinute), "1290"},
      {"MinutesUsed", Text(rec.MinutesUsed), "5"},
      {"LogonTime", rec.LogonTime, "21:30"},
      {"DailyTimeLimit", Text(rec.DailyTimeLimit), "60"},
      {"DownloadLimitBytes", Text(rec.DownloadLimitBytes), "102400"},
      {"Conference", rec.Conference, "\x01"},
      {"Language", rec.Language, ".FRE"},
      {"UserName", rec.UserName, "JOHN Q PUBLIC"},
      {"MinutesAllowed", Text(rec.MinutesAllowed), "45"},
      {"NodeNumber", Text(rec.NodeNumber), "3"},
      {"ComPort", Text(rec.ComPort), "2"},
      {"UserFilePath", rec.UserFilePath, "USERS"},
      {"NetworkFlag", Text(rec.NetworkFlag), "1"},
      // From the caller's record in the user file, full width unless trimmed.
      {"City", rec.City, "SPRINGFIELD, IL         "},
      {"DataPhone", rec.DataPhone, "217-555-9876 "},
      {"HomePhone", rec.HomePhone, "217-555-1234 "},
      {"LastCallDate", rec.LastCallDate, "07-15-96"},
      {"ExpertMode", rec.ExpertMode, "Y"},
      {"Protocol", rec.Protocol, "Z"},
      {"LastScanDate", rec.LastScanDate, "960710"},
      {"SecurityLevel", Text(rec.SecurityLevel), "10"},
      {"TimesOn", Text(rec.TimesOn), "42"},
      {"PageLength", Text(rec.PageLength), "23"},
      {"Uploads", Text(rec.Uploads), "12"},
      {"Downloads", Text(rec.Downloads), "34"},
      {"Comment", rec.Comment, "Plays trivia                  "},
      {"ElapsedTimeOn", Text(rec.ElapsedTimeOn), "15"},
      {"ExpirationDate", rec.ExpirationDate, "261231"},
  });
}

TEST_F(PcboardTest, PcboardSysByteCases) {
  struct Case {
    const char* what;
    size_t offset;
    std::string bytes;
    std::function<void(const CallerRecord&)> check;
  } cases[] = {
      {"graphics 7 is no colour", 11, "7",
       [](const CallerRecord& r) {
         EXPECT_EQ(r.GraphicsText, "N");
         EXPECT_EQ(r.ColorMode, kFalse);
       }},
      {"a NUL after the speed is a blank", 18, std::string("3840\0", 5),
       [](const CallerRecord& r) { EXPECT_EQ(r.ConnectSpeed, "3840"); }},
      {"Local becomes LOCAL", 18, "Local",
       [](const CallerRecord& r) { EXPECT_EQ(r.ConnectSpeed, "LOCAL"); }},
      {"port 0", 125, "0", [](const CallerRecord& r) { EXPECT_EQ(r.ComPort, 0); }},
      {"NUL sysop flag is none, made X by PCBOARD.DAT", 8, std::string(1, '\0'),
       [](const CallerRecord& r) { EXPECT_EQ(r.SysopNextFlag, "X"); }},
      {"sysop flag N stays", 8, "N",
       [](const CallerRecord& r) { EXPECT_EQ(r.SysopNextFlag, "N"); }},
      {"switch 00 is off", 0, "00",
       [](const CallerRecord& r) { EXPECT_EQ(r.LocalDisplay, kFalse); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string sys = PcboardSys();
    Poke(sys, c.offset, c.bytes);
    WriteNode(sys);
    CallerRecord rec;
    ASSERT_EQ(ReadKind1(rec), PcboardRead::kRead);
    c.check(rec);
  }
}

TEST_F(PcboardTest, NothingToGoOnEndsTheReadAndLeavesTheFiles) {
  std::string sys = PcboardSys();
  Poke(sys, 18, std::string(5, ' '));
  WriteNode(sys);
  CallerRecord rec;
  EXPECT_EQ(ReadKind1(rec), PcboardRead::kNoConnectSpeed);
  Write("USERS.SYS", UsersSys(1500, 285));
  EXPECT_EQ(ReadKind2(rec), PcboardRead::kNoConnectSpeed);

  for (size_t size : {0, 100, 127}) {
    SCOPED_TRACE(size);
    Write("PCBOARD.SYS", PcboardSys().substr(0, size));
    EXPECT_EQ(ReadKind1(rec), PcboardRead::kShortPcboardSys);
    EXPECT_EQ(ReadKind2(rec), PcboardRead::kShortPcboardSys);
    EXPECT_EQ(Read("PCBOARD.SYS"), PcboardSys().substr(0, size));
  }
}

TEST_F(PcboardTest, PcboardDatPathAndSwitches) {
  WriteNode();
  std::filesystem::create_directory(dir_.File("cnfg"));
  Write("cnfg/PCBOARD.DAT", PcboardDat("USERS", "0", "0"));
  CallerRecord rec;
  ASSERT_EQ(ReadKind1(rec, dir_.File("cnfg/PCBOARD.DAT")), PcboardRead::kRead);
  EXPECT_EQ(rec.SysopNextFlag, "");
  EXPECT_EQ(rec.NetworkFlag, 0);

  Write("PCBOARD.DAT", PcboardDat("USERS", "-1", "-1 "));  // line 90 must be exactly -1
  CallerRecord again;
  ASSERT_EQ(ReadKind1(again), PcboardRead::kRead);
  EXPECT_EQ(again.NetworkFlag, 0);

  // Named by PCBDAT but missing: not a host without a user file, a fault.
  CallerRecord named;
  EXPECT_EQ(FaultOf([&] { ReadKind1(named, dir_.File("cnfg/MISSING.DAT")); }), kFaultFileNotFound);
}

TEST_F(PcboardTest, BadFilesAreFaults) {
  struct Case {
    const char* what;
    std::function<void(PcboardTest&)> setup;
    int fault;
  } cases[] = {
      {"PCBOARD.DAT of 118 lines",
       [](PcboardTest& t) { t.Write("PCBOARD.DAT", PcboardDat("USERS", "0", "0", 118)); },
       kFaultInputPastEnd},
      {"user record 0",
       [](PcboardTest& t) {
         std::string sys = PcboardSys();
         PokeWord(sys, 23, 0);
         t.Write("PCBOARD.SYS", sys);
       },
       kFaultBadRecordNumber},
      {"user record past the end",
       [](PcboardTest& t) {
         std::string sys = PcboardSys();
         PokeWord(sys, 23, 4);
         t.Write("PCBOARD.SYS", sys);
       },
       kFaultInputPastEnd},
      {"user file missing", [](PcboardTest& t) { std::filesystem::remove(t.dir_.File("USERS")); },
       kFaultFileNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteNode();
    c.setup(*this);
    CallerRecord rec;
    EXPECT_EQ(FaultOf([&] { ReadKind1(rec); }), c.fault);
  }
  WriteNode();
  CallerRecord rec;
  EXPECT_EQ(FaultOf([&] { ReadKind2(rec); }), kFaultFileNotFound);  // no USERS.SYS
  Write("USERS.SYS", UsersSys(1499, 257));
  EXPECT_EQ(FaultOf([&] { ReadKind2(rec); }), kFaultInputPastEnd);
}

TEST_F(PcboardTest, RoundTripWritesTheVisitIntoEachRecordInPlace) {
  std::string sys = PcboardSys() + std::string(16, '\x7f');  // a host that writes 144 bytes
  WriteNode(sys);
  const std::string users = Read("USERS");
  CallerRecord rec;
  ASSERT_EQ(ReadKind1(rec), PcboardRead::kRead);
  rec.TimeLeft = 30;
  rec.MinutesUsed = 20;
  rec.SecurityLevel = 11;
  rec.PrinterOn = kTrue;
  rec.LocalDisplay = kFalse;
  rec.SysopNextFlag = "N";
  WritePcboard(files_, kNow, rec);

  std::string expected_sys = sys;
  Poke(expected_sys, 0, " 0-1");
  Poke(expected_sys, 8, "N");
  PokeWord(expected_sys, 54, 20);
  PokeWord(expected_sys, 109, 30);
  EXPECT_EQ(Read("PCBOARD.SYS"), expected_sys);
  std::string expected_users = users;
  expected_users[400 + 107] = '\x0b';
  EXPECT_EQ(Read("USERS"), expected_users);
}

TEST_F(PcboardTest, UserRecordIsWrittenUnderItsLock) {
  WriteNode();
  CallerRecord rec;
  ASSERT_EQ(ReadKind1(rec), PcboardRead::kRead);
  FaultyFiles counted(files_);
  WritePcboard(counted, kNow, rec);
  EXPECT_EQ(counted.Calls(FaultyFiles::Op::kRecordLock), 1);
  EXPECT_EQ(counted.Calls(FaultyFiles::Op::kRecordWrite), 2);

  // A security level that does not fit its byte writes nothing.
  const std::string sys = Read("PCBOARD.SYS");
  const std::string users = Read("USERS");
  rec.SecurityLevel = 256;
  rec.TimeLeft = 1;
  EXPECT_EQ(FaultOf([&] { WritePcboard(files_, kNow, rec); }), kFaultIllegalFunctionCall);
  EXPECT_EQ(Read("PCBOARD.SYS"), sys);
  EXPECT_EQ(Read("USERS"), users);
}

TEST_F(PcboardTest, HostWithoutUserFileReadsAndWritesTheDropFilesAlone) {
  Write("PCBOARD.SYS", PcboardSys());
  Write("USERS.SYS", UsersSys(1500, 285));
  for (int16_t kind : {kDropPcboardSys, kDropUsersSys}) {
    SCOPED_TRACE(kind);
    CallerRecord rec;
    ASSERT_EQ(kind == kDropPcboardSys ? ReadKind1(rec) : ReadKind2(rec), PcboardRead::kRead);
    EXPECT_FALSE(rec.Pcboard.has_user_file);
    EXPECT_EQ(rec.NetworkFlag, 0);
    EXPECT_EQ(rec.SysopNextFlag, "");
    EXPECT_EQ(rec.LastCallDate, "");
    EXPECT_EQ(rec.UserName, "JOHN Q PUBLIC");
    rec.TimeLeft = 33;
    rec.SecurityLevel = 999;  // no one-byte user-file field to fit
    WritePcboard(files_, kNow, rec);
    EXPECT_EQ(Read("PCBOARD.SYS").substr(109, 2), "\x21\x00"s);
  }
  // The expiry day of USERS.SYS stays as the host wrote it: without the user file there is
  // no expiry date to write.
  EXPECT_EQ(Read("USERS.SYS").substr(222, 2), UsersSys(1500, 285).substr(222, 2));
}

TEST_F(PcboardTest, UsersSysFieldByField) {
  WriteNode();
  Write("USERS.SYS", UsersSys(1500, 285));
  CallerRecord rec;
  ASSERT_EQ(ReadKind2(rec), PcboardRead::kRead);
  ExpectFields({
      {"DropFileKind", Text(rec.DropFileKind), "2"},
      {"users_length", Text(static_cast<int64_t>(rec.Pcboard.users_length)), "285"},
      {"UserName", rec.UserName, "JOHN Q PUBLIC"},
      {"City", rec.City, "SPRINGFIELD"},
      {"Password", rec.Password, "SECRET"},
      {"DataPhone", rec.DataPhone, "217-555-9876"},
      {"HomePhone", rec.HomePhone, "217-555-1234"},
      {"ExpertMode", rec.ExpertMode, "Y"},
      {"Protocol", rec.Protocol, "Z"},
      {"SecurityLevel", Text(rec.SecurityLevel), "110"},
      {"TimesOn", Text(rec.TimesOn), "42"},
      {"PageLength", Text(rec.PageLength), "24"},
      {"Uploads", Text(rec.Uploads), "12"},
      {"Downloads", Text(rec.Downloads), "34"},
      {"Comment", rec.Comment, "Plays trivia"},
      {"ElapsedTimeOn", Text(rec.ElapsedTimeOn), "15"},
      {"LastConference", Text(rec.LastConference), "3"},
      {"MessagesLeft", Text(rec.MessagesLeft), "6"},
      {"Alias", rec.Alias, "JQP"},
      // PCBOARD.SYS gives these for kind 2; not its password, minutes used, language or name.
      {"FirstName", rec.FirstName, "JOHN"},
      {"MinutesAllowed", Text(rec.MinutesAllowed), "45"},
      {"MinutesUsed", Text(rec.MinutesUsed), "0"},
      {"Language", rec.Language, ""},
      // The user file gives three fields.
      {"LastCallDate", rec.LastCallDate, "07-15-96"},
      {"LastScanDate", rec.LastScanDate, "960710"},
      {"ExpirationDate", rec.ExpirationDate, "261231"},
  });
}

TEST_F(PcboardTest, UsersSysVersionChoosesTheRecord) {
  struct Case {
    int version;
    size_t size;
    size_t length;
    const char* alias;
  } cases[] = {{1499, 285, 258, ""},
               {1500, 285, 285, "JQP"},
               {1500, 258, 258, ""},
               {1500, 300, 285, "JQP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version) + " " + std::to_string(c.size));
    WriteNode();
    Write("USERS.SYS", UsersSys(c.version, c.size));
    CallerRecord rec;
    ASSERT_EQ(ReadKind2(rec), PcboardRead::kRead);
    EXPECT_EQ(rec.Pcboard.users_length, c.length);
    EXPECT_EQ(rec.Alias, c.alias);
    WritePcboard(files_, kNow, rec);
    EXPECT_EQ(Read("USERS.SYS").size(), c.size);  // never more than the file had
  }
  std::string users = UsersSys(1500, 285);
  users[258] = '0';  // the marker says no alias
  Write("USERS.SYS", users);
  CallerRecord rec;
  ASSERT_EQ(ReadKind2(rec), PcboardRead::kRead);
  EXPECT_EQ(rec.Alias, "");
  // The alias field that was not taken goes back as the host wrote it, not blanked.
  WritePcboard(files_, kNow, rec);
  EXPECT_EQ(Read("USERS.SYS").substr(258), users.substr(258));
}

TEST_F(PcboardTest, UsersSysRoundTrip) {
  WriteNode();
  const std::string users_sys = UsersSys(1500, 285);
  Write("USERS.SYS", users_sys);
  const std::string sys = Read("PCBOARD.SYS");
  CallerRecord rec;
  ASSERT_EQ(ReadKind2(rec), PcboardRead::kRead);
  rec.TimeLeft = 30;
  rec.MinutesUsed = 20;
  rec.SecurityLevel = 111;
  rec.SysopTimeAdjust = -5;
  WritePcboard(files_, kNow, rec);

  std::string expected = users_sys;
  expected[39] = '\x01';
  Poke(expected, 134, "10:04 ");
  PokeWord(expected, 145, 111);
  PokeWord(expected, 220, 10);     // elapsed time on 15, less the 5 minutes the sysop gave
  PokeWord(expected, 222, 46386);  // 31 December 2026
  PokeLong(expected, 250, 0);
  PokeLong(expected, 254, 0);
  EXPECT_EQ(Read("USERS.SYS"), expected);

  // PCBOARD.SYS beside it: no language for kind 2.
  std::string expected_sys = sys;
  Poke(expected_sys, 8, "X");  // PCBOARD.DAT line 78 asked for it
  PokeWord(expected_sys, 54, 20);
  PokeWord(expected_sys, 109, 30);
  EXPECT_EQ(Read("PCBOARD.SYS"), expected_sys);
}

TEST(DayNumberTest, DatesOfTheExpiryField) {
  struct Case {
    const char* date;
    int32_t day;
  } cases[] = {{"960715", 35260}, {"960215", 35109}, {"261231", 46386}, {"991231", 36524},
               {"000101", 36525}, {"800101", 29220}, {"", 0},           {"000000", 0},
               {"      ", 0},     {"9607", 35245}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    EXPECT_EQ(DayNumber(c.date), c.day);
  }
}

}  // namespace
}  // namespace lintel
