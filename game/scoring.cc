/*
 * Keeps the counters of a GameState as questions are answered. A regular answer uses up a
 * question, which BonusEarned waits for; a bonus answer leaves QuestionsLeft and QuestionNumber
 * alone.
 */
#include "game/scoring.h"

namespace bramwell {

void ScoreRight(GameState& game) {
  game.Score += kRightPoints;
  ++game.CorrectCount;
  --game.QuestionsLeft;
  ++game.QuestionNumber;
}

void ScoreWrong(GameState& game) {
  // With scores in steps of 500, the smallest positive one is 500, which drops to 0.
  game.Score = game.Score > 0 ? game.Score - kWrongPoints : 0;
  ++game.WrongCount;
  --game.QuestionsLeft;
  ++game.QuestionNumber;
}

bool BonusEarned(const GameState& game) {
  return game.QuestionsLeft == 0 && game.CorrectCount >= kBonusRightAnswers;
}

std::optional<BonusTier> BonusTierFor(int16_t correct_count) {
  if (correct_count < kBonusRightAnswers) return std::nullopt;
  if (correct_count <= 15) return BonusTier{5000, "You earned }5,000} points!"};
  if (correct_count <= 19) return BonusTier{7000, "You earned }7,000} points!"};
  // 20, and more with a day's count above 20: the highest tier.
  return BonusTier{10000, "You earned }10,000} points!"};
}

void ScoreBonusRight(GameState& game, const BonusTier& tier) {
  game.Score += tier.points;
  ++game.CorrectCount;
}

}  // namespace bramwell
