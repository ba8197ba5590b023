#include "platform/filtered_line.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/fakes.h"

namespace lintel {
namespace {

using namespace std::string_literals;

class FilteredLineTest : public ::testing::Test {
 protected:
  // The bytes the door reads now, until none waits.
  std::string ReadAll(Line& filtered) {
    std::string got;
    for (int b = filtered.ReadByte(); b >= 0; b = filtered.ReadByte()) {
      got.push_back(static_cast<char>(b));
    }
    return got;
  }

  FakeClock clock;
  FakeLine raw{clock};
};

TEST_F(FilteredLineTest, TelnetComesOffBeforeUtf8) {
  FilteredLine line(raw, true, true);
  line.Open(0, 0, true);
  // Option requests only: nothing waits for the door.
  raw.Feed("\xFF\xFB\x01\xFF\xFD\x1F");
  EXPECT_FALSE(line.DataWaiting());
  // A character whose bytes a sub-negotiation and a read split; CR NUL is one Enter.
  raw.Feed("\xC3\xFF\xFA\x1F\x00\x50\x00\x18\xFF\xF0"s);
  EXPECT_FALSE(line.DataWaiting());
  raw.Feed("\xA9\r\0A\xFF\xFF"s);
  EXPECT_TRUE(line.DataWaiting());
  EXPECT_TRUE(line.DataWaiting());  // asking again takes nothing
  // IAC IAC is 255, which no UTF-8 holds.
  EXPECT_EQ(ReadAll(line), "\x82\rA");
}

TEST_F(FilteredLineTest, SendIsOneSendOfTheWholeStream) {
  const struct {
    bool telnet, utf8;
    std::string stream;
  } cases[] = {
      {false, true, "╔\xC2\xA0x\r\n"},
      {true, false, "\xC9\xFF\xFFx\r\n"},
      {true, true, "╔\xC2\xA0x\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "telnet " << c.telnet << ", UTF-8 " << c.utf8);
    FakeLine raw_line(clock);
    FilteredLine line(raw_line, c.telnet, c.utf8);
    line.Open(0, 0, true);
    EXPECT_EQ(line.Send("\xC9\xFFx\r\n"), 5u);
    EXPECT_EQ(raw_line.sent, c.stream);
    EXPECT_EQ(raw_line.send_calls, 1);
  }
}

TEST_F(FilteredLineTest, CutSendCountsTheWholeCharactersThatWentOut) {
  FilteredLine line(raw, true, true);
  line.Open(0, 0, true);
  raw.HangUpAfterSent(4);  // "a", the 3 bytes of the first box line, then the carrier drops
  EXPECT_EQ(line.Send("a\xC9\xCD"
                      "b"),
            2u);
  EXPECT_EQ(raw.sent, "a╔");
}

// A purge (the ANSI request's) that takes the end of a sub-negotiation away leaves the filter
// in step: the caller's next key is a key.
TEST_F(FilteredLineTest, PurgedBytesStillPassTheFilters) {
  FilteredLine line(raw, true, true);
  line.Open(0, 0, true);
  raw.Feed("\xFF\xFA\x1F\x00\x50"s);
  EXPECT_FALSE(line.DataWaiting());
  raw.Feed("\x00\x18\xFF\xF0junk\xE2\x95"s);
  line.PurgeInput();
  raw.Feed("\x94\x1b[1;1R");
  EXPECT_EQ(ReadAll(line), "\xC9\x1b[1;1R");
}

TEST_F(FilteredLineTest, PurgeAndCloseForgetTheWaitingByte) {
  FilteredLine line(raw, true, false);
  line.Open(0, 0, true);
  raw.Feed("ab");
  EXPECT_TRUE(line.DataWaiting());
  line.PurgeInput();
  EXPECT_EQ(line.ReadByte(), -1);
  raw.Feed("c");
  EXPECT_TRUE(line.DataWaiting());
  line.Close();
  line.Open(0, 0, true);
  EXPECT_EQ(line.ReadByte(), -1);
}

}  // namespace
}  // namespace lintel
