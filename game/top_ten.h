// BLTSUBS: the list of the ten best scores, its data file and its two bulletins.
//
// The data file (BulletinBase trimmed + ".BUL", so BRAMWEL.BUL, in the door's directory) is a
// text file of CR LF lines: line 1 the path of the plain bulletin, lines 2 to 11 one entry each
// as the score printed as a number (' 5000 ') followed by a comma and the name. The plain
// bulletin lies at that path; the ANSI one beside it, its name part given a "G" (BRAMWEL.BLT
// gives BRAMWELG.BLT). Every node of the BBS updates the three files under one lock, and each
// file is replaced whole, so a BBS showing a bulletin never shows half of one.
#ifndef GAME_TOP_TEN_H_
#define GAME_TOP_TEN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "door/door.h"
#include "platform/files.h"

namespace bramwell {

struct TopTenEntry {
  int32_t score = 0;
  std::string name;
};

// The list as the data file holds it: the plain bulletin's path and entries 1 (best) to 10.
struct TopTen {
  std::string bulletin_path;
  std::array<TopTenEntry, 10> entries;
};

// A data file shorter than this many bytes holds nothing and is discarded.
inline constexpr size_t kTopTenShortestData = 10;

// Name of the data file: BulletinBase without its outer blanks, then ".BUL".
std::string TopTenDataFile(const lintel::Door& door);
// Name of the lock file that the nodes take while they update the top ten (BRAMWEL.LCK). It
// is created when missing and never replaced or removed.
std::string TopTenLockFile(const lintel::Door& door);
// The ANSI bulletin's path for the plain bulletin's path: the same directory (up to the last
// "\" or "/") and the name part with a "G" put in as an eight-character DOS name allows.
std::string AnsiBulletinPath(std::string_view plain_path);

// Holds the top-ten lock for as long as it lives: the lock file (TopTenLockFile) is never
// replaced, so every node locks the same file while the data file and the bulletins are
// replaced under it. A node asleep on the lock gets it the moment it is let go. It waits its
// turn behind any number of nodes as long as they make progress (the data file is replaced
// anew), and gives up only on a holder that makes none for 10 seconds (fault 70 "Permission
// denied"); never past a hang-up, which ends the visit as at any wait.
class TopTenLock {
 public:
  explicit TopTenLock(lintel::Door& door);
  TopTenLock(const TopTenLock&) = delete;
  TopTenLock& operator=(const TopTenLock&) = delete;

 private:
  std::unique_ptr<lintel::LockFile> lock_;  // closing the lock file releases the lock
};

// The data file's content as a list: line 1 the path, then each line with a comma an entry
// (the score the number before the first comma, blanks ignored, rounded and held to 32 bits;
// the name all after it, control bytes made blanks); a line without one is score 0 with no
// name. Fewer than eleven lines
// are fault 62 "Input Past End".
TopTen ParseTopTen(std::string_view content);
// The data file's content for a list, every score printed as a number is (' 5000 ,A Caller').
std::string TopTenDataText(const TopTen& list);

// The first `max_lines` lines of the data file, each with its end, read in bounded memory; none
// when the file holds under 10 bytes, which is then deleted. Called under TopTenLock.
std::optional<std::string> ReadDataHead(lintel::Door& door, size_t max_lines);
// Reads the data file into a list; a file under 10 bytes is deleted and, like a missing one,
// created with the default bulletin path and ten entries "0,NO NAME". A file that is there but
// cannot be read is a fault, never replaced. Remembers the bulletin path for ShowTopTen.
// Called under TopTenLock.
TopTen ReadTopTen(lintel::Door& door);
// Enters `score` for `name`, compared without regard to case and stored after NameCase (its
// bytes below 32 and 127 made blanks, so that it keeps to its line and sends no control
// sequence to the callers who view the list): a name already listed with a score as good or
// better leaves the list as it is; otherwise the name's older entry, or entry 10, drops out
// and the new score goes in after every score at least as high. Returns true when the list
// changed.
bool EnterScore(TopTen& list, int32_t score, std::string_view name);
// Writes the plain bulletin, the data file and the ANSI bulletin from `list`, each replaced
// whole. The bulletins carry the date and time of the door's clock. Called under TopTenLock.
void WriteTopTen(lintel::Door& door, const TopTen& list);

// The caller's final score into the list: read, enter (the caller record's UserName) and write,
// all under the top-ten lock, so nodes finishing together each get their score in. The lock is
// held across one flush to the disk; the data file's new name is flushed after it is let go.
void AddToTopTen(lintel::Door& door, int32_t score);
// Offers the list to the caller: with `ask` "Y" (any case) asks first; then shows the first 14
// lines of the plain bulletin and pauses.
void ShowTopTen(lintel::Door& door, std::string_view ask);

}  // namespace bramwell

#endif  // GAME_TOP_TEN_H_
