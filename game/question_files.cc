#include "game/question_files.h"

#include <cmath>
#include <memory>
#include <random>

#include "door/display.h"
#include "door/dosutil.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "dropfile/conversions.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace bramwell {

namespace {

using lintel::Door;

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\r' || c == '\n'; }

int WholePart(double r, int n) {
  int v = static_cast<int>(std::floor(r * n));
  return v < 0 ? 0 : (v >= n ? n - 1 : v);
}

// The pick's record, or nothing when its file is missing or shorter than the record. Only the
// records up to the pick's are read.
std::optional<QuestionRecordBytes> ReadRecord(Door& door, const Pick& pick, bool& file_missing) {
  const std::string name = QuestionFileName(pick.file);
  file_missing = lintel::FileMissing(door, name) != 0;
  if (file_missing) return std::nullopt;
  const size_t wanted = static_cast<size_t>(pick.record) * kQuestionRecordSize;
  const std::string bytes = lintel::ReadHead(door.os.files, name, wanted);
  if (bytes.size() < wanted) return std::nullopt;
  QuestionRecordBytes record;
  std::copy_n(bytes.data() + wanted - kQuestionRecordSize, record.size(), record.begin());
  return record;
}

// The caller learns that a question file cannot be read; the pick, or its whole file when it is
// missing, is not drawn again in this visit.
void ReportUnreadable(Door& door, GameState& game, const Pick& pick, bool file_missing) {
  lintel::ClearScreen(door, lintel::kBlack);
  lintel::Display(door,
                  "Notify SYSOP that Question file #" + lintel::SignedText(pick.file) +
                      " is MISSING",
                  {.fg = lintel::kYellow, .row = 12, .centre = 1, .markup = 1, .newline = 1});
  lintel::Pause(door);
  if (!file_missing) {
    game.unreadable.set(static_cast<size_t>(pick.Index()));
    return;
  }
  for (int r = 1; r <= kQuestionsPerFile; ++r) {
    game.unreadable.set(static_cast<size_t>(Pick{pick.file, static_cast<int16_t>(r)}.Index()));
  }
}

bool Fetch(Door& door, GameState& game, const Pick& pick, const std::string& log) {
  bool file_missing = false;
  std::optional<QuestionRecordBytes> record = ReadRecord(door, pick, file_missing);
  if (!record) {
    ReportUnreadable(door, game, pick, file_missing);
    return false;
  }
  game.pick = pick;
  game.question = DecodeQuestionRecord(*record);
  door.os.files.Append(log, PickLine(pick));
  return true;
}

}  // namespace

std::string AskedLogName(int node) { return "qask" + lintel::NumberText(node) + ".dat"; }

std::string PickLine(const Pick& pick) {
  return lintel::NumberText(pick.file) + "," + lintel::NumberText(pick.record) + "\r\n";
}

std::vector<Pick> ReadPicks(std::string_view content) {
  std::vector<int64_t> numbers;
  size_t i = 0;
  while (i < content.size()) {
    while (i < content.size() && IsSeparator(content[i])) ++i;
    size_t start = i;
    while (i < content.size() && !IsSeparator(content[i])) ++i;
    if (i > start) {
      double v = lintel::NumberValue(content.substr(start, i - start));
      numbers.push_back(std::isfinite(v) && std::fabs(v) < 1e9 ? std::llround(v) : 0);
    }
  }
  std::vector<Pick> picks;
  for (size_t k = 0; k + 1 < numbers.size(); k += 2) {
    if (numbers[k] < 1 || numbers[k] > kQuestionFileCount) continue;
    if (numbers[k + 1] < 1 || numbers[k + 1] > kQuestionsPerFile) continue;
    picks.push_back({static_cast<int16_t>(numbers[k]), static_cast<int16_t>(numbers[k + 1])});
  }
  return picks;
}

Pick PickOf(double r1, double r2) {
  return {static_cast<int16_t>(WholePart(r1, kQuestionFileCount) + 1),
          static_cast<int16_t>(WholePart(r2, kQuestionsPerFile) + 1)};
}

namespace {

// The picks that a draw may not give: those listed in AskedLog and those known to be unreadable.
std::bitset<kPickCount> ExcludedPicks(Door& door, const GameState& game) {
  std::bitset<kPickCount> excluded = game.unreadable;
  if (!lintel::FileMissing(door, game.AskedLog)) {
    for (const Pick& p : ReadPicks(door.os.files.ReadAll(game.AskedLog))) {
      excluded.set(static_cast<size_t>(p.Index()));
    }
  }
  return excluded;
}

}  // namespace

bool PickRemains(Door& door, const GameState& game) { return !ExcludedPicks(door, game).all(); }

std::optional<Pick> DrawPick(Door& door, GameState& game) {
  // The log is read once a draw; a pick drawn again is checked against the same list.
  const std::bitset<kPickCount> excluded = ExcludedPicks(door, game);
  if (excluded.all()) return std::nullopt;
  for (;;) {
    double r1 = game.random();
    double r2 = game.random();
    Pick pick = PickOf(r1, r2);
    if (!excluded.test(static_cast<size_t>(pick.Index()))) return pick;
  }
}

bool FetchRegular(Door& door, GameState& game, const Pick& pick) {
  return Fetch(door, game, pick, game.AskedLog);
}

bool FetchBonus(Door& door, GameState& game, const Pick& pick) {
  return Fetch(door, game, pick, kBonusLogName);
}

uint32_t GameSeed(int32_t seconds_of_day, int node) {
  // A day has fewer than 2^17 seconds: the node goes above them, and no two (second, node)
  // pairs of nodes below 2^15 share a seed.
  return static_cast<uint32_t>(seconds_of_day) ^ (static_cast<uint32_t>(node) << 17);
}

Uniform SeededUniform(uint32_t seed) {
  auto generator = std::make_shared<std::mt19937>(seed);
  // A 32-bit draw over 2^32: exact in a double, and never 1.
  return [generator] { return static_cast<double>((*generator)()) / 4294967296.0; };
}

}  // namespace bramwell
