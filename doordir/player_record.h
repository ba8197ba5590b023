// The player file "player.dat": who has played on which day, so that a caller plays once per
// calendar day. A random-access file of 92-byte records, record n at byte (n - 1) x 92, no
// header, shared by every node of the BBS:
//
//   offset  width  field
//        0     30  PlayerName  the caller's name in upper case, padded with blanks
//       30     10  LastPlayed  "mm-dd-yyyy" of the caller's last game
//       40     52  reserved    kept as read when a record is rewritten; zeros in a new one
//
// The door reads and writes it (game/player_file.h); the daily reset deletes it.
#ifndef DOORDIR_PLAYER_RECORD_H_
#define DOORDIR_PLAYER_RECORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bramwell {

inline constexpr char kPlayerFileName[] = "player.dat";
inline constexpr size_t kPlayerNameWidth = 30;
inline constexpr size_t kLastPlayedWidth = 10;
inline constexpr size_t kPlayerReservedWidth = 52;
inline constexpr size_t kPlayerRecordSize = 92;
static_assert(kPlayerNameWidth + kLastPlayedWidth + kPlayerReservedWidth == kPlayerRecordSize);
// The record count is a signed 16-bit number.
inline constexpr int32_t kMaxPlayerRecords = 32767;

struct PlayerRecord {
  std::string PlayerName;  // exactly kPlayerNameWidth bytes once decoded
  std::string LastPlayed;  // exactly kLastPlayedWidth bytes once decoded
  std::array<char, kPlayerReservedWidth> Reserved{};
};

using PlayerRecordBytes = std::array<char, kPlayerRecordSize>;

// The fields of a record's bytes.
PlayerRecord DecodePlayerRecord(const char* bytes);
// A record's bytes; texts are cut or padded with blanks to their widths.
PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record);

// A name as the PlayerName field holds it: cut or padded with blanks to kPlayerNameWidth.
std::string PlayerNameField(std::string_view name);

}  // namespace bramwell

#endif  // DOORDIR_PLAYER_RECORD_H_
