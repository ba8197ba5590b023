#include "door/serial.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(line.sent, "Hel");  // the rest of the text is dropped
  EXPECT_TRUE(door.st.CarrierEventRaised);
  EXPECT_TRUE(Ended());
  EXPECT_NE(screen.RowText(10).find("Carrier lost ..."), std::string::npos);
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
