// The player check of a visit on the player file (its records: doordir/player_record.h).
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

#include <memory>
#include <string>
#include <string_view>

#include "door/door.h"
#include "doordir/player_record.h"
#include "platform/files.h"

namespace bramwell {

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
