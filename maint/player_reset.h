// The daily reset of the player file, the whole job of BRAMKEEP: once "player.dat" is gone,
// every caller may play again, also one who played earlier the same day. The next visit of the
// door creates the file anew.
//
// The nodes of the BBS lock each 92-byte record of the file while they read or write it. The
// reset takes a write lock on the whole file before it deletes it, so it waits for any record
// transfer in progress and never deletes the file in the middle of one.
#ifndef MAINT_PLAYER_RESET_H_
#define MAINT_PLAYER_RESET_H_

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"

namespace bramkeep {

// How long the reset waits for the nodes' record locks, and how often it tries again.
inline constexpr int64_t kPlayerLockWaitMs = 5000;
inline constexpr int64_t kPlayerLockRetryMs = 50;

// Why the reset could not be done, in words for the sysop.
class ResetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sleeps for the given milliseconds between tries (tests move a fake clock instead).
using PauseFor = std::function<void(int64_t ms)>;

// Deletes the player file of the door directory that `files` reads. The file is found without
// regard to case, as the game finds it, and every file of that name in another letter case
// goes too (a PLAYER.DAT copied from a DOS disk beside the game's own), so that the game finds
// none afterwards. Each file is opened for appending (nothing is written)
// and locked whole for writing, waiting while a node holds a record lock for up to
// kPlayerLockWaitMs on `clock`, and then deleted. A symbolic link of that name is removed
// itself, whether it leads anywhere or not, and never what it leads to. No player file is no
// error.
// Throws ResetError when a file cannot be opened, locked in time, or deleted, or when the name
// is a directory, a named pipe, a device or a socket (never opened, so never waited on); a file
// that was not deleted keeps its content.
void ResetPlayerFile(lintel::Files& files, lintel::Clock& clock, const PauseFor& pause);

}  // namespace bramkeep

#endif  // MAINT_PLAYER_RESET_H_
