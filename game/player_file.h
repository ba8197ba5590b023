// The player file "player.dat": who has played on which day, so that a caller plays once per
// calendar day. A random-access file of 92-byte records, record n at byte (n - 1) x 92, no
// header, shared by every node of the BBS:
//
//   offset  width  field
//        0     30  PlayerName  the caller's PlayerKey: upper case, padded with blanks
//       30     10  LastPlayed  "mm-dd-yyyy" of the caller's last game
//       40     52  reserved    kept as read when a record is rewritten; zeros in a new one
//
// A partial record at the end of the file is ignored and overwritten by the next new record.
// With the caller record's network flag set, every read and write of records is enclosed in
// fcntl record locks of those records' bytes. A new record is appended under a lock of its own,
// with the flag or without it, that also covers the counting of the records, so that two nodes
// adding callers at the same moment never choose the same record (a BBS of several nodes may
// well leave the flag unset). The maintenance program takes the whole file's lock before it
// deletes the file.
#ifndef GAME_PLAYER_FILE_H_
#define GAME_PLAYER_FILE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "door/door.h"
#include "platform/files.h"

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

// The caller's name as the player file holds it: upper-cased, cut or padded with blanks to 30.
std::string PlayerKey(std::string_view user_name);

enum class PlayerCheck {
  kPlayedToday,  // the caller's record holds today's date
  kMayPlay,      // the file now holds today's date for the caller
};

// The player check of a visit: finds the caller's first record and either finds today's date in
// it or writes today's date into it (a new record when there is none). Disk faults and a lock
// held too long are faults; a hang-up while waiting for a lock ends the visit. When the caller
// has played today the open file is handed to `kept_open`, which keeps it open for the rest of
// the visit.
PlayerCheck CheckPlayer(lintel::Door& door, std::unique_ptr<lintel::RecordFile>& kept_open);

}  // namespace bramwell

#endif  // GAME_PLAYER_FILE_H_
