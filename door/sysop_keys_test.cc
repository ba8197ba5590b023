/*
 * Runs the sysop keys through the door's own input path and checks what they leave in the caller
 * record, on the status lines and in the bytes sent. Keys are queued on the fake keyboard,
 * GetInput takes them and hands their codes to ApplySysopKey, and an Enter on the fake line ends
 * the wait. Where a key ends the visit, the input runs inside EndOf, which turns the exit into a
 * status. The 16-bit limits are tested by calling ApplySysopKey directly.
 */
#include "door/sysop_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "door/input.h"
#include "door/serial.h"
#include "door/status_line.h"
#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

const std::string kEsc = "\x1b";
const std::string kUp = ExtendedKey(kScanUp);
const std::string kDown = ExtendedKey(kScanDown);
const std::string kRight = ExtendedKey(kScanRight);
const std::string kLeft = ExtendedKey(kScanLeft);
const std::string kHome = ExtendedKey(kScanHome);
// F1 has no case in ApplySysopKey, so it stands for the keys that fall through to its default
// branch.
const std::string kF1 = ExtendedKey(kScanF1);
const std::string kF3 = ExtendedKey(kScanF3);
const std::string kF4 = ExtendedKey(kScanF4);
const std::string kF5 = ExtendedKey(kScanF5);
const std::string kF7 = ExtendedKey(kScanF7);
const std::string kF8 = ExtendedKey(kScanF8);
const std::string kF9 = ExtendedKey(kScanF9);
const std::string kF10 = ExtendedKey(kScanF10);
// Built from the letters rather than from the header's 0x2D and 0x31, so that a wrong code in the
// key table shows up here.
const std::string kAltX = ExtendedKey(AltLetterScan('x'));
const std::string kAltN = ExtendedKey(AltLetterScan('n'));

class SysopKeysTest : public DoorTest {
 protected:
  SysopKeysTest() {
    RemoteAnsiCaller();
    door.caller.BbsName = "Test BBS";
    // 604 is 10:04 in minutes after midnight (10 x 60 + 4), the minute the fake clock starts in,
    // so none of the caller's 60 minutes are used up yet.
    door.caller.LogonMinute = 604;
    door.st.DoorStartMinute = 604;  // the fake clock starts at 10:04:09
    door.caller.SecurityLevel = 110;
    door.caller.SysopNextFlag = " ";
    door.st.CurRow = 5;
    door.st.CurCol = 1;
    EnableCarrierEvent(door);
  }

  // The sysop presses `keys` while the caller's input waits; the caller's Enter a second
  // later ends it. Returns the input's text.
  std::string PressDuringInput(const std::vector<std::string>& keys) {
    // All keys are queued before GetInput starts, and the Enter is timed from the clock's present
    // reading because time runs on from case to case within a test.
    for (const std::string& key : keys) keyboard.Press(key);
    line.FeedAt(clock.MonotonicMillis() + 1000, "\r");
    return GetInput(door,
                    {.max_length = 80, .echo_fg = kLightGreen, .prompt_fg = kLightCyan, .echo = 1});
  }
};

// What the keys leave behind.
struct KeyState {
  // The defaults equal the state each case starts from, so a row names only what its keys change:
  // {.level = 111} also demands that everything else stayed put.
  int adjust = 0;
  int level = 110;
  int printer = 0, page = 0, alarm = 0;
  std::string next = " ";
  int help = 0;
  int display = -1;
  int time_left = 60;
};

TEST_F(SysopKeysTest, KeyTableForAPcboardAndADoorSysDropFile) {
  struct Case {
    const char* name;
    int kind;
    std::vector<std::string> keys;
    KeyState expect;
  } cases[] = {
      {"Up twice gives ten minutes", kDropDoorSys, {kUp, kUp}, {.adjust = -10, .time_left = 70}},
      {"Down takes five", kDropPcboardSys, {kDown}, {.adjust = 5, .time_left = 55}},
      {"Up twice, Down once", kDropPcboardSys, {kUp, kUp, kDown}, {.adjust = -5, .time_left = 65}},
      {"Right raises the level", kDropDoorSys, {kRight}, {.level = 111}},
      {"Left lowers it", kDropPcboardSys, {kLeft, kLeft}, {.level = 108}},
      {"Home shows the help", kDropDoorSys, {kHome}, {.help = 1}},
      {"Home twice, the status again", kDropDoorSys, {kHome, kHome}, {.help = 0}},
      {"F3 printer on, help shown", kDropDoorSys, {kF3}, {.printer = -1, .help = 1}},
      {"F3 twice printer off", kDropPcboardSys, {kF3, kF3}, {.printer = 0, .help = 1}},
      {"F4 page bell", kDropDoorSys, {kF4}, {.page = -1, .help = 1}},
      {"F7 caller alarm", kDropPcboardSys, {kF7}, {.alarm = -1, .help = 1}},
      {"F9 local display off", kDropDoorSys, {kF9}, {.display = 0}},
      {"F9 twice, on again", kDropDoorSys, {kF9, kF9}, {.display = -1}},
      {"Alt-X with PCBoard", kDropPcboardSys, {kAltX}, {.next = "X"}},
      {"Alt-X twice with PCBoard", kDropPcboardSys, {kAltX, kAltX}, {.next = " "}},
      {"Alt-X then Alt-N with USERS.SYS", kDropUsersSys, {kAltX, kAltN}, {.next = "N"}},
      {"Alt-N twice with PCBoard", kDropPcboardSys, {kAltN, kAltN}, {.next = " "}},
      {"Alt-X with DOOR.SYS only redraws", kDropDoorSys, {kAltX}, {.next = " "}},
      {"Esc outside a chat", kDropDoorSys, {kEsc}, {}},
      {"F1 has no action", kDropPcboardSys, {kF1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.caller.DropFileKind = static_cast<int16_t>(c.kind);
    // One door serves all cases, and the toggles work on the value they find. Without this reset
    // the -1 that F3 leaves in PrinterOn would make the next F3 switch it off.
    door.caller.SysopTimeAdjust = 0;
    door.caller.SecurityLevel = 110;
    door.caller.PrinterOn = door.caller.PageBell = door.caller.CallerAlarm = 0;
    door.caller.SysopNextFlag = " ";
    door.caller.LocalDisplay = -1;
    door.st.HelpShown = 0;
    // The cursor is put back because the expected bytes below contain its position, "\e[5;1f".
    door.st.CurRow = 5;
    door.st.CurCol = 1;
    StatusLine(door);
    std::string text = PressDuringInput(c.keys);
    EXPECT_EQ(text, "");
    const KeyState& e = c.expect;
    EXPECT_EQ(door.caller.SysopTimeAdjust, e.adjust);
    EXPECT_EQ(door.caller.SecurityLevel, e.level);
    EXPECT_EQ(door.caller.PrinterOn, e.printer);
    EXPECT_EQ(door.caller.PageBell, e.page);
    EXPECT_EQ(door.caller.CallerAlarm, e.alarm);
    EXPECT_EQ(door.caller.SysopNextFlag, e.next);
    // HelpLine swaps help and status, so Home twice ends at 0. ToggleSwitch clears HelpShown
    // before it calls HelpLine, so F3 twice ends at 1.
    EXPECT_EQ(door.st.HelpShown, e.help);
    EXPECT_EQ(door.caller.LocalDisplay, e.display);
    // Minutes left are 60 less the adjustment: -10 gives 70, 5 gives 55. This counts on the clock
    // staying within 10:04; it starts at second 9 and the twenty cases take about a second each.
    EXPECT_EQ(door.caller.TimeLeft, e.time_left);
    // The status line shows the flag only for the PCBoard kinds, as the key left it.
    if (e.display != 0 && e.help == 0 && c.kind != kDropDoorSys) {
      // Index 73 is column 74 of the row.
      EXPECT_EQ(screen.RowText(24).substr(73, 1), e.next);
    }
    // Nothing of the sysop's keys reaches the caller: only the empty prompt and the input's
    // closing line end.
    EXPECT_EQ(Visible(TakeSent()), "\\e[5;1f\\e[1;36;40m\\e[0m\\r\\n");
  }
}

TEST_F(SysopKeysTest, KeysWorkBetweenTypedCharactersAndTheTextGoesOn) {
  keyboard.Press("a");
  keyboard.Press(kUp);
  // Outside a chat Esc must leave LastInput alone, so the "a" already typed survives it.
  keyboard.Press(kEsc);
  keyboard.Press("b");
  // Local and caller characters go into the same text, here "ab" from the keyboard and "c" from
  // the line.
  line.FeedAt(1000, "c\r");
  EXPECT_EQ(
      GetInput(door,
               {.max_length = 80, .echo_fg = kLightGreen, .prompt_fg = kLightCyan, .echo = 1}),
      "abc");
  EXPECT_EQ(door.caller.SysopTimeAdjust, -5);
}

TEST_F(SysopKeysTest, F8EndsTheVisitWithTheGoodbyeLines) {
  door.caller.DropFileKind = kDropGtUser;  // nothing to write back
  keyboard.Press(kF8);
  // F8 is already queued, so no further keys are passed. The Enter a second later is not reached,
  // since DoorEnd leaves GetInput first.
  std::optional<int> end = EndOf([&] { PressDuringInput({}); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, 0);
  std::string sent = TakeSent();
  EXPECT_NE(sent.find("Thank you for using "), std::string::npos) << Visible(sent);
  EXPECT_NE(sent.find("Please wait while "), std::string::npos) << Visible(sent);
  EXPECT_FALSE(line.IsOpen());
}

// What the keys changed goes back to the BBS in the drop file.
TEST_F(SysopKeysTest, KeysChangesAreWrittenBackInDoorSys) {
  door.caller.DropFileKind = kDropDoorSys;
  door.caller.DropFilePath = "DOOR.SYS";
  door.caller.ComPortText = "COM1:";
  keyboard.Press(kUp);
  keyboard.Press(kUp);
  keyboard.Press(kDown);
  keyboard.Press(kRight);
  keyboard.Press(kF3);
  keyboard.Press(kF7);
  keyboard.Press(kF9);
  // F8 comes last: it ends the visit, and the drop file is read only after that.
  keyboard.Press(kF8);
  ASSERT_EQ(EndOf([&] { PressDuringInput({}); }), std::optional<int>(0));
  std::string text = dir.Read("DOOR.SYS");
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  // An ASSERT, because the checks below index up to lines[18] and would read past the end of a
  // shorter file.
  ASSERT_GE(lines.size(), 19u) << Visible(text);
  EXPECT_EQ(lines[5], "N");     // local display
  EXPECT_EQ(lines[6], "Y");     // printer
  EXPECT_EQ(lines[7], "N");     // page bell
  EXPECT_EQ(lines[8], "Y");     // caller alarm
  EXPECT_EQ(lines[14], "111");  // security level
  // Two Up and one Down add up to -5, and 60 + 5 is 65.
  EXPECT_EQ(lines[18], "65");   // minutes left
}

// The caller's terminal sends the same sequences for its arrows and function keys as the
// sysop's does; from the line they are only text, never a sysop key.
TEST_F(SysopKeysTest, CallerSequencesAreNeverSysopKeys) {
  // With a PCBoard kind Alt-X and Alt-N would really change SysopNextFlag; with DOOR.SYS that
  // check would pass whatever happened.
  door.caller.DropFileKind = kDropPcboardSys;
  // clang-format off
  const std::string sequences[] = {
      "\x1b[A", "\x1bOA", "\x1b[B", "\x1b[C", "\x1b[D", "\x1b[H", "\x1b[1~", "\x1bOR",
      "\x1b[15~", "\x1b[19~", "\x1b[20~", "\x1b[21~", "\x1bx", "\x1bn", kEsc, std::string("\0H", 2),
      std::string("\0D", 2), std::string("\0?", 2),
  };
  // clang-format on
  std::string all;
  // The pairs that begin with a zero byte were built with an explicit length, as a plain literal
  // would end at the zero.
  for (const std::string& s : sequences) all += s;
  line.Feed(all);
  line.FeedAt(1000, "\r");
  GetInput(door, {.echo_fg = kLightGreen, .prompt_fg = kLightCyan});
  EXPECT_EQ(door.caller.SysopTimeAdjust, 0);
  EXPECT_EQ(door.caller.SecurityLevel, 110);
  EXPECT_EQ(door.caller.LocalDisplay, -1);
  EXPECT_EQ(door.caller.SysopNextFlag, " ");
  EXPECT_EQ(door.st.HelpShown, 0);
  EXPECT_EQ(door.st.ChatActive, 0);
  EXPECT_EQ(shell.runs, 0);
  // An F8 taken from the line would have closed it.
  EXPECT_TRUE(line.IsOpen());
  EXPECT_EQ(TakeSent().find("CHAT"), std::string::npos);
}

// Without a sysop terminal nobody is there to press a key: a key that reached the table anyway
// does nothing, and no shell is ever started.
TEST_F(SysopKeysTest, HeadlessDoorHasNoSysopKeys) {
  door.Headless = true;
  door.caller.DropFileKind = kDropPcboardSys;
  // F8 stands last, since it would end the visit before any key behind it was taken.
  PressDuringInput({kUp, kRight, kF3, kF5, kF9, kF10, kAltX, kF8});
  EXPECT_EQ(door.caller.SysopTimeAdjust, 0);
  EXPECT_EQ(door.caller.SecurityLevel, 110);
  EXPECT_EQ(door.caller.PrinterOn, 0);
  EXPECT_EQ(door.caller.LocalDisplay, -1);
  EXPECT_EQ(door.caller.SysopNextFlag, " ");
  EXPECT_EQ(shell.runs, 0);
  EXPECT_TRUE(line.IsOpen());
}

TEST_F(SysopKeysTest, TimeAdjustmentStaysWithinItsSixteenBits) {
  // -32766 - 5 is -32771, which the clamp holds at -32768; cut to 16 bits unclamped it would
  // become 32765, time taken instead of given.
  door.caller.SysopTimeAdjust = -32766;
  ApplySysopKey(door, kKeyUp);
  EXPECT_EQ(door.caller.SysopTimeAdjust, -32768);
  door.caller.SysopTimeAdjust = 32765;
  ApplySysopKey(door, kKeyDown);
  EXPECT_EQ(door.caller.SysopTimeAdjust, 32767);
}

}  // namespace
}  // namespace lintel
