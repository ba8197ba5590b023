// The player record codec: the fields laid end to end, texts blank-padded to their widths.
#include "doordir/player_record.h"

#include <algorithm>

namespace bramwell {

namespace {

// substr cuts a long text and leaves a short one whole; resize then adds the blanks, so the result
// has exactly `width` bytes.
std::string Fixed(std::string_view text, size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

// The pointer carries no length: the caller must supply kPlayerRecordSize readable bytes. Counted
// copies keep zero bytes and padding.
PlayerRecord DecodePlayerRecord(const char* bytes) {
  PlayerRecord record;
  record.PlayerName.assign(bytes, kPlayerNameWidth);
  record.LastPlayed.assign(bytes + kPlayerNameWidth, kLastPlayedWidth);
  std::copy_n(bytes + kPlayerNameWidth + kLastPlayedWidth, kPlayerReservedWidth,
              record.Reserved.begin());
  return record;
}

PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record) {
  PlayerRecordBytes bytes;
  std::string name = Fixed(record.PlayerName, kPlayerNameWidth);
  std::string date = Fixed(record.LastPlayed, kLastPlayedWidth);
  // Each copy returns where the next field starts; the three widths add up to 92, so no byte of
  // the uninitialised array is left unset.
  auto out = std::copy(name.begin(), name.end(), bytes.begin());
  out = std::copy(date.begin(), date.end(), out);
  std::copy(record.Reserved.begin(), record.Reserved.end(), out);
  return bytes;
}

std::string PlayerNameField(std::string_view name) { return Fixed(name, kPlayerNameWidth); }

}  // namespace bramwell
