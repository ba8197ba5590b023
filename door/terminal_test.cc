#include "door/terminal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "door/display.h"
#include "door/input.h"
#include "door/serial.h"
#include "door/status_line.h"
#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

const std::string kRequest = "\x1b[6n";

// Printable bytes of a screen file, none of them the end-of-file mark.
std::string Picture(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>('!' + i % 90));
  return bytes;
}

class TerminalTest : public DoorTest {
 protected:
  TerminalTest() {
    RemoteAnsiCaller();
    door.caller.BbsName = "Test BBS";
    door.caller.DropFileKind = kDropGtUser;
    door.caller.LogonMinute = 604;
    door.st.DoorStartMinute = 604;
    door.st.CurRow = 5;
    door.st.CurCol = 1;
    EnableCarrierEvent(door);
  }

  void Show(std::string name, int mode = 0, int no_interrupt = 1) {
    ShowFile(door, name, mode, no_interrupt);
  }
};

TEST_F(TerminalTest, DetectAnsiFindsAnAnswerToTheSecondRequest) {
  door.caller.AnsiMode = 0;
  line.FeedAt(2500, "\x1b[12;40R");  // after the first two-unit wait
  DetectAnsi(door);
  EXPECT_EQ(door.caller.AnsiMode, -1);
  EXPECT_EQ(Visible(TakeSent()), Visible(kRequest + kRequest));
  EXPECT_FALSE(line.DataWaiting());  // the rest of the answer is purged
}

// Each try ends as soon as the complete answer is in; an answer that holds a "[" but never
// completes still counts, after the try's whole wait.
TEST_F(TerminalTest, DetectAnsiEndsItsWaitWhenTheAnswerIsIn) {
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, std::string>> answer;
    int64_t ends_at;
  } cases[] = {
      {"at once", {{3, "\x1b[1;1R"}}, 3},
      {"in pieces", {{10, "\x1b[12"}, {25, ";4"}, {40, "0R"}}, 40},
      {"after a stray key", {{5, "a\x1b[24;80R"}}, 5},
      {"never complete", {{5, "\x1b[?"}}, 1979},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    door.caller.AnsiMode = 0;
    const int64_t start = clock.MonotonicMillis();
    for (const auto& [at, bytes] : c.answer) line.FeedAt(start + at, bytes);
    DetectAnsi(door);
    EXPECT_EQ(door.caller.AnsiMode, -1);
    EXPECT_EQ(clock.MonotonicMillis() - start, c.ends_at);
    EXPECT_EQ(Visible(TakeSent()), Visible(kRequest));
  }
}

// A caller who floods the line is read no further than an answer can hold in each try: both
// tries run their course without spinning, and a hang-up still ends the visit at once.
TEST_F(TerminalTest, DetectAnsiReadsNoMoreThanAnAnswerFromAFloodingCaller) {
  door.caller.AnsiMode = 0;
  line.FeedAt(10, std::string(100000, 'x') + "\x1b[1;1R");
  DetectAnsi(door);
  EXPECT_EQ(door.caller.AnsiMode, 0);
  EXPECT_EQ(clock.MonotonicMillis(), 2 * 1979);
  EXPECT_LE(waiter.waits, 6);

  line.FeedAt(clock.MonotonicMillis() + 10, std::string(100000, 'x'));
  line.HangUpAt(clock.MonotonicMillis() + 500);
  const int64_t start = clock.MonotonicMillis();
  EXPECT_EQ(EndOf([&] { DetectAnsi(door); }), kExitOk);
  EXPECT_EQ(clock.MonotonicMillis() - start, 500);
}

TEST_F(TerminalTest, DetectAnsiWithoutAnswerKeepsTheDropFilesValue) {
  for (int16_t ansi : {kFalse, kTrue}) {
    SCOPED_TRACE(ansi);
    door.caller.AnsiMode = ansi;
    line.Feed("xyz");  // noise before the request is purged, not read
    DetectAnsi(door);
    EXPECT_EQ(door.caller.AnsiMode, ansi);
    EXPECT_EQ(Visible(TakeSent()), Visible(kRequest + kRequest));
  }
}

// An answer that comes after the wait, whole or in its last pieces (a slow link), is taken off
// the line by the next input: it types nothing and is no key for the inactivity limit.
TEST_F(TerminalTest, LateAnswerIsNeverReadAsKeys) {
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, std::string>> answer;  // from the start of DetectAnsi
  } cases[] = {
      {"after both tries", {{5000, "\x1b[12;40R"}}},
      {"its end after the wait", {{1900, "\x1b[12"}, {2500, ";40R"}}},
      {"its ESC in the wait", {{3950, "\x1b"}, {4500, "[12;40R"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int64_t start = clock.MonotonicMillis();
    for (const auto& [at, bytes] : c.answer) line.FeedAt(start + at, bytes);
    line.FeedAt(start + 8000, "\r");
    DetectAnsi(door);
    const int32_t input_start = SecondsNow(door);
    GetInput(door, {.max_length = 80, .prompt_fg = kLightCyan, .echo = 1});
    EXPECT_EQ(door.st.LastInput, "");
    EXPECT_EQ(door.st.LastKeyTime, input_start);
    EXPECT_FALSE(line.DataWaiting());
    clock.Set(LocalTime{1995, 12, 23, 10, 4, 9});
  }
}

TEST_F(TerminalTest, DetectAnsiInALocalVisitSendsNothing) {
  door.caller.AnsiMode = 0;
  door.caller.LocalMode = 1;
  DetectAnsi(door);
  EXPECT_EQ(door.caller.AnsiMode, -1);
  EXPECT_EQ(TakeSent(), "");
  EXPECT_EQ(clock.MonotonicMillis(), 0);
}

TEST_F(TerminalTest, HangUpDuringDetectAnsiEndsTheVisitPromptly) {
  line.HangUpAt(1000);
  EXPECT_EQ(EndOf([&] { DetectAnsi(door); }), kExitOk);
  EXPECT_EQ(clock.MonotonicMillis(), 1000);
  EXPECT_FALSE(line.IsOpen());
}

TEST_F(TerminalTest, ShowFileSendsEveryByte) {
  for (size_t size : {size_t{1}, size_t{255}, size_t{256}, size_t{300}, size_t{10000}}) {
    SCOPED_TRACE(size);
    const std::string content = Picture(size);
    dir.Write("pic.ans", content);
    Show(" pic.ans ");
    EXPECT_EQ(TakeSent(), content);
    EXPECT_EQ(screen.window_top(), 1);
    EXPECT_EQ(screen.window_bottom(), 23);
  }
}

TEST_F(TerminalTest, ShowFileMirrorsThePictureLocallyAndKeepsTheTrackedCursor) {
  dir.Write("pic.ans", "\x1b[2J\x1b[3;5HHello");
  Show("pic.ans");
  EXPECT_EQ(screen.RowText(3).substr(4, 5), "Hello");
  EXPECT_EQ(door.st.CurRow, 5);
  EXPECT_EQ(door.st.CurCol, 1);
}

TEST_F(TerminalTest, ShowFileLeavesTheSysopsLinesStanding) {
  StatusLine(door);
  const std::string row24 = screen.RowText(24);
  const std::string row25 = screen.RowText(25);
  const Screen::Cell node = screen.at(24, 1);
  ASSERT_NE(row25.find("HOME=Help"), std::string::npos);
  // Art that clears the whole screen and draws over the last two rows.
  dir.Write("pic.ans", "\x1b[2J\x1b[1;1HTop\x1b[24;1H\x1b[44mArt on 24\r\nArt on 25");
  Show("pic.ans");
  EXPECT_EQ(screen.RowText(1).substr(0, 3), "Top");
  EXPECT_EQ(screen.RowText(24), row24);
  EXPECT_EQ(screen.RowText(25), row25);
  EXPECT_EQ(screen.at(24, 1), node);
  EXPECT_EQ(screen.at(25, 10).attr, Attr(kBlack, kWhite));
}

TEST_F(TerminalTest, ShowFileStopsAtTheEndOfFileMark) {
  dir.Write("pic.ans", std::string("picture\x1a") + "SAUCE00 title");
  Show("pic.ans");
  EXPECT_EQ(TakeSent(), "picture");
}

TEST_F(TerminalTest, ShowFileOfAMissingFileTellsTheCallerWithABeep) {
  std::string name = " nothere.ans ";
  const int64_t before = clock.MonotonicMillis();
  ShowFile(door, name, 0, 1);
  EXPECT_EQ(name, "nothere.ans");
  EXPECT_EQ(Visible(TakeSent()),
            Visible("\r\n\x1b[6;32f\x1b[1;31;40mFile not found!\x1b[0m\a\r\n"));
  EXPECT_EQ(screen.bells(), 0);  // the beep is the caller's only
  EXPECT_GE(clock.MonotonicMillis() - before, 1900);
}

TEST_F(TerminalTest, HangUpInThePictureEndsTheVisitPromptly) {
  dir.Write("pic.ans", Picture(50000));
  line.HangUpAfterSent(100);
  EXPECT_EQ(EndOf([&] { Show("pic.ans"); }), kExitOk);
  EXPECT_EQ(line.sent.size(), 100u);
  // The first block and the carrier notice's clear screen; not the rest of the picture.
  EXPECT_LE(line.send_calls, 2);
  EXPECT_EQ(screen.window_bottom(), 23);
}

TEST_F(TerminalTest, KeysDuringTheDisplay) {
  dir.Write("pic.ans", Picture(300));
  struct Case {
    int no_interrupt;
    std::string caller_key;
    std::string local_key;
    std::string sent;
    bool caller_key_left;
  } cases[] = {
      // The caller's key waits for the next input; the local key is consumed.
      {1, "Q", "k", Picture(300), true},
      {0, "q", "", "", false},            // a stop key ends the display before it starts
      {0, "a", "", Picture(300), false},  // another byte is read and dropped
      {0, "aQ", "", Picture(300).substr(0, 256), false},  // stopped after its first block
      {0, "\x1bOQ", "", Picture(300), false},  // F2's sequence holds a Q but stops nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller_key);
    line.PurgeInput();
    line.Feed(c.caller_key);
    if (!c.local_key.empty()) keyboard.Press(c.local_key);
    Show("pic.ans", 0, c.no_interrupt);
    EXPECT_EQ(TakeSent().size(), c.sent.size());
    EXPECT_EQ(line.DataWaiting(), c.caller_key_left);
    EXPECT_FALSE(keyboard.KeyWaiting());
  }
}

TEST_F(TerminalTest, AnInterruptibleDisplayGoesOutBlockByBlock) {
  dir.Write("pic.ans", Picture(600));
  Show("pic.ans", 0, 0);
  EXPECT_EQ(line.send_calls, 3);  // 256, 256 and 88 bytes
  Show("pic.ans", 0, 1);
  EXPECT_EQ(line.send_calls, 3);  // gathered until the door next waits
  EXPECT_EQ(TakeSent(), Picture(600) + Picture(600));
}

TEST_F(TerminalTest, LocalKeyStopsAnInterruptibleDisplay) {
  dir.Write("pic.ans", Picture(300));
  keyboard.Press("k");
  Show("pic.ans", 0, 0);
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(TerminalTest, ModeOnePausesAfterThePicture) {
  dir.Write("pic.ans", "pic");
  line.FeedAt(4000, "\r");
  Show("pic.ans", 1);
  const std::string sent = TakeSent();
  EXPECT_EQ(sent.substr(0, 3), "pic");
  EXPECT_NE(sent.find(" Press <"), std::string::npos);
  EXPECT_EQ(clock.MonotonicMillis(), 4000);
}

TEST_F(TerminalTest, ModeTwoWaitsForAKeyOrACallersStopByte) {
  dir.Write("pic.ans", "pic");
  struct Case {
    bool local;
    std::string caller_bytes;
    int64_t ends_at;
  } cases[] = {
      {true, "", 5000},      // a local key at 5 seconds
      {false, "ab ", 5000},  // "a" and "b" are dropped, the blank ends it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller_bytes);
    const int64_t start = clock.MonotonicMillis();
    if (c.local) {
      keyboard.PressAt(start + c.ends_at, "x");
    } else {
      line.FeedAt(start + c.ends_at, c.caller_bytes);
    }
    Show("pic.ans", 2);
    EXPECT_EQ(clock.MonotonicMillis() - start, c.ends_at);
    EXPECT_LE(waiter.waits, 12);
    waiter.waits = 0;
    TakeSent();
  }
}

}  // namespace
}  // namespace lintel
