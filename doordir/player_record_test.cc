/*
 * Decodes a hand-built 92-byte player record and encodes it again, expecting the same bytes.
 */
#include "doordir/player_record.h"

#include <gtest/gtest.h>

#include <string>

namespace bramwell {
namespace {

TEST(PlayerRecordTest, CodecKeepsEveryByte) {
  // The name's 11 letters and 19 blanks fill its 30 bytes; the r's show that the reserved part is
  // carried through.
  std::string bytes = "JOHN CALLER" + std::string(19, ' ') + "01-02-1995" + std::string(52, 'r');
  PlayerRecord record = DecodePlayerRecord(bytes.data());
  EXPECT_EQ(record.PlayerName, "JOHN CALLER" + std::string(19, ' '));
  EXPECT_EQ(record.LastPlayed, "01-02-1995");
  EXPECT_EQ(record.Reserved[51], 'r');
  PlayerRecordBytes again = EncodePlayerRecord(record);
  EXPECT_EQ(std::string(again.data(), again.size()), bytes);
}

}  // namespace
}  // namespace bramwell
