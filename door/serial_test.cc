#include "door/serial.h"

#include <gtest/gtest.h>

#include "door/dosutil.h"
#include "door/input.h"
#include "door/testing/door_fixture.h"

namespace lintel {
namespace {

class SerialEventTest : public DoorTest {
 protected:
  // Runs TakeUpEvents; true when it ended the visit.
  bool Ended() {
    try {
      TakeUpEvents(door);
    } catch (const DoorEnd& end) {
      EXPECT_EQ(end.status, kExitOk);
      return true;
    }
    return false;
  }
};

TEST_F(SerialEventTest, CarrierLostWhileSendingIsTakenUpAtTheNextPollPoint) {
  RemoteAnsiCaller();
  door.caller.DropFileKind = kDropGtUser;  // nothing to write back
  EnableCarrierEvent(door);
  line.HangUpAfterSent(3);
  SerialSend(door, "Hello");
  SerialFlush(door);
  EXPECT_EQ(line.sent, "Hel");  // the rest of the text is dropped
  EXPECT_TRUE(door.st.SendBuffer.empty());
  EXPECT_TRUE(door.st.CarrierEventRaised);
  EXPECT_TRUE(Ended());
  EXPECT_NE(screen.RowText(10).find("Carrier lost ..."), std::string::npos);
}

// What the door sends goes out in one write when it next waits, or at once when a block is full.
TEST_F(SerialEventTest, SendsAreGatheredUntilTheDoorWaits) {
  RemoteAnsiCaller();
  SerialSend(door, "one ");
  SerialSend(door, "two");
  EXPECT_EQ(line.send_calls, 0);
  Delay(door, 1);
  EXPECT_EQ(line.send_calls, 1);
  EXPECT_EQ(line.sent, "one two");

  const std::string block(kSendBlock, 'x');
  SerialSend(door, "head ");
  SerialSend(door, block);
  EXPECT_EQ(line.send_calls, 2);
  EXPECT_EQ(line.sent, "one twohead " + block);
  SerialSend(door, "tail");
  SerialClose(door);  // the end of the visit sends the rest
  EXPECT_EQ(line.send_calls, 3);
  EXPECT_EQ(line.sent.substr(line.sent.size() - 4), "tail");
}

TEST_F(SerialEventTest, DataWaitingTestsTheCarrierFirst) {
  RemoteAnsiCaller();
  EnableCarrierEvent(door);
  line.Feed("x");
  EXPECT_EQ(SerialDataWaiting(door), -1);
  line.HangUp();
  EXPECT_EQ(SerialDataWaiting(door), 0);  // the byte still waits, but the caller is gone
  EXPECT_TRUE(door.st.CarrierEventRaised);
}

TEST_F(SerialEventTest, DisabledEventIsNeverTakenUp) {
  RemoteAnsiCaller();
  line.HangUp();
  EXPECT_EQ(SerialCarrierLost(door), -1);
  EXPECT_FALSE(Ended());
}

TEST_F(SerialEventTest, EndRequestedEndsALocalVisitToo) {
  door.caller.LocalMode = 1;
  door.caller.LocalDisplay = -1;
  door.st.CommandLine = "BRAMWELL.CFG LOCAL";
  EXPECT_FALSE(Ended());
  system.end_requested = true;
  EXPECT_TRUE(Ended());
  EXPECT_NE(screen.Dump().find("Returning you to DOS"), std::string::npos);
}

}  // namespace
}  // namespace lintel
