#include "door/sysop_console.h"

#include <gtest/gtest.h>

#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/serial.h"
#include "door/status_line.h"
#include "door/testing/door_fixture.h"
#include "platform/testing/caller_text.h"

namespace lintel {
namespace {

const std::string kF5 = ExtendedKey(kScanF5);
const std::string kF9 = ExtendedKey(kScanF9);
const std::string kF10 = ExtendedKey(kScanF10);
constexpr int64_t kMinute = 60 * 1000;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class SysopConsoleTest : public DoorTest {
 protected:
  SysopConsoleTest() {
    RemoteAnsiCaller();
    door.caller.BbsName = "Test BBS";
    door.caller.DropFileKind = kDropGtUser;  // nothing is written back on an end
    door.caller.UserName = "JOHN DOE";
    door.caller.LogonMinute = 604;
    door.st.DoorStartMinute = 604;  // the fake clock starts at 10:04:09
    EnableCarrierEvent(door);
    StatusLine(door);
    Display(door, "A question on row two", {.fg = kYellow, .row = 2, .col = 5});
    Display(door, "Your answer: ", {.fg = kLightCyan, .row = 5, .col = 1});
  }

  // The caller's input after the question: what the caller typed when it returned.
  std::string Answer() {
    return GetInput(door,
                    {.max_length = 20, .echo_fg = kLightGreen, .prompt_fg = kLightCyan, .echo = 1});
  }

  // The caller's rows of the local screen.
  std::string CallerRows() const { return screen.Dump().substr(0, 23 * 81); }
};

TEST_F(SysopConsoleTest, LocalDisplayOffThenOn) {
  ToggleLocalDisplay(door);
  EXPECT_EQ(door.caller.LocalDisplay, 0);
  EXPECT_EQ(screen.Dump(), Screen().Dump());
  EXPECT_FALSE(screen.cursor_visible());
  // Nothing of the visit is shown locally now, not even the status lines; the caller still
  // gets everything.
  TakeSent();
  Display(door, "Next question", {.row = 3, .col = 1});
  StatusLine(door);
  EXPECT_EQ(screen.Dump(), Screen().Dump());
  EXPECT_NE(TakeSent().find("Next question"), std::string::npos);

  ToggleLocalDisplay(door);
  EXPECT_EQ(door.caller.LocalDisplay, -1);
  EXPECT_EQ(screen.RowText(24).substr(0, 10), "0 (19200) ");
  EXPECT_EQ(screen.RowText(25).substr(59, 9), "HOME=Help");
  EXPECT_EQ(screen.at(25, 1).attr, Attr(kBlack, kWhite));
  // The rows above stay blank until new output arrives.
  for (int row = 1; row <= 23; ++row) EXPECT_EQ(screen.RowText(row), std::string(80, ' '));
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_EQ(screen.window_bottom(), 23);
  Display(door, "Shown again", {.row = 4, .col = 1});
  EXPECT_EQ(screen.RowText(4).substr(0, 11), "Shown again");
}

// A chat of seven minutes in the middle of the caller's answer: both sides type, the sysop's
// second F10 is ignored and Up gives five minutes, Esc ends it; the caller's time is where it
// was but for those five minutes, the screen and the answer come back.
TEST_F(SysopConsoleTest, SevenMinuteChatCostsTheCallerNoTime) {
  const int time_left = door.caller.TimeLeft;
  line.Feed("ab");
  keyboard.PressAt(1000, kF10);
  line.FeedAt(2000, "hi sysop\r");
  keyboard.PressAt(3000, "y");
  keyboard.PressAt(3000, "o");
  keyboard.PressAt(3000, kF10);
  keyboard.PressAt(3000, ExtendedKey(kScanUp));  // the other keys work inside the chat
  keyboard.PressAt(3000, "\r");
  // Somebody types now and then, or the idle limit would end the visit.
  line.FeedAt(3 * kMinute, "still here\r");
  keyboard.PressAt(6 * kMinute, "ok");
  keyboard.PressAt(7 * kMinute + 1000, "\x1b");
  line.FeedAt(7 * kMinute + 5000, "\r");   // the pause after the chat
  line.FeedAt(7 * kMinute + 9000, "c\r");  // the answer goes on

  std::string before = CallerRows();
  EXPECT_EQ(Answer(), "abc");

  EXPECT_EQ(door.caller.SysopTimeAdjust, -5 - 7);
  EXPECT_EQ(door.caller.TimeLeft, time_left + 5);
  EXPECT_EQ(door.st.ChatActive, 0);
  std::string sent = TakeSent();
  EXPECT_EQ(Count(sent, "Sysop CHAT active at 10:04"), 1u) << Visible(sent);
  EXPECT_NE(CallerText(sent).find("hi sysop\r\nyo\r\nstill here\r\nok"), std::string::npos)
      << Visible(CallerText(sent));
  EXPECT_NE(sent.find("Sysop CHAT ended at 10:11"), std::string::npos);
  EXPECT_NE(sent.find("to Continue"), std::string::npos);
  // The screen as it was, with the answer "ab" in place and "c" after it.
  before.replace(4 * 81 + 13, 3, "abc");
  EXPECT_EQ(CallerRows(), before);
}

// A caller with three minutes left and a chat of seven: the chat costs no time, so the caller
// is not thrown out for lack of time in the middle of it, and afterwards has the three minutes.
TEST_F(SysopConsoleTest, ChatLongerThanTheCallersTimeLeftDoesNotEndTheVisit) {
  door.caller.MinutesAllowed = 3;
  StatusLine(door);
  keyboard.PressAt(1000, kF10);
  for (int minute = 1; minute <= 7; ++minute) line.FeedAt(minute * kMinute, "here\r");
  keyboard.PressAt(7 * kMinute + 1000, "\x1b");
  line.FeedAt(7 * kMinute + 5000, "\r");  // the pause after the chat
  line.FeedAt(7 * kMinute + 9000, "c\r");

  std::string answer;
  EXPECT_EQ(EndOf([&] { answer = Answer(); }), std::nullopt);
  EXPECT_EQ(answer, "c");
  EXPECT_EQ(door.caller.TimeLeft, 3);
  const std::string sent = TakeSent();
  EXPECT_EQ(sent.find("time has expired"), std::string::npos) << Visible(CallerText(sent));
  EXPECT_NE(sent.find("Sysop CHAT ended at 10:11"), std::string::npos);
}

// The caller hangs up seven minutes into a chat: the visit ends there, and the caller's time
// that goes back to the BBS is still the hour the caller had.
TEST_F(SysopConsoleTest, VisitEndingInAChatKeepsTheCallersTime) {
  keyboard.PressAt(1000, kF10);
  for (int minute = 1; minute <= 6; ++minute) line.FeedAt(minute * kMinute, "here\r");
  line.HangUpAt(7 * kMinute + 1000);
  EXPECT_EQ(EndOf([&] { Answer(); }), std::optional<int>(kExitOk));
  EXPECT_EQ(door.caller.TimeLeft, 60);
  EXPECT_EQ(screen.RowText(25).substr(69, 5), "  60 ");
}

TEST_F(SysopConsoleTest, ChatLinesStartAtRowThreeAndEnterStartsTheNext) {
  keyboard.Press(kF10);
  line.FeedAt(1000, "one\r");
  keyboard.PressAt(2000, "t");
  keyboard.PressAt(2000, "\r");
  keyboard.PressAt(3000, "\x1b");
  line.FeedAt(4000, "\r");  // the pause
  line.FeedAt(5000, "\r");
  Answer();
  std::string sent = TakeSent();
  EXPECT_NE(sent.find("\x1b[3;1f\x1b[1;32;40mo"), std::string::npos) << Visible(sent);
  EXPECT_NE(sent.find("\x1b[4;1f\x1b[1;32;40mt"), std::string::npos) << Visible(sent);
}

// Chat lines (inputs with the chat's arguments) that fill all 80 columns: Enter moves on one
// row, and on the last row the local screen scrolls once, as the caller's does.
TEST_F(SysopConsoleTest, ChatLinesThatEndAtColumnEightyAdvanceOnce) {
  const std::string full(80, 'x');
  struct Case {
    int row;
    int full_row_after;  // where the full line stands once the next line is typed
  } cases[] = {{3, 3}, {22, 21}, {23, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ClearScreen(door, kBlack);
    door.st.CurRow = static_cast<int16_t>(c.row);
    door.st.CurCol = 1;
    line.Feed(full + "\r" + "next\r");
    for (int i = 0; i < 2; ++i) {
      GetInput(door,
               {.echo_fg = kLightGreen, .auto_return = 1, .prompt_fg = kLightCyan, .echo = 1});
    }
    EXPECT_EQ(screen.RowText(c.full_row_after), full) << screen.Dump();
    EXPECT_EQ(screen.RowText(c.full_row_after + 1).substr(0, 5), "next ") << screen.Dump();
    EXPECT_EQ(screen.RowText(24).substr(0, 10), "0 (19200) ");  // the status rows stay
  }
}

// Taken from a Pause: the chat's first line still ends in a new line, and the Pause's own
// Enter still does not.
TEST_F(SysopConsoleTest, ChatFromAPauseKeepsThePausesLineEndItsOwn) {
  keyboard.Press(kF10);
  line.FeedAt(1000, "one\r");
  keyboard.PressAt(2000, "\x1b");
  line.FeedAt(3000, "\r");  // the chat's pause
  line.FeedAt(4000, "\r");  // the pause the chat came from
  Pause(door);
  std::string sent = TakeSent();
  EXPECT_NE(sent.find("e\x1b[0m\r\n\x1b[4;1f"), std::string::npos) << Visible(sent);
  EXPECT_EQ(door.st.PauseShown, 0);
  // After the restored screen only the cursor's placing and the prompt's erasing follow.
  const std::string tail = sent.substr(sent.rfind("\x1b[2J"));
  EXPECT_EQ(tail.find("\r\n"), std::string::npos) << Visible(tail);
}

TEST_F(SysopConsoleTest, ChatWithTheLocalDisplayOffShowsItAndSwitchesItOffAgain) {
  keyboard.Press(kF9);
  keyboard.PressAt(1000, kF10);
  keyboard.PressAt(2000, "x");
  keyboard.PressAt(3000, "\x1b");
  line.FeedAt(4000, "\r");
  line.FeedAt(5000, "\r");
  Answer();
  EXPECT_EQ(door.caller.LocalDisplay, 0);
  EXPECT_EQ(screen.Dump(), Screen().Dump());
  EXPECT_NE(TakeSent().find("Sysop CHAT ended"), std::string::npos);
}

TEST_F(SysopConsoleTest, ShellTellsTheCallerAndPutsEverythingBack) {
  line.Feed("ab");
  keyboard.PressAt(1000, kF5);
  shell.lasts_ms = 3 * kMinute;
  std::string sent_before_shell;
  bool whole_screen_cleared = false;
  shell.during = [&] {
    sent_before_shell = line.sent;  // already out: the caller reads it while the sysop is away
    whole_screen_cleared = screen.Dump() == Screen().Dump() && screen.window_bottom() == 25;
  };
  line.FeedAt(3 * kMinute + 5000, "\r");  // the pause after the shell
  line.FeedAt(3 * kMinute + 9000, "c\r");
  std::string before = CallerRows();

  EXPECT_EQ(Answer(), "abc");
  EXPECT_EQ(shell.runs, 1);
  EXPECT_NE(sent_before_shell.find("Sysop has exited to DOS ..."), std::string::npos)
      << Visible(sent_before_shell);
  EXPECT_TRUE(whole_screen_cleared);
  std::string sent = TakeSent();
  EXPECT_NE(sent.find("I'm back. Thanks for waiting!"), std::string::npos);
  // The shell's minutes count against the caller's time.
  EXPECT_EQ(door.caller.TimeLeft, 60 - 3);
  EXPECT_EQ(door.caller.SysopTimeAdjust, 0);
  before.replace(4 * 81 + 13, 3, "abc");
  EXPECT_EQ(CallerRows(), before);
}

TEST_F(SysopConsoleTest, HangUpDuringTheShellEndsTheVisitWithoutComingBack) {
  keyboard.Press(kF5);
  shell.end = ShellEnd::kCut;
  std::optional<int> end = EndOf([&] { Answer(); });
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(*end, 0);
  std::string sent = line.sent;
  EXPECT_EQ(sent.find("I'm back"), std::string::npos);
  EXPECT_FALSE(line.IsOpen());
  EXPECT_NE(screen.Dump().find("Carrier lost ..."), std::string::npos);
}

TEST_F(SysopConsoleTest, ShellThatCannotStartIsAFault) {
  keyboard.Press(kF5);
  shell.start_fault = kFaultOutOfMemory;
  int number = 0;
  try {
    Answer();
  } catch (const Fault& fault) {
    number = fault.number();
  }
  EXPECT_EQ(number, kFaultOutOfMemory);
}

class RestoreScreenTest : public SysopConsoleTest {
 protected:
  // Every row full: letters in three colours, a blinking cell, a red-backed last cell.
  static SavedScreen Saved() {
    SavedScreen saved{};
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        uint8_t attr = col <= 10   ? Attr(kYellow, kBlue)
                       : col == 11 ? Attr(kLightRed, kBlack, true)
                                   : Attr(kWhite, kBlack);
        if (col == 80) attr = Attr(kBrightWhite, kRed);
        auto ch = static_cast<uint8_t>(row == 25 ? 'Z' : 'A' + (row + col) % 26);
        saved[static_cast<size_t>((row - 1) * 80 + col - 1)] =
            static_cast<uint16_t>(ch | attr << 8);
      }
    }
    return saved;
  }
};

TEST_F(RestoreScreenTest, EveryRowComesBackInPlaceWithItsColours) {
  const SavedScreen saved = Saved();
  const std::string status24 = screen.RowText(24);
  TakeSent();
  RestoreScreen(door, saved);

  for (int row = 1; row <= 23; ++row) {
    for (int col = 1; col <= 80; ++col) {
      uint16_t cell = saved[static_cast<size_t>((row - 1) * 80 + col - 1)];
      ASSERT_EQ(screen.at(row, col).ch, cell & 0xFF) << row << "," << col;
      ASSERT_EQ(screen.at(row, col).attr, cell >> 8) << row << "," << col;
    }
  }
  EXPECT_EQ(screen.RowText(24), status24);
  EXPECT_EQ(screen.window_bottom(), 23);

  std::string sent = TakeSent();
  const std::string clear = AnsiColor(door, kBrightWhite, kBlack) + "\x1b[2J";
  ASSERT_EQ(sent.substr(0, clear.size()), clear);
  sent.erase(0, clear.size());
  // No line ends: each full row's wrap is its new line.
  EXPECT_EQ(sent.find("\r\n"), std::string::npos);
  // Row 1: a run of ten, the blinking cell alone, the run up to 79, the last cell alone.
  const std::string row1 = "\x1b[1;1f" + AnsiColor(door, kYellow, kBlue) + "CDEFGHIJKL\x1b[0m" +
                           "\x1b[1;11f" +
                           BlinkSequence(AnsiColor(door, kLightRed, kBlack), kLightRed) +
                           "M\x1b[0m" + "\x1b[1;12f" + AnsiColor(door, kWhite, kBlack);
  EXPECT_EQ(Visible(sent.substr(0, row1.size())), Visible(row1));
  // Row 2 begins in another colour than row 1 ended: its first cell goes alone.
  const std::string yellow = AnsiColor(door, kYellow, kBlue);
  EXPECT_NE(sent.find("\x1b[2;1f" + yellow + "D\x1b[0m\x1b[2;2f" + yellow + "EFGHIJKLM\x1b[0m"),
            std::string::npos);
}

TEST_F(RestoreScreenTest, CallerWithoutAnsiGetsTheRowsWithoutLineEnds) {
  door.caller.AnsiMode = 0;
  door.caller.ColorMode = 0;
  TakeSent();
  RestoreScreen(door, Saved());
  std::string sent = TakeSent();
  ASSERT_EQ(sent.substr(0, 1), "\f");
  EXPECT_EQ(sent.size(), 1u + 23 * 80);
  EXPECT_EQ(sent.substr(1, 80), screen.RowText(1));
}

}  // namespace
}  // namespace lintel
