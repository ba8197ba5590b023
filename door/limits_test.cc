/*
 * Checks when the limit check lets a visit go on, refreshes the serial line or ends the visit, on
 * a clock, line and screen the tests control. An ended visit leaves by a DoorEnd exception, which
 * CheckIdle turns into an exit status that can be compared with "went on". Tests place the last
 * key press some seconds back, then look at the bytes sent, the line's counters and the time
 * passed. State carries over between the cases of a loop.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "door/caller_line.h"
#include "door/input.h"
#include "door/serial.h"
#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

// The goodbye lines of ExitDoor "Y" to a caller without ANSI, from row 7.
std::string PlainGoodbye() {
  // The blanks centre each text on 80 columns: 28 characters leave (80 - 28) / 2 = 26, and the 36
  // of the second line, trailing blank included, leave 22.
  return "\r\n" + std::string(26, ' ') + "Thank you for using BRAMQUIZ\r\n\r\n" +
         std::string(22, ' ') + "Please wait while Test BBS reloads. \r\n";
}

class CheckLimitsTest : public DoorTest {
 protected:
  // Without ANSI the output is plain text that can be compared whole. Row 5 leaves room below: on
  // the caller's last row NewLines could send an extra CR LF.
  CheckLimitsTest() {
    RemoteAnsiCaller();
    door.caller.AnsiMode = 0;
    door.caller.BbsName = "Test BBS";
    door.caller.DropFileKind = kDropGtUser;
    door.st.CurRow = 5;
    door.st.CurCol = 1;
    EnableCarrierEvent(door);
  }

  // CheckLimits with the last key `idle` seconds ago; the exit status when it ended the visit.
  std::optional<int> CheckIdle(int32_t idle) {
    // A value below 1 would be replaced by the current time and give an idle time of 0, so
    // SecondsNow must be greater than `idle`.
    int32_t last_key = SecondsNow(door) - idle;
    try {
      CheckLimits(door, last_key);
    } catch (const DoorEnd& end) {
      return end.status;
    }
    return std::nullopt;
  }

  // The idle refresh with the caller hanging up (and, with `signalled`, SIGTERM) half a second
  // into its 2-unit wait with the line closed: the visit ends then, without goodbye.
  void ExpectRefreshCutShort(bool signalled) {
    const int64_t start = clock.MonotonicMillis();
    // A signal makes the real line read as lost too.
    if (signalled) system.RequestEndAt(clock, start + 500);
    line.HangUpAt(start + 500);
    EXPECT_EQ(CheckIdle(50), kExitOk);
    // The wait must break off at the hang-up itself; its full 2 units would take about 2000 ms.
    EXPECT_EQ(clock.MonotonicMillis() - start, 500);
    EXPECT_EQ(TakeSent().find("Thank you"), std::string::npos);
  }
};

TEST_F(CheckLimitsTest, IdleLimitUnderAMinuteBecomesFiveMinutes) {
  struct Case {
    int16_t limit, checked;
  } cases[] = {{30, 300}, {59, 300}, {60, 60}, {240, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    door.id.IdleLimit = c.limit;
    EXPECT_EQ(CheckIdle(0), std::nullopt);
    EXPECT_EQ(door.id.IdleLimit, c.checked);
  }
}

TEST_F(CheckLimitsTest, IdleExactlyTheLimitGoesOnOneSecondMoreTimesOut) {
  EXPECT_EQ(CheckIdle(240), std::nullopt);
  EXPECT_EQ(TakeSent(), "");

  const int64_t before = clock.MonotonicMillis();
  EXPECT_EQ(CheckIdle(241), kExitOk);
  EXPECT_EQ(Visible(TakeSent()),
            Visible("\r\n\r\nKeyboard timeout after 4.0 minutes . . .\a\r\n" + PlainGoodbye()));
  EXPECT_GE(clock.MonotonicMillis() - before, 2900);  // the 3-unit delay before the goodbye
  EXPECT_FALSE(line.IsOpen());
}

TEST_F(CheckLimitsTest, TimeoutMessageShowsMinutesAndHundredths) {
  struct Case {
    // The fraction is the remaining seconds * 100 / 60 in whole numbers: 90 leaves 30 and gives
    // 50, 100 leaves 40 and gives 66, the rest cut off.
    int16_t limit;
    std::string message;
  } cases[] = {
      {240, "Keyboard timeout after 4.0 minutes . . ."},
      {90, "Keyboard timeout after 1.50 minutes . . ."},
      {30, "Keyboard timeout after 5.0 minutes . . ."},  // raised to 300 first
      {100, "Keyboard timeout after 1.66 minutes . . ."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    door.id.IdleLimit = c.limit;
    // The exit in the case before closed the line, so it is opened again, and output still waiting
    // is dropped.
    line.Open(1, 0, false);
    TakeSent();
    EXPECT_EQ(CheckIdle(c.limit < 60 ? 301 : c.limit + 1), kExitOk);
    EXPECT_NE(TakeSent().find("\r\n\r\n" + c.message + "\a\r\n"), std::string::npos);
  }
}

TEST_F(CheckLimitsTest, TimeLeftOfTwoGoesOnOneEndsTheVisit) {
  door.caller.TimeLeft = 2;
  EXPECT_EQ(CheckIdle(0), std::nullopt);
  door.caller.TimeLeft = 1;
  EXPECT_EQ(CheckIdle(0), kExitOk);
  EXPECT_EQ(Visible(TakeSent()),
            Visible("\r\nSorry, but your time has expired!\a\r\n" + PlainGoodbye()));
}

TEST_F(CheckLimitsTest, IdleCountsOverMidnight) {
  // The two times are 60 + 180 = 240 seconds apart, exactly the limit. The same last_key serves
  // both checks, so one more second gives 241 and ends the visit.
  clock.Set(LocalTime{1995, 12, 23, 23, 59, 0});
  int32_t last_key = SecondsNow(door);
  clock.Set(LocalTime{1995, 12, 24, 0, 3, 0});  // 240 seconds later
  EXPECT_NO_THROW(CheckLimits(door, last_key));
  clock.AdvanceSeconds(1);
  EXPECT_THROW(CheckLimits(door, last_key), DoorEnd);
}

TEST_F(CheckLimitsTest, LastKeyTimeBelowOneIsTakenAsNow) {
  int32_t last_key = 0;
  CheckLimits(door, last_key);
  EXPECT_EQ(last_key, SecondsNow(door));
}

TEST_F(CheckLimitsTest, LineIsRefreshedAfter50And110IdleSeconds) {
  struct Case {
    int32_t idle;
    bool refreshed;
  } cases[] = {{49, false},  {50, true},  {55, true},  {56, false},
               {109, false}, {110, true}, {115, true}, {116, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idle);
    // The counters run on through the cases and already include the fixture's own opening, so only
    // the differences count.
    const int opens = line.opens;
    const int closes = line.closes;
    const int64_t before = clock.MonotonicMillis();
    EXPECT_EQ(CheckIdle(c.idle), std::nullopt);
    EXPECT_EQ(line.closes - closes, c.refreshed ? 1 : 0);
    EXPECT_EQ(line.opens - opens, c.refreshed ? 1 : 0);
    EXPECT_TRUE(line.IsOpen());
    EXPECT_EQ(line.last_port, 1);
    EXPECT_TRUE(door.st.CarrierEventEnabled);
    if (c.refreshed) {
      EXPECT_GE(clock.MonotonicMillis() - before, 1900);  // 2 units with the line closed
    }
  }
}

TEST_F(CheckLimitsTest, RefreshReopensTheDriverAndChecksItsAnswer) {
  door.st.FossilMode = 1;
  EXPECT_EQ(CheckIdle(50), std::nullopt);
  EXPECT_TRUE(line.last_driver_mode);

  line.driver_answer = 0;
  door.caller.AnsiMode = -1;
  EXPECT_EQ(CheckIdle(50), kExitOk);
  EXPECT_NE(TakeSent().find("\x1b[10;25f\x1b[1;31;40m\x1b[5;31;40mFossil driver not initialized!"),
            std::string::npos);
}

TEST_F(CheckLimitsTest, NoRefreshInALocalVisit) {
  line.Close();
  // Both fields must say local: with LocalMode 0 or another ConnectSpeed, RefreshesLine would be
  // true and 50 idle seconds would reopen the line.
  door.caller.LocalMode = 1;
  door.caller.ConnectSpeed = "LOCAL";
  EXPECT_EQ(CheckIdle(50), std::nullopt);
  EXPECT_EQ(line.opens, 1);
  EXPECT_FALSE(line.IsOpen());
}

TEST_F(CheckLimitsTest, CallerGoneAtTheRefreshEndsTheVisitWithoutGoodbye) {
  line.HangUp();
  EXPECT_EQ(CheckIdle(50), kExitOk);
  EXPECT_EQ(TakeSent().find("Thank you"), std::string::npos);
}

TEST_F(CheckLimitsTest, AnEndSignalWhileTheLineIsClosedEndsTheVisitAtOnce) {
  ExpectRefreshCutShort(true);
}

TEST_F(CheckLimitsTest, AHangUpWhileTheLineIsClosedEndsTheVisitAtOnce) {
  ExpectRefreshCutShort(false);
}

TEST_F(CheckLimitsTest, LostCarrierShowsItsNoticeOnlyLocally) {
  struct Case {
    int16_t local_display;
    bool headless;
  } cases[] = {{kTrue, false}, {kFalse, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.local_display);
    // Wiping the rows keeps the first case's notice from being found in the second.
    screen.ClearRows(1, 25, kAttrNormal);
    door.caller.LocalDisplay = c.local_display;
    door.Headless = c.headless;
    door.st.Ending = false;
    EXPECT_THROW(LostCarrier(door), DoorEnd);
    bool shown = screen.RowText(10).find("Carrier lost ... Loading Test BBS") == 19;
    EXPECT_EQ(shown, c.local_display != 0);
    // The log is not emptied between cases, so the one that expects no entry has to come before
    // the headless one.
    EXPECT_EQ(system.system_log.empty(), !c.headless);
  }
}

TEST_F(CheckLimitsTest, OpenCallerLineOpensAndWatchesTheLine) {
  line.Close();
  // The fixture enabled the event; with it off first, the last expectation shows that
  // OpenCallerLine turns it on.
  DisableCarrierEvent(door);
  door.caller.ComPort = 2;
  door.st.IrqNumber = 5;
  OpenCallerLine(door);
  EXPECT_TRUE(line.IsOpen());
  EXPECT_EQ(line.last_port, 2);
  EXPECT_EQ(line.last_irq, 5);
  EXPECT_FALSE(line.last_driver_mode);
  EXPECT_TRUE(door.st.CarrierEventEnabled);
}

}  // namespace
}  // namespace lintel
