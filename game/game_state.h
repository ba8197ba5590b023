// The state of one visit's game: the counters on the screen, the current pick and question,
// this node's asked-question log and the random draws. One GameState lives for the visit.
#ifndef GAME_GAME_STATE_H_
#define GAME_GAME_STATE_H_

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>

#include "doordir/question_record.h"

namespace bramwell {

inline constexpr int kPickCount = kQuestionFileCount * kQuestionsPerFile;

// A question: file number 1-34 (quesnu1 ... quesnu34) and record number 1-10.
struct Pick {
  int16_t file = 0;
  int16_t record = 0;
  bool operator==(const Pick&) const = default;
  // 0 to 339.
  int Index() const { return (file - 1) * kQuestionsPerFile + (record - 1); }
};

// Numbers uniform in [0, 1).
using Uniform = std::function<double()>;
// A uniform generator seeded with `seed` (the game seeds it with GameSeed).
Uniform SeededUniform(uint32_t seed);
// The seed of a game: the time of day (seconds since midnight) and the node it is played on,
// so that callers who start in the same second on several nodes get questions of their own.
uint32_t GameSeed(int32_t seconds_of_day, int node);

struct GameState {
  int16_t QuestionsLeft = 0;
  int16_t CorrectCount = 0;
  int16_t WrongCount = 0;
  int32_t Score = 0;
  int16_t QuestionNumber = 1;
  Pick pick;
  QuestionRecord question;
  std::string AskedLog;  // "qask" + node number + ".dat"
  // Picks found unreadable in this visit (a missing or short question file): never drawn
  // again, so a game with broken files still ends.
  std::bitset<kPickCount> unreadable;
  Uniform random;
};

}  // namespace bramwell

#endif  // GAME_GAME_STATE_H_
