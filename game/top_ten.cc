// The top-ten list: reading the data file, entering a score, and the update under the lock that
// keeps the nodes of a BBS from losing each other's scores.
#include "game/top_ten.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "door/dosutil.h"
#include "door/screen_ops.h"
#include "door/serial.h"
#include "dropfile/conversions.h"
#include "platform/fault.h"
#include "platform/files.h"

namespace bramwell {

using lintel::Door;

namespace {

// Lines of the data file: the bulletin path and the ten entries.
constexpr size_t kDataLines = 11;

// How long a node waits for another node's update to finish (a few milliseconds normally),
// and how often it looks again. A node that still holds the lock after this is stuck.
constexpr int64_t kLockWaitMillis = 10000;
constexpr int64_t kLockRetryMillis = 10;

std::string DefaultDataFile(const Door& door) {
  std::string content = door.id.BulletinBase + ".BLT\r\n";
  for (size_t i = 0; i < kDataLines - 1; ++i) content += "0,NO NAME\r\n";
  return content;
}

// The score of an entry line: the text before the comma as a number, every blank ignored, no
// digits giving 0, rounded to the nearest integer (a half to the even one) and held to the
// 32-bit range, so that a hand-edited file cannot stop the door.
int32_t ScoreOf(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c != ' ' && c != '\t') digits += c;
  }
  double value = std::nearbyint(lintel::NumberValue(digits));
  if (std::isnan(value)) return 0;
  if (value <= INT32_MIN) return INT32_MIN;
  if (value >= INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

TopTen ParseTopTen(const std::string& content) {
  std::vector<std::string> lines = lintel::SplitLines(content, kDataLines);
  if (lines.size() < kDataLines) {
    throw lintel::Fault(lintel::kFaultInputPastEnd, 0, "top-ten data file has too few lines");
  }
  TopTen list;
  list.bulletin_path = lines[0];
  for (size_t i = 0; i < list.entries.size(); ++i) {
    const std::string& line = lines[i + 1];
    size_t comma = line.find(',');
    if (comma == std::string::npos) continue;  // score 0 and no name
    list.entries[i].score = ScoreOf(std::string_view(line).substr(0, comma));
    list.entries[i].name = line.substr(comma + 1);
  }
  return list;
}

// Holds the top-ten lock: a lock file beside the data file, never replaced, so every node
// locks the same file while the three top-ten files are replaced under it.
class TopTenLock {
 public:
  explicit TopTenLock(Door& door)
      : lock_(door.os.files.OpenLock(TopTenLockFile(door))) {
    lintel::Clock& clock = door.os.clock;
    const int64_t start = clock.MonotonicMillis();
    while (!lock_->TryLock()) {
      // A caller hanging up ends the visit here as at any other wait.
      if (lintel::SerialCarrierLost(door)) lintel::TakeUpEvents(door);
      if (clock.MonotonicMillis() - start >= kLockWaitMillis) {
        throw lintel::Fault(lintel::kFaultPermissionDenied, 0, "top-ten lock held too long");
      }
      door.os.waiter.Wait(kLockRetryMillis, lintel::WaitFor::kHangUp);
    }
  }
  ~TopTenLock() = default;  // closing the lock file releases the lock
  TopTenLock(const TopTenLock&) = delete;
  TopTenLock& operator=(const TopTenLock&) = delete;

 private:
  std::unique_ptr<lintel::LockFile> lock_;
};

}  // namespace

std::string TopTenDataFile(const Door& door) { return lintel::Trim(door.id.BulletinBase) + ".BUL"; }

std::string TopTenLockFile(const Door& door) { return lintel::Trim(door.id.BulletinBase) + ".LCK"; }

TopTen ReadTopTen(Door& door) {
  lintel::Files& files = door.os.files;
  const std::string data = TopTenDataFile(door);
  std::string content;
  if (lintel::FileExists(door, data)) {
    content = files.ReadAll(data);
    if (content.size() < kTopTenShortestData) {
      files.Remove(data);
      content.clear();
    }
  }
  if (content.empty()) {
    content = DefaultDataFile(door);
    files.Replace(data, content);
  }
  TopTen list = ParseTopTen(content);
  door.st.BulletinPath = list.bulletin_path;
  return list;
}

bool EnterScore(TopTen& list, int32_t score, std::string_view name) {
  auto& entries = list.entries;
  const std::string wanted = lintel::UpperCase(name);
  size_t drop = entries.size() - 1;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (lintel::UpperCase(entries[i].name) != wanted) continue;
    if (entries[i].score >= score) return false;
    drop = i;
    break;
  }
  size_t insert = 0;
  while (insert < entries.size() && entries[insert].score >= score) ++insert;
  if (insert == entries.size()) return false;
  // The entry's own older place (or entry 10) is lower than the new score, so insert <= drop.
  for (size_t i = drop; i > insert; --i) entries[i] = std::move(entries[i - 1]);
  entries[insert].score = score;
  entries[insert].name = std::string(name);
  lintel::NameCase(entries[insert].name);
  return true;
}

void AddToTopTen(Door& door, int32_t score) {
  TopTenLock lock(door);
  TopTen list = ReadTopTen(door);
  EnterScore(list, score, door.caller.UserName);
  // Written also when nothing changed, so the bulletins carry the time of the latest game.
  WriteTopTen(door, list);
}

}  // namespace bramwell
