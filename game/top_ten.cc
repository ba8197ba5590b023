// The top-ten list: reading the data file, entering a score, and the update under the lock that
// keeps the nodes of a BBS from losing each other's scores.
#include "game/top_ten.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "door/dosutil.h"
#include "door/screen_ops.h"
#include "door/serial.h"
#include "doordir/top_ten_file.h"
#include "dropfile/conversions.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace bramwell {

using lintel::Door;

namespace {

// Lines of the data file: the bulletin path and the ten entries.
constexpr size_t kDataLines = 11;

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

}  // namespace

std::string TopTenDataFile(const Door& door) { return TopTenDataFileName(door.id.BulletinBase); }

std::string TopTenLockFile(const Door& door) { return lintel::Trim(door.id.BulletinBase) + ".LCK"; }

TopTen ParseTopTen(std::string_view content) {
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
    // A list written before names were cleaned, or edited by hand, goes out clean as well.
    list.entries[i].name = lintel::ControlsAsBlanks(std::string_view(line).substr(comma + 1));
  }
  return list;
}

std::string TopTenDataText(const TopTen& list) {
  std::string text = list.bulletin_path + "\r\n";
  for (const TopTenEntry& entry : list.entries) {
    text += lintel::SignedText(entry.score) + " ," + entry.name + "\r\n";
  }
  return text;
}

std::optional<std::string> ReadDataHead(Door& door, size_t max_lines) {
  lintel::Files& files = door.os.files;
  const std::string data = TopTenDataFile(door);
  std::unique_ptr<lintel::InputFile> file = files.OpenInput(data);
  if (file->Size() < static_cast<int64_t>(kTopTenShortestData)) {
    file.reset();
    files.Remove(data);
    return std::nullopt;
  }
  lintel::LineReader reader(std::move(file));
  std::string head, line, end;
  for (size_t n = 0; n < max_lines && reader.Next(line, &end); ++n) head += line + end;
  return head;
}

TopTen ReadTopTen(Door& door) {
  const std::string data = TopTenDataFile(door);
  std::optional<std::string> content;
  if (lintel::FileExists(door, data)) content = ReadDataHead(door, kDataLines);
  if (!content) {
    // Created only where no file is: one that is there but cannot be read (its permissions)
    // is a fault, never overwritten with an empty list.
    if (lintel::FileMissing(door, data)) {
      // Not flushed: the update replaces it again, and a file lost in a crash is made anew.
      content = DefaultDataFile(door);
      door.os.files.Replace(data, *content, lintel::Files::Flush::kNone);
    } else {
      content = ReadDataHead(door, kDataLines);
    }
  }
  TopTen list = ParseTopTen(content.value_or(""));
  door.st.BulletinPath = list.bulletin_path;
  return list;
}

bool EnterScore(TopTen& list, int32_t score, std::string_view caller_name) {
  auto& entries = list.entries;
  // A drop file can hold any byte in a name: a line end or end-of-file mark would cut its line
  // of the data file, and an ESC would reach every caller who views the list.
  std::string name = lintel::ControlsAsBlanks(caller_name);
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
  entries[insert].name = std::move(name);
  lintel::NameCase(entries[insert].name);
  return true;
}

void AddToTopTen(Door& door, int32_t score) {
  {
    TopTenLock lock(door);
    TopTen list = ReadTopTen(door);
    EnterScore(list, score, door.caller.UserName);
    // Written also when nothing changed, so the bulletins carry the time of the latest game.
    WriteTopTen(door, list);
  }
  // The new data file is whole on the disk; its name is made lasting once the other nodes may
  // go on, so that none of them waits for this flush.
  door.os.files.FlushReplace(TopTenDataFile(door));
}

}  // namespace bramwell
