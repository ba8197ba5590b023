/*
 * Checks the scoring functions with tables of cases: series of regular answers, the bonus tiers at
 * their limits, and the moment the bonus is earned. The last test covers FormatThousands, which
 * has nothing to do with the counters. The tables call the functions directly on local GameState
 * values, so no door or screen is needed.
 */
#include "game/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/number_text.h"

namespace bramwell {
namespace {

// A series of answers and what the counters show after them.
TEST(ScoringTest, AnswersChangeTheCountersAsTheTableSays) {
  // The expected values rest on a new GameState having score 0, no answers counted and question
  // number 1, so one answer leads to number 2.
  struct Case {
    const char* answers;  // R right, W wrong
    int32_t score;
    int16_t right, wrong, left, number;
  };
  // clang-format off
  const Case cases[] = {
      {"W", 0, 0, 1, 9, 2},       // a wrong first answer leaves 0, not -500
      {"RRW", 1500, 2, 1, 7, 4},  // two right, one wrong
      {"RWW", 0, 1, 2, 7, 4},     // 1,000 - 500 - 500
      {"WWR", 1000, 1, 2, 7, 4},
      {"RRRRRRRRRR", 10000, 10, 0, 0, 11},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Names the series in a failure message, since the cases share the same checks.
    SCOPED_TRACE(c.answers);
    GameState game;
    game.QuestionsLeft = 10;
    for (const char* a = c.answers; *a; ++a) *a == 'R' ? ScoreRight(game) : ScoreWrong(game);
    EXPECT_EQ(game.Score, c.score);
    EXPECT_EQ(game.CorrectCount, c.right);
    EXPECT_EQ(game.WrongCount, c.wrong);
    EXPECT_EQ(game.QuestionsLeft, c.left);
    EXPECT_EQ(game.QuestionNumber, c.number);
  }
}

// The bonus tiers by the right answers before the bonus; more than 20 right earns the highest.
TEST(ScoringTest, BonusTiersByRightAnswersBefore) {
  // The rows stand on both sides of the tier limits: 9 and 10, 15 and 16, 19 and 20.
  struct Case {
    int16_t right;
    int32_t points;  // 0: no bonus
    const char* message;
  };
  const Case cases[] = {
      {9, 0, ""},
      {10, 5000, "You earned }5,000} points!"},
      {15, 5000, "You earned }5,000} points!"},
      {16, 7000, "You earned }7,000} points!"},
      {19, 7000, "You earned }7,000} points!"},
      {20, 10000, "You earned }10,000} points!"},
      {25, 10000, "You earned }10,000} points!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    std::optional<BonusTier> tier = BonusTierFor(c.right);
    // A mismatch ends the test here, before the tier is used; the row for 9 expects none and goes
    // on to the next case.
    ASSERT_EQ(tier.has_value(), c.points != 0);
    if (!tier) continue;
    EXPECT_EQ(tier->points, c.points);
    EXPECT_EQ(tier->message, c.message);
    GameState game;
    game.CorrectCount = c.right;
    // A score as if there had been no wrong answer: 16 right give 16,000, and the bonus makes it
    // 23,000 with 17 right.
    game.Score = 1000 * c.right;
    ScoreBonusRight(game, *tier);
    EXPECT_EQ(game.Score, 1000 * c.right + c.points);
    EXPECT_EQ(game.CorrectCount, c.right + 1);
  }
}

// Each condition is broken alone: first a question is still left, then one right answer is
// missing.
TEST(ScoringTest, BonusOnlyWhenTheDayIsDoneWithTenRight) {
  GameState game;
  game.CorrectCount = 10;
  game.QuestionsLeft = 1;
  EXPECT_FALSE(BonusEarned(game));
  game.QuestionsLeft = 0;
  EXPECT_TRUE(BonusEarned(game));
  game.CorrectCount = 9;
  EXPECT_FALSE(BonusEarned(game));
}

TEST(NumberTextTest, FormatThousandsGroupsDigitsInThrees) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // 999 and 1000 surround the first separator, and -1500 shows that the sign is not counted as a
  // digit.
  const Case cases[] = {{0, "0"},
                        {500, "500"},
                        {999, "999"},
                        {1000, "1,000"},
                        {5000, "5,000"},
                        {10000, "10,000"},
                        {100000, "100,000"},
                        {1234567, "1,234,567"},
                        {999999999, "999,999,999"},
                        {-1500, "-1,500"}};
  for (const Case& c : cases) EXPECT_EQ(FormatThousands(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace bramwell
