#include "door/input.h"

#include <gtest/gtest.h>

#include <time.h>

#include <optional>
#include <string>
#include <vector>

#include "door/display.h"
#include "door/serial.h"
#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

const std::string kEsc = "\x1b";

class GetInputTest : public DoorTest {
 protected:
  GetInputTest() {
    RemoteAnsiCaller();
    door.caller.AnsiMode = 0;  // plain echo: the bytes sent are the keys themselves
    door.caller.BbsName = "Test BBS";
    door.caller.DropFileKind = kDropGtUser;  // nothing is written back on an end
    door.caller.LogonMinute = 604;
    door.st.DoorStartMinute = 604;  // the fake clock starts at 10:04:09
    door.st.CurRow = 5;
    door.st.CurCol = 1;
    EnableCarrierEvent(door);
  }

  // GetInput with the chat's arguments but a max length, auto-return and time-out.
  std::string Input(int max_length = 0, int32_t timeout = 0, int auto_return = 1, int echo = 1) {
    return GetInput(door, {.max_length = max_length,
                           .timeout = timeout,
                           .echo_fg = kLightGreen,
                           .auto_return = auto_return,
                           .prompt_fg = kLightCyan,
                           .echo = echo});
  }
};

TEST_F(GetInputTest, KeyCodeOfOrdinaryAndExtendedKeys) {
  struct Case {
    std::string key;
    int code;
  } cases[] = {{"A", 65},
               {ExtendedKey(kScanUp), 0x4800},
               {ExtendedKey(kScanF10), 0x4400},
               {"", 0},
               {"\x1b", 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Visible(c.key));
    EXPECT_EQ(KeyCode(c.key), c.code);
  }
}

TEST_F(GetInputTest, SecondsBetweenCountsOverMidnightAndNeverGoesNegative) {
  // clang-format off
  struct Case {
    int32_t earlier, later, span;
  } cases[] = {
      {100, 150, 50},
      {86390, 5, 15},      // 23:59:50 to 00:00:05
      {86399, 0, 1},
      {5000, 4000, 0},     // the clock was put back: no time passed
      {0, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.earlier) + " -> " + std::to_string(c.later));
    EXPECT_EQ(SecondsBetween(c.earlier, c.later), c.span);
  }
}

TEST_F(GetInputTest, SecondsNowIsTheTimeOfDay) {
  EXPECT_EQ(SecondsNow(door), 10 * 3600 + 4 * 60 + 9);
}

TEST_F(GetInputTest, EchoesTypedKeysAndEndsOnEnterWithANewLine) {
  line.Feed("Hi there\r");
  EXPECT_EQ(Input(), "Hi there");
  EXPECT_EQ(TakeSent(), "Hi there\r\n");
  EXPECT_EQ(door.st.LastInput, "Hi there");
  EXPECT_EQ(door.st.CurRow, 6);
  EXPECT_EQ(door.st.CurCol, 1);
}

TEST_F(GetInputTest, AnsiEchoIsPositionedInTheEchoColour) {
  door.caller.AnsiMode = -1;
  line.Feed("a\r");
  Input();
  EXPECT_EQ(Visible(TakeSent()), Visible("\x1b[5;1f\x1b[1;36;40m\x1b[0m"   // the empty prompt
                                         "\x1b[5;1f\x1b[1;32;40ma\x1b[0m"  // the echo
                                         "\r\n"));
}

// The caller's DEL, which most terminals send for Backspace, is a Backspace too.
TEST_F(GetInputTest, BackspaceSendsBackspaceBlankBackspaceAndRemovesTheLastCharacter) {
  for (const char* bs : {"\b", "\x7f"}) {
    SCOPED_TRACE(Visible(bs));
    // The second pair of backspaces meets an empty text.
    line.Feed(std::string("ab") + bs + bs + "c" + bs + bs + "\r");
    EXPECT_EQ(Input(), "");
    EXPECT_EQ(TakeSent(), "ab\b \b\b \bc\b \b\r\n");
  }
}

// With the local display off, the tracked cursor still moves back with each backspace, so that
// the caller's later positioned output lands where the caller's cursor is.
TEST_F(GetInputTest, BackspaceMovesTheTrackedCursorWithTheLocalDisplayOnOrOff) {
  struct Case {
    int16_t local_display;
    int16_t start_row, start_col;
    int16_t row_after, col_after;  // after typing two characters and erasing three
  } cases[] = {
      {-1, 5, 10, 5, 10},
      {0, 5, 10, 5, 10},
      {0, 6, 1, 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.local_display) + " from column " + std::to_string(c.start_col));
    door.caller.LocalDisplay = c.local_display;
    door.st.CurRow = c.start_row;
    door.st.CurCol = c.start_col;
    screen.SetCursor(c.start_row, c.start_col);
    line.Feed("ab\b\b\b\r");  // the third backspace meets an empty text
    door.st.PauseShown = 1;   // no closing new line
    Input();
    EXPECT_EQ(door.st.CurRow, c.row_after);
    EXPECT_EQ(door.st.CurCol, c.col_after);
  }
}

TEST_F(GetInputTest, CallerControlAndHighBytesAreIgnored) {
  line.Feed(std::string("a\x01\x1b~\xb0") + "b\r");
  EXPECT_EQ(Input(), "a~b");
}

// The sequences that the caller's terminals send for their cursor, function and editing keys,
// and a terminal's late answers, type nothing and echo nothing; the key after each is read as
// a key again. A lone ESC drops only itself.
TEST_F(GetInputTest, CallersKeySequencesNeverEnterTheText) {
  struct Case {
    const char* terminal;
    const char* sequence;
  } cases[] = {
      {"xterm Up", "\x1b[A"},
      {"xterm Down", "\x1b[B"},
      {"xterm Right", "\x1b[C"},
      {"xterm Left", "\x1b[D"},
      {"xterm Home", "\x1b[H"},
      {"xterm End", "\x1b[F"},
      {"xterm Shift-Tab", "\x1b[Z"},
      {"xterm application Up", "\x1bOA"},
      {"xterm application Home", "\x1bOH"},
      {"xterm F1", "\x1bOP"},
      {"xterm F4", "\x1bOS"},
      {"xterm F5", "\x1b[15~"},
      {"xterm F12", "\x1b[24~"},
      {"xterm Ctrl-Up", "\x1b[1;5A"},
      {"xterm Ctrl-Right", "\x1b[1;5C"},
      {"xterm Shift-F1", "\x1b[1;2P"},
      {"xterm Ctrl-F5", "\x1b[15;5~"},
      {"xterm Ctrl-Alt-Shift-F12", "\x1b[24;8~"},
      {"modifier in an SS3 key", "\x1bO5P"},
      {"modifiers in an SS3 key", "\x1bO1;5P"},
      {"start of a paste", "\x1b[200~"},
      {"vt220 Find", "\x1b[1~"},
      {"vt220 Insert", "\x1b[2~"},
      {"vt220 Remove", "\x1b[3~"},
      {"vt220 Next", "\x1b[6~"},
      {"vt220 F6", "\x1b[17~"},
      {"vt220 F20", "\x1b[34~"},
      {"Linux console F1", "\x1b[[A"},
      {"Linux console F2", "\x1b[[B"},
      {"Linux console F3", "\x1b[[C"},
      {"Linux console F4", "\x1b[[D"},
      {"Linux console F5", "\x1b[[E"},
      {"Linux console End", "\x1b[4~"},
      {"rxvt Home", "\x1b[7~"},
      {"rxvt End", "\x1b[8~"},
      {"rxvt F1", "\x1b[11~"},
      {"rxvt Ctrl-Insert", "\x1b[2^"},
      {"rxvt Ctrl-F1", "\x1b[11^"},
      {"rxvt Shift-Insert", "\x1b[2$"},
      {"rxvt Shift-F11", "\x1b[23$"},
      {"rxvt Ctrl-Shift-Insert", "\x1b[2@"},
      {"rxvt Shift-Up", "\x1b[a"},
      {"rxvt Ctrl-Up", "\x1bOa"},
      {"rxvt Ctrl-Left", "\x1bOd"},
      {"SyncTERM Insert", "\x1b[@"},
      {"SyncTERM End", "\x1b[K"},
      {"SyncTERM Page Up", "\x1b[V"},
      {"SyncTERM Page Down", "\x1b[U"},
      {"SyncTERM F5", "\x1bOt"},
      {"cursor position report", "\x1b[24;80R"},
      {"extended cursor position report", "\x1b[?24;80R"},
      {"ESC before a key", "\x1b\x1b[B"},
      {"lone ESC", "\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    door.st.CurRow = 5;
    line.Feed(std::string("x") + c.sequence + "y\r");
    EXPECT_EQ(Input(), "xy");
    EXPECT_EQ(TakeSent(), "xy\r\n");
  }
  line.Feed("\x1bq\r");
  EXPECT_EQ(Input(), "q");
}

// A partial sequence is given up once the line has been silent for a moment, so that a lone
// ESC never swallows the keys typed after it; a sequence that comes in pieces in quicker
// succession (a slow line) is still one key.
TEST_F(GetInputTest, PartialSequenceIsGivenUpAfterASilence) {
  struct Case {
    const char* name;
    std::string first;
    int64_t rest_after_ms;
    std::string result;
  } cases[] = {
      {"ESC, then the rest at once", "\x1b", 400, "y"},
      {"ESC, then keys a while later", "\x1b", 1500, "[Ay"},
      {"a cut-off sequence, then keys", "\x1b[1;", 3000, "5Ay"},
      {"a sequence in pieces", "\x1b[1;", 900, "y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    waiter.waits = 0;
    const int64_t start = clock.MonotonicMillis();
    line.Feed(c.first);
    const std::string rest = c.first == "\x1b" ? "[Ay\r" : "5Ay\r";
    line.FeedAt(start + c.rest_after_ms, rest);
    EXPECT_EQ(Input(), c.result);
    EXPECT_LE(waiter.waits, 3);
  }
}

// Enter is CR, or a LF without a CR before it (a raw client); CR LF and CR NUL are one Enter,
// also when the LF comes in the next input.
TEST_F(GetInputTest, LineEndsOfEveryKindAreOneEnter) {
  struct Case {
    std::string keys;
    std::vector<std::string> inputs;
  } cases[] = {
      {"ab\nz\r", {"ab", "z"}},
      {"ab\r\nz\r", {"ab", "z"}},
      {std::string("ab\r\0z\r", 6), {"ab", "z"}},
      {"ab\n\nz\n", {"ab", "", "z"}},
      {"ab\r\rz\r", {"ab", "", "z"}},
      {"ab\n\r\nz\r", {"ab", "", "z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Visible(c.keys));
    line.Feed(c.keys);
    std::vector<std::string> inputs;
    for (size_t i = 0; i < c.inputs.size(); ++i) inputs.push_back(Input());
    EXPECT_EQ(inputs, c.inputs);
    EXPECT_FALSE(line.DataWaiting());
  }
}

// Only keys restart the inactivity count: a caller whose terminal sends nothing but key
// sequences and answers is timed out as one who sends nothing.
TEST_F(GetInputTest, SequencesDoNotRestartTheInactivityCount) {
  line.FeedAt(100000, "\x1b[A\x1b[[B");
  line.FeedAt(200000, "\x1b[24;80R\x1bOP");
  EXPECT_EQ(EndOf([&] { Input(); }), kExitOk);
  // 240 seconds from the start of the input, then the message's three-second delay.
  EXPECT_GE(clock.MonotonicMillis(), 241000);
  EXPECT_LT(clock.MonotonicMillis(), 245000);
  EXPECT_NE(TakeSent().find("Keyboard timeout after"), std::string::npos);
}

// An arrow key at a one-key prompt (the game's choice) is no answer: the next key is. The bytes
// came in one piece, so they wait in the line's buffer, where no wait of the door would see
// them: a pass that dropped a byte reads on at once.
TEST_F(GetInputTest, ArrowKeyIsNoAnswerAtAOneKeyPrompt) {
  line.Feed("\x1b[B\x1bOCa");
  EXPECT_EQ(Input(1), "a");
  EXPECT_EQ(waiter.waits, 0);
  line.Feed(std::string("\0b", 2));  // the zero byte of a telnet Enter, typed ahead
  EXPECT_EQ(Input(1), "b");
  EXPECT_EQ(waiter.waits, 0);
}

TEST_F(GetInputTest, WordWrapMovesThePartialWordAndEnterJoinsTheLines) {
  const std::string text = std::string(70, 'x') + " abcdefghij";  // 81 characters
  line.Feed(text + "\r");
  EXPECT_EQ(Input(), text);
  // The 79th character brings the echo to column 80: "abcdefgh" moves to the next line.
  EXPECT_EQ(Visible(TakeSent()), Visible(text.substr(0, 79) + std::string(8, ' ') + "\r\n" +
                                         "abcdefgh" + "ij" + "\r\n"));
  EXPECT_EQ(screen.RowText(5), std::string(70, 'x') + std::string(10, ' '));
  EXPECT_EQ(screen.RowText(6).substr(0, 10), "abcdefghij");
}

TEST_F(GetInputTest, TextWithoutABlankIsNotWrapped) {
  const std::string text(85, 'y');
  line.Feed(text + "\r");
  EXPECT_EQ(Input(), text);
  EXPECT_EQ(TakeSent(), text + "\r\n");
  EXPECT_EQ(door.st.CurRow, 6);
}

TEST_F(GetInputTest, BackspaceAtTheStartOfAWrappedLineBringsThePreviousLineBack) {
  for (int16_t local_display : {kTrue, kFalse}) {
    SCOPED_TRACE(local_display);
    door.caller.LocalDisplay = local_display;
    door.st.CurRow = 5;
    door.st.CurCol = 1;
    const std::string first = std::string(70, 'x') + " ";
    line.Feed(first + "abcdefgh" + std::string(8, '\b') + "Z\r");
    EXPECT_EQ(Input(), first + "Z");
    const std::string sent = TakeSent();
    // After the eighth backspace the cursor stands after the blank of row 5 again.
    EXPECT_EQ(Visible(sent.substr(sent.size() - 3)), Visible("Z\r\n"));
    EXPECT_EQ(door.st.CurRow, 6);
    if (local_display) {
      EXPECT_EQ(screen.at(5, 72).ch, 'Z');
    }
  }
}

TEST_F(GetInputTest, LineBroughtBackPutsTheCursorAfterItsEnd) {
  // The input starts at column 11, after a prompt: the first wrapped line ends at its length
  // plus that column, any later one at its length plus 1.
  const std::string first = std::string(60, 'x') + " ";                 // wraps on "abcdefgh"
  const std::string second = "abcdefgh " + std::string(62, 'y') + " ";  // wraps on "mnopqrs"
  struct Case {
    std::string keys;
    std::string result;
    int row, col;
  } cases[] = {
      {first + "abcdefgh" + std::string(8, '\b') + "Q\r", first + "Q", 5, 72},
      {first + second + "mnopqrst" + std::string(8, '\b') + "Z\r", first + second + "Z", 6, 73},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result.back());
    screen.ClearRows(1, 23, kAttrNormal);
    door.st.CurRow = 5;
    door.st.CurCol = 11;
    line.Feed(c.keys);
    EXPECT_EQ(Input(), c.result);
    EXPECT_EQ(screen.at(c.row, c.col).ch, c.result.back());
  }
}

TEST_F(GetInputTest, MaxLengthBeepsOrReturnsByAutoReturn) {
  struct Case {
    int auto_return;
    std::string sent;
  } cases[] = {
      {0, "abc\a\r\n"},  // the fourth key beeps and is dropped; Enter ends
      {1, "abc\r\n"},    // the third key ends the call
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.auto_return);
    line.PurgeInput();
    line.Feed("abcd\r");
    EXPECT_EQ(Input(3, 0, c.auto_return), "abc");
    EXPECT_EQ(Visible(TakeSent()), Visible(c.sent));
  }
}

TEST_F(GetInputTest, TimeOutReturnsMinusOneAfterItsSecondsEvenWhileTyping) {
  for (int32_t timeout : {30, -30}) {
    SCOPED_TRACE(timeout);
    const int64_t start = clock.MonotonicMillis();
    line.FeedAt(start + 5000, "a");
    line.FeedAt(start + 20000, "b");
    EXPECT_EQ(Input(0, timeout), "-1");
    // The waits end just past each whole second.
    EXPECT_GE(clock.MonotonicMillis() - start, 31000);
    EXPECT_LT(clock.MonotonicMillis() - start, 31100);
    EXPECT_EQ(TakeSent(), "ab");  // no new line after a time-out
  }
}

TEST_F(GetInputTest, TimeOutOverMidnight) {
  clock.Set(LocalTime{1995, 12, 23, 23, 59, 50});
  door.caller.LogonMinute = 1439;
  door.st.DoorStartMinute = 1439;
  line.HangUpAt(60000);  // ends the visit should the time-out never come
  EXPECT_EQ(Input(0, 30), "-1");
  EXPECT_GE(clock.MonotonicMillis(), 31000);
  EXPECT_LT(clock.MonotonicMillis(), 31100);
}

TEST_F(GetInputTest, StarIsDroppedOnlyInFossilMode) {
  struct Case {
    int16_t fossil;
    std::string result;
  } cases[] = {{1, "ab"}, {0, "a*b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fossil);
    door.st.FossilMode = c.fossil;
    waiter.waits = 0;
    line.Feed("a*b\r");
    EXPECT_EQ(Input(), c.result);
    EXPECT_EQ(waiter.waits, 0) << "the bytes behind a dropped star are read at once";
  }
}

TEST_F(GetInputTest, LocalLetterIsEchoedLikeACallersKey) {
  line.Feed("k\r");
  Input();
  const std::string from_caller = TakeSent();
  keyboard.Type("k\r");
  EXPECT_EQ(Input(), "k");
  EXPECT_EQ(TakeSent(), from_caller);
}

TEST_F(GetInputTest, ExtendedKeysNeverEnterTheTextAndTheSysopsCharacterWins) {
  // Pass 1: F1 and the caller's "c" together: F1 is no character, "c" is kept.
  keyboard.Press(ExtendedKey(kScanF1));
  line.Feed("c");
  // Pass 2: the sysop's "k" and the caller's "d" together: only "k" is kept.
  keyboard.PressAt(1000, "k");
  line.FeedAt(1000, "d");
  keyboard.PressAt(2000, ExtendedKey(kScanF1));
  keyboard.PressAt(3000, "\r");
  EXPECT_EQ(Input(), "ck");
}

TEST_F(GetInputTest, EscEndsOnlyAChat) {
  keyboard.Press(kEsc);
  line.FeedAt(2000, "x\r");
  EXPECT_EQ(Input(), "x");  // outside a chat Esc does nothing

  door.st.ChatActive = 1;
  line.FeedAt(clock.MonotonicMillis(), "ab");
  keyboard.PressAt(clock.MonotonicMillis() + 1000, kEsc);
  TakeSent();
  EXPECT_EQ(Input(), kEsc);
  EXPECT_EQ(TakeSent(), "ab");  // returned at once: no new line
}

TEST_F(GetInputTest, AKeyRestartsTheInactivityCount) {
  // 200 seconds of silence, a key, 200 more: past 240 in all, but never 240 at once.
  keyboard.PressAt(200000, ExtendedKey(kScanF1));
  line.FeedAt(400000, "\r");
  EXPECT_EQ(EndOf([&] { Input(); }), std::nullopt);
}

TEST_F(GetInputTest, StatusLinesAreRefreshedOnTheHalfMinute) {
  struct Case {
    int64_t enter_at;
    int16_t time_left;
  } cases[] = {
      {20000, 50},  // Enter at 10:04:29: no refresh yet
      {21000, 60},  // Enter at 10:04:30: StatusLine ran and computed TimeLeft
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.enter_at);
    door.caller.TimeLeft = 50;
    line.FeedAt(clock.MonotonicMillis() + c.enter_at, "\r");
    Input();
    EXPECT_EQ(door.caller.TimeLeft, c.time_left);
    clock.Set(LocalTime{1995, 12, 23, 10, 4, 9});
  }
}

TEST_F(GetInputTest, AnIdleWaitDoesNotSpin) {
  line.FeedAt(10000, "\r");
  Input();
  EXPECT_LE(waiter.waits, 11);
  EXPECT_EQ(clock.MonotonicMillis(), 10000);
}

// Idle for over two minutes: the status refreshes on the half minutes and the line's refreshes
// in both windows come exactly when they came with a pass every second, and nothing else wakes
// the door.
TEST_F(GetInputTest, AnIdleInputWakesOnlyWhenSomethingIsDue) {
  door.st.DoorStartMinute = 600;  // ten minutes gone: each status refresh moves TimeLeft
  door.caller.MinutesAllowed = 70;
  const size_t opens = line.open_times.size();
  line.FeedAt(130000, "\r");
  Input();
  std::vector<int64_t> reopened(line.open_times.begin() + static_cast<long>(opens),
                                line.open_times.end());
  for (int64_t& t : reopened) t = t / 1000;  // whole seconds
  EXPECT_EQ(reopened, (std::vector<int64_t>{51, 53, 55, 111, 113, 115}));
  EXPECT_EQ(door.caller.TimeLeft, 64);  // computed at 10:06:00, the last refresh
  EXPECT_LE(waiter.waits, 20);          // a pass every second made 130
  EXPECT_EQ(clock.MonotonicMillis(), 130000);
}

TEST_F(GetInputTest, CarrierLostWhileWaitingEndsTheVisitWithoutGoodbye) {
  door.caller.DropFileKind = kDropDoorSys;
  door.caller.DropFilePath = "DOOR.SYS";
  line.HangUpAt(5000);
  EXPECT_EQ(EndOf([&] { Input(); }), kExitOk);
  EXPECT_EQ(clock.MonotonicMillis(), 5000);
  EXPECT_EQ(TakeSent().find("Thank you"), std::string::npos);
  EXPECT_TRUE(dir.Exists("DOOR.SYS"));  // the drop file went back to the BBS
  EXPECT_EQ(screen.RowText(10).substr(19, 33), "Carrier lost ... Loading Test BBS");
  EXPECT_EQ(screen.at(10, 20).attr, Attr(12, 0));
  EXPECT_EQ(screen.at(10, 37).attr, Attr(11, 0));
}

TEST_F(GetInputTest, LocalVisitReadsNoLine) {
  door.caller.LocalMode = 1;
  line.Feed("abc");
  keyboard.Type("z\r");
  EXPECT_EQ(Input(), "z");
  EXPECT_EQ(TakeSent(), "");
  EXPECT_TRUE(line.DataWaiting());
}

// The time of day and the waits on the system's own clock: a time-out of one second ends just
// past the second after the next whole one, not a pass later.
TEST(GetInputOnTheRealClockTest, TimeOutEndsJustPastItsSecond) {
  PosixClock clock;
  FakeLine line{clock};
  FakeKeyboard keyboard{clock};
  FakeSystem system;
  PosixWaiter waiter{line, keyboard};
  TempDir dir;
  PosixFiles files{dir.path()};
  Screen screen;
  NullPresenter presenter;
  Platform platform{clock, files, system, line, keyboard, screen, presenter, waiter};
  Door door{platform};
  door.id.IdleLimit = 240;
  door.caller.LocalMode = 1;
  door.caller.LocalDisplay = 0;
  door.caller.MinutesAllowed = 60;
  door.caller.TimeLeft = 60;
  const LocalTime now = clock.Now();
  door.st.DoorStartMinute = static_cast<int16_t>(now.hour * 60 + now.minute);

  auto read = [](clockid_t id) {
    struct timespec ts;
    clock_gettime(id, &ts);
    return ts;
  };
  // Far enough from a second's end that GetInput starts in the same second.
  struct timespec wall = read(CLOCK_REALTIME);
  while (wall.tv_nsec > 950'000'000) wall = read(CLOCK_REALTIME);
  const struct timespec start = read(CLOCK_MONOTONIC);
  EXPECT_EQ(GetInput(door, {.timeout = 1}), "-1");
  const struct timespec end = read(CLOCK_MONOTONIC);

  const int64_t elapsed_ms =
      (end.tv_sec - start.tv_sec) * 1000 + (end.tv_nsec - start.tv_nsec) / 1'000'000;
  // More than one second gone once SecondsNow has moved on by two.
  const int64_t due_ms = 2000 - wall.tv_nsec / 1'000'000;
  EXPECT_GE(elapsed_ms, due_ms - 5);
  EXPECT_LE(elapsed_ms, due_ms + 300);  // a pass late would be a whole second
}

class PauseTest : public GetInputTest {};

TEST_F(PauseTest, AnsiPromptOnRow23AndBothCursorsBack) {
  door.caller.AnsiMode = -1;
  line.FeedAt(3000, "\r");
  Pause(door);
  const std::string clear_row =
      "\x1b[23;1f\x1b[0;30;40m\x1b[0m\x1b[1;37;40m\x1b[0K"
      "\x1b[23;1f\x1b[0;30;40m\x1b[0m";
  EXPECT_EQ(Visible(TakeSent()),
            Visible(clear_row +
                    "\x1b[23;26f\x1b[1;31;40m Press <\x1b[0m\x1b[1;37;40m\x1b[5;37;40mENTER"
                    "\x1b[0m\x1b[1;31;40m> to Continue \x1b[0m" +
                    "\x1b[23;53f\x1b[1;36;40m\x1b[0m" + clear_row));
  EXPECT_EQ(door.st.CurRow, 5);
  EXPECT_EQ(door.st.CurCol, 1);
  EXPECT_EQ(door.st.PauseShown, 0);
}

TEST_F(PauseTest, ThePromptGoesOutInOneWrite) {
  door.caller.AnsiMode = -1;
  line.FeedAt(3000, "\r");
  Pause(door);
  // The cleared row and the prompt before the wait; the closing clear is still gathered.
  EXPECT_EQ(line.send_calls, 1);
  EXPECT_NE(line.sent.find("to Continue"), std::string::npos);
}

TEST_F(PauseTest, PlainPromptOnANewLine) {
  line.Feed("\r");
  Pause(door);
  EXPECT_EQ(TakeSent(), "\r\n" + std::string(27, ' ') + " Press <ENTER> to Continue ");
}

TEST_F(PauseTest, TypedKeysAreNotShownButBackspaceIsSent) {
  line.Feed("ab\b\r");
  Pause(door);
  std::string sent = TakeSent();
  EXPECT_EQ(Visible(sent.substr(sent.size() - 3)), Visible("\b \b"));
  EXPECT_EQ(sent.find('a'), std::string::npos);
  EXPECT_EQ(door.st.LastInput, "a");
}

}  // namespace
}  // namespace lintel
