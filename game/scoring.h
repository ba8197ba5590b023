// The scoring of the game: a right answer +1,000, a wrong one -500 (never below 0), and the
// bonus question's tiers by the right answers before it.
#ifndef GAME_SCORING_H_
#define GAME_SCORING_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/game_state.h"

namespace bramwell {

inline constexpr int32_t kRightPoints = 1000;
inline constexpr int32_t kWrongPoints = 500;
// Right answers that earn the bonus question once the day's questions are used up.
inline constexpr int16_t kBonusRightAnswers = 10;

struct BonusTier {
  int32_t points;
  std::string_view message;  // with its markup
};

// Counter changes of a regular question's answer.
void ScoreRight(GameState& game);
void ScoreWrong(GameState& game);
// True when the day's questions are used up with at least 10 right answers.
bool BonusEarned(const GameState& game);
// The tier of a right bonus answer after `correct_count` right answers: 10-15 5,000, 16-19
// 7,000, 20 and more 10,000; none below 10.
std::optional<BonusTier> BonusTierFor(int16_t correct_count);
// A right bonus answer: the tier's points and one more right answer.
void ScoreBonusRight(GameState& game, const BonusTier& tier);

}  // namespace bramwell

#endif  // GAME_SCORING_H_
