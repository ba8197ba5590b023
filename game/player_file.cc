// The player check: the records are read from the first on, in blocks (one lock and one read
// for each block under the network flag), until the caller's key is found; a caller not found
// gets a new record after the last whole one.
#include "game/player_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "game/record_lock.h"
#include "platform/clock.h"
#include "platform/fault.h"
#include "platform/text.h"

namespace bramwell {

namespace {

using lintel::RecordFile;

// Records read with one lock and one read.
constexpr int32_t kScanBlockRecords = 256;
// The byte that guards appending: past the last byte of the largest file, so no record lock
// ever covers it, but the maintenance program's whole-file lock does.
constexpr int64_t kAppendGateOffset = int64_t{kMaxPlayerRecords} * kPlayerRecordSize;

int64_t OffsetOf(int32_t index) { return int64_t{index} * kPlayerRecordSize; }

// The number of whole records; a partial record at the end does not count.
int32_t RecordCount(RecordFile& file) {
  int64_t count = file.Size() / static_cast<int64_t>(kPlayerRecordSize);
  if (count > kMaxPlayerRecords) {
    throw lintel::Fault(lintel::kFaultOverflow, 0, "player file holds over 32767 records");
  }
  return static_cast<int32_t>(count);
}

struct Found {
  int32_t index;  // from 0
  PlayerRecord record;
};

// The first record from `from` up to `to` (indexes from 0) whose name is `key`.
std::optional<Found> FindPlayer(lintel::Door& door, RecordFile& file, const std::string& key,
                                int32_t from, int32_t to, bool locking) {
  std::vector<char> block;
  for (int32_t first = from; first < to; first += kScanBlockRecords) {
    int32_t n = std::min(kScanBlockRecords, to - first);
    size_t bytes = static_cast<size_t>(n) * kPlayerRecordSize;
    block.resize(bytes);
    size_t got;
    {
      std::optional<RangeLock> lock;
      if (locking) lock.emplace(door, file, OffsetOf(first), static_cast<int64_t>(bytes));
      got = file.ReadAt(OffsetOf(first), block.data(), bytes);
    }
    int32_t whole = static_cast<int32_t>(got / kPlayerRecordSize);
    for (int32_t i = 0; i < whole; ++i) {
      const char* rec = block.data() + static_cast<size_t>(i) * kPlayerRecordSize;
      if (std::string_view(rec, kPlayerNameWidth) == key) {
        return Found{first + i, DecodePlayerRecord(rec)};
      }
    }
    if (whole < n) break;  // the file is shorter than it was counted
  }
  return std::nullopt;
}

void WriteRecord(lintel::Door& door, RecordFile& file, int32_t index, const PlayerRecord& record,
                 bool locking) {
  PlayerRecordBytes bytes = EncodePlayerRecord(record);
  std::optional<RangeLock> lock;
  if (locking) lock.emplace(door, file, OffsetOf(index), static_cast<int64_t>(kPlayerRecordSize));
  file.WriteAt(OffsetOf(index), bytes.data(), bytes.size());
}

}  // namespace

std::string PlayerKey(std::string_view user_name) {
  return PlayerNameField(lintel::UpperCase(user_name));
}

PlayerCheck CheckPlayer(lintel::Door& door, std::unique_ptr<RecordFile>& kept_open) {
  const std::string key = PlayerKey(door.caller.UserName);
  const std::string today = lintel::DateText(door.os.clock.Now());
  const bool locking = door.caller.NetworkFlag != 0;

  std::unique_ptr<RecordFile> file = door.os.files.OpenRecords(kPlayerFileName, true);
  const int32_t counted = RecordCount(*file);
  std::optional<Found> found = FindPlayer(door, *file, key, 0, counted, locking);

  if (!found) {
    // Counting and appending under one lock, taken whatever the network flag says: a node that
    // appended meanwhile has made the file longer, and its records are looked at too (the same
    // caller on two nodes at once).
    RangeLock gate(door, *file, kAppendGateOffset, 1);
    const int32_t count = RecordCount(*file);
    if (count > counted) found = FindPlayer(door, *file, key, counted, count, locking);
    if (!found) {
      if (count >= kMaxPlayerRecords) {
        throw lintel::Fault(lintel::kFaultOverflow, 0, "player file is full");
      }
      PlayerRecord record;
      record.PlayerName = key;
      record.LastPlayed = today;
      WriteRecord(door, *file, count, record, locking);
      return PlayerCheck::kMayPlay;
    }
  }

  if (found->record.LastPlayed == today) {
    kept_open = std::move(file);
    return PlayerCheck::kPlayedToday;
  }
  found->record.LastPlayed = today;
  WriteRecord(door, *file, found->index, found->record, locking);
  return PlayerCheck::kMayPlay;
}

}  // namespace bramwell
