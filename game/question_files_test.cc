#include "game/question_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "door/serial.h"
#include "game/testing/game_fixture.h"
#include "game/testing/visit_screens.h"

namespace bramwell {
namespace {

TEST(QuestionFilesTest, NamesAndLogLines) {
  EXPECT_EQ(QuestionFileName(1), "quesnu1");
  EXPECT_EQ(QuestionFileName(34), "quesnu34");
  EXPECT_EQ(AskedLogName(1), "qask1.dat");
  EXPECT_EQ(AskedLogName(12), "qask12.dat");
  EXPECT_EQ(PickLine({3, 10}), "3,10\r\n");
  EXPECT_EQ(PickLine({12, 7}), "12,7\r\n");
}

// Every file 1-34 and record 1-10 can come from the two draws; 0, 35 and 11 never do.
TEST(QuestionFilesTest, PickOfCoversEveryQuestionAndNoOther) {
  EXPECT_EQ(PickOf(0.0, 0.0), (Pick{1, 1}));
  EXPECT_EQ(PickOf(0.9999999999, 0.9999999999), (Pick{34, 10}));
  EXPECT_EQ(PickOf(0.5, 0.5), (Pick{18, 6}));
  std::set<int> seen;
  Uniform r = SeededUniform(36249);
  for (int i = 0; i < 20000; ++i) {
    double r1 = r();
    double r2 = r();
    ASSERT_GE(r1, 0.0);
    ASSERT_LT(r1, 1.0);
    Pick p = PickOf(r1, r2);
    ASSERT_TRUE(p.file >= 1 && p.file <= 34 && p.record >= 1 && p.record <= 10);
    seen.insert(p.Index());
  }
  EXPECT_EQ(seen.size(), 340u);
}

// Callers who start in the same second on eight nodes of one BBS are not asked the same
// questions; a game seeded again on the same node and second draws the same ones.
TEST(QuestionFilesTest, GamesOfOneSecondOnSeveralNodesDrawTheirOwnQuestions) {
  auto first_picks = [](int node) {
    Uniform r = SeededUniform(GameSeed(36249, node));
    std::vector<int> picks;
    for (int i = 0; i < 3; ++i) {
      double r1 = r();
      picks.push_back(PickOf(r1, r()).Index());
    }
    return picks;
  };
  std::set<std::vector<int>> games;
  for (int node = 1; node <= 8; ++node) games.insert(first_picks(node));
  EXPECT_EQ(games.size(), 8u);
  EXPECT_EQ(first_picks(3), first_picks(3));
  EXPECT_NE(GameSeed(36250, 1), GameSeed(36249, 2));
}

TEST(QuestionFilesTest, ReadPicksTakesTwoNumbersAtATime) {
  EXPECT_EQ(ReadPicks("12,7\r\n3,10\r\n"), (std::vector<Pick>{{12, 7}, {3, 10}}));
  EXPECT_EQ(ReadPicks("1,2 3,4\n5 , 6"), (std::vector<Pick>{{1, 2}, {3, 4}, {5, 6}}));
  // Pairs that name no question are left out; a lone last number is no pair.
  EXPECT_EQ(ReadPicks("35,1\r\n1,11\r\n0,5\r\n2,2\r\n9"), (std::vector<Pick>{{2, 2}}));
}

class DrawTest : public GameTest {
 protected:
  DrawTest() {
    door.st.DoorStartMinute = 10 * 60 + 4;  // the door started at the fake clock's time
    game.AskedLog = "qask1.dat";
    game.random = SeededUniform(7);
  }
  GameState game;
};

// A draw never gives a pick of the log; with every pick asked, or asked or unreadable, there is
// none, at once.
TEST_F(DrawTest, DrawSkipsAskedPicksAndEndsWhenNoneIsLeft) {
  std::string log;
  for (int f = 1; f <= 34; ++f) {
    for (int r = 1; r <= 10; ++r) {
      if (f == 20 && r == 4) continue;
      log += PickLine({static_cast<int16_t>(f), static_cast<int16_t>(r)});
    }
  }
  dir.Write("qask1.dat", log);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DrawPick(door, game), (std::optional<Pick>{{20, 4}}));
  game.unreadable.set(static_cast<size_t>(Pick{20, 4}.Index()));
  EXPECT_EQ(DrawPick(door, game), std::nullopt);
  game.unreadable.reset();
  dir.Write("qask1.dat", log + "20,4\r\n");
  EXPECT_EQ(DrawPick(door, game), std::nullopt);
}

// A regular fetch appends the pick to the node's log, a bonus fetch to the shared log only.
TEST_F(DrawTest, FetchesReadTheRecordAndLogThePick) {
  RemoteAnsiCaller();
  WriteQuestionFiles([](int f, int) { return f % 2 ? 'B' : 'C'; });
  ASSERT_TRUE(FetchRegular(door, game, {3, 10}));
  EXPECT_EQ(TrimPadding(game.question.QuestionText), "Question 3,10");
  EXPECT_EQ(game.question.CorrectLetter, 'B');
  EXPECT_EQ(game.pick, (Pick{3, 10}));
  ASSERT_TRUE(FetchBonus(door, game, {4, 1}));
  EXPECT_EQ(game.question.CorrectLetter, 'C');
  EXPECT_EQ(dir.Read("qask1.dat"), "3,10\r\n");
  EXPECT_EQ(dir.Read("qasked.dat"), "4,1\r\n");
}

// A question file shorter than the record asked for is treated as missing for that pick only:
// the message, the pause, and no log line.
TEST_F(DrawTest, ShortQuestionFileIsMissingForThatPick) {
  RemoteAnsiCaller();
  WriteQuestionFiles([](int, int) { return 'A'; }, {}, 4);
  line.Feed("\r");
  EXPECT_FALSE(FetchRegular(door, game, {7, 5}));
  lintel::SerialFlush(door);
  EXPECT_TRUE(lintel::SameScreens(lintel::PauseScreens(line.sent), {MissingFilePause(7)}));
  EXPECT_TRUE(game.unreadable.test(static_cast<size_t>(Pick{7, 5}.Index())));
  EXPECT_FALSE(game.unreadable.test(static_cast<size_t>(Pick{7, 4}.Index())));
  EXPECT_FALSE(dir.Exists("qask1.dat"));
  EXPECT_TRUE(FetchRegular(door, game, {7, 4}));
  EXPECT_EQ(dir.Read("quesnu7").size(), 4u * 166u) << "the file is left as it was";
}

}  // namespace
}  // namespace bramwell
