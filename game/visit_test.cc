// Whole visits on the fakes: the caller's keys on the line, the screen places on the caller's
// side, and the files of the door directory afterwards.
#include "game/visit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "game/player_file.h"
#include "game/question_files.h"
#include "game/testing/game_fixture.h"
#include "game/testing/visit_screens.h"
#include "platform/text.h"

namespace bramwell {
namespace {

using lintel::SameScreen;
using lintel::SameScreens;
using lintel::ScreenShot;
using lintel::SplitLines;

constexpr char kRightVerdict[] =
    "\x1b[14;55f\x1b[1;31;40m\x1b[0m\x1b[1;37;40mThat's\x1b[0m\x1b[1;31;40m Right!\x1b[0m";
constexpr char kWrongVerdict[] =
    "\x1b[14;55f\x1b[1;31;40m\x1b[0m\x1b[1;37;40mSorry, that's\x1b[0m\x1b[1;31;40m Wrong!\x1b[0m";
constexpr char kLightCyanFg = 11;
constexpr char kLightRedFg = 12;

std::string PlayerBytes(const std::string& key, const std::string& date,
                        const std::string& reserved = std::string(52, '\0')) {
  std::string name = key;
  name.resize(30, ' ');
  return name + date + reserved;
}

// A score of n thousand points as the game shows it.
std::string Thousands(int n) { return std::to_string(n) + ",000"; }

// Answers: "A" for every question, Enter at each pause.
std::string Answers(int n, char letter = 'A') {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += std::string(1, letter) + "\r";
  return keys;
}

class VisitTest : public GameTest {
 protected:
  void SetUp() override {
    RemoteAnsiCaller();
    WriteQuestionFiles([](int, int) { return 'A'; });
  }

  std::vector<std::string> Lines(const std::string& name) { return SplitLines(dir.Read(name)); }
  // The text of the question of a pick in the log ("3,10").
  static std::string QuestionOf(const std::string& pick) { return "Question " + pick; }
  // The opening and rules screens at their pauses, and what follows them.
  static std::vector<ScreenShot> StartedWith(std::vector<ScreenShot> rest) {
    rest.insert(rest.begin(), {ScreenFilePause("OPEN SCREEN"), ScreenFilePause("RULES SCREEN")});
    return rest;
  }
  // A visit that answered all 340 questions right with `left` of the day's count to go: two
  // screen files, 340 verdicts and the close as out of questions, with no bonus between them.
  void ExpectAllAnsweredAndClosed(int left) {
    std::vector<std::string> asked = Lines("qask1.dat");
    ASSERT_EQ(asked.size(), 340u);
    std::vector<ScreenShot> pauses = PauseScreens();
    ASSERT_EQ(pauses.size(), 343u);
    const Counters all_right = {340, left, 0, "340,000"};
    EXPECT_TRUE(SameScreens({pauses.end() - 2, pauses.end()},
                            {Answered(340, QuestionOf(asked.back()), true, all_right),
                             OutOfQuestions(all_right)}));
  }
  // The drop file went back to the BBS in its own format: the security level "0100" as read
  // is written as a number.
  bool DropFileWrittenBack() { return Lines("DOOR.SYS").at(14) == "100"; }
};

// Ten right answers and the bonus: right earns 5,000 and shows 11 right answers; wrong changes
// nothing. The files afterwards hold the day's game.
struct BonusCase {
  char bonus_key;
  int right;
  const char* right_answers;
  const char* score;
  const char* top_entry;
};

class BonusTest : public VisitTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusTest, TenRightAnswersEarnTheBonusQuestion) {
  const BonusCase& c = GetParam();
  // Open and rules pauses, ten answers, the bonus message, the bonus answer and its pause, the
  // final statistics, and no top-ten list.
  Script("\r\r" + Answers(10) + "\r" + std::string(1, c.bonus_key) + "\r\rn");
  ASSERT_EQ(Play(), 0);
  std::vector<std::string> asked = Lines("qask1.dat");
  ASSERT_EQ(asked.size(), 10u);
  std::vector<std::string> bonus = Lines("qasked.dat");
  ASSERT_EQ(bonus.size(), 1u);

  // Each answer's verdict and statistics, the bonus, its verdict and the final statistics.
  std::vector<ScreenShot> screens;
  for (int n = 1; n <= 10; ++n) {
    screens.push_back(Answered(n, QuestionOf(asked[static_cast<size_t>(n - 1)]), true,
                               {n, 10 - n, 0, Thousands(n)}));
  }
  screens.push_back(BonusEarned({10, 0, 0, "10,000"}));
  screens.push_back(BonusAnswered(QuestionOf(bonus[0]), c.bonus_key == 'A'));
  screens.push_back(FinalStats({c.right, 0, 0, c.score}));
  EXPECT_TRUE(SameScreens(PauseScreens(), StartedWith(screens)));
  EXPECT_TRUE(SameScreen(LastScreen(), kGoodbye));

  EXPECT_TRUE(Sent(kRightVerdict));
  EXPECT_TRUE(Sent(At(5, 3, kLightRedFg, "Bonus Question:")));
  EXPECT_EQ(Sent("\x1b[14;52f\x1b[1;31;40mYou earned \x1b[0m\x1b[1;37;40m5,000\x1b[0m"),
            c.bonus_key == 'A');
  EXPECT_EQ(Sent(kWrongVerdict), c.bonus_key != 'A');
  // The final statistics close the game: right answers, questions left, wrong, score.
  const std::string heading = At(16, 3, kLightRedFg, "Final Stats:");
  ASSERT_TRUE(Sent(heading));
  std::string closing = all_sent().substr(all_sent().rfind(heading));
  EXPECT_NE(closing.find(At(17, 33, kLightCyanFg, c.right_answers)), std::string::npos);
  EXPECT_NE(closing.find(At(17, 69, kLightCyanFg, " 0")), std::string::npos);
  EXPECT_NE(closing.find(At(19, 33, kLightCyanFg, " 0")), std::string::npos);
  EXPECT_NE(closing.find(At(19, 61, kLightCyanFg, c.score)), std::string::npos);

  EXPECT_EQ(dir.Read("player.dat"), PlayerBytes(kCallerName, kToday));
  EXPECT_EQ(std::count(asked.begin(), asked.end(), bonus[0]), 0) << "bonus was asked before";
  std::vector<std::string> top = Lines("BRAMWEL.BUL");
  ASSERT_EQ(top.size(), 11u);
  EXPECT_EQ(top[1], c.top_entry);
  EXPECT_EQ(top[2], " 0 ,NO NAME");
  // Both bulletins carry the entry: the plain one in its columns, the ANSI one by cursor moves.
  std::string score = c.top_entry + 1;
  score = score.substr(0, score.find(' '));
  std::string plain = std::string(10, ' ') + " 1. John Caller";
  plain += std::string(56 - plain.size(), ' ') + std::string(10 - score.size(), ' ') + score;
  EXPECT_EQ(Lines("BRAMWEL.BLT").at(3), plain);
  EXPECT_EQ(Lines("BRAMWELG.BLT").at(3),
            "\x1b[1;31;40m\x1b[11C 1. John Caller\x1b[1;31;40m\x1b[34C" +
                std::string(10 - score.size(), ' ') + score);
}

INSTANTIATE_TEST_SUITE_P(
    RightAndWrong, BonusTest,
    ::testing::Values(BonusCase{'A', 11, " 11", "15,000", " 15000 ,John Caller"},
                      BonusCase{'B', 10, " 10", "10,000", " 10000 ,John Caller"}));

TEST_F(VisitTest, NineOfTenRightRunsOutOfQuestionsWithoutBonus) {
  options.random = PicksInOrder(
      {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}, {1, 10}});
  WriteQuestionFiles([](int, int r) { return r == 10 ? 'C' : 'A'; });
  Script("\r\r" + Answers(10) + "\rn");
  ASSERT_EQ(Play(), 0);
  std::vector<ScreenShot> screens;
  for (int n = 1; n <= 9; ++n) {
    screens.push_back(
        Answered(n, "Question 1," + std::to_string(n), true, {n, 10 - n, 0, Thousands(n)}));
  }
  screens.push_back(Answered(10, "Question 1,10", false, {9, 0, 1, "8,500"}));
  screens.push_back(OutOfQuestions({9, 0, 1, "8,500"}));
  EXPECT_TRUE(SameScreens(PauseScreens(), StartedWith(screens)));
  EXPECT_TRUE(Sent(kWrongVerdict));
  // 47 characters of plain text, centred: column 16.
  EXPECT_TRUE(Sent("\x1b[10;16f"))
      << lintel::Visible(all_sent().substr(all_sent().rfind("out of")));
  size_t out = all_sent().find("\x1b[10;16f");
  EXPECT_NE(all_sent().find(At(16, 3, kLightRedFg, "Final Stats:"), out), std::string::npos);
  EXPECT_TRUE(Sent(At(19, 61, kLightCyanFg, "8,500")));
  EXPECT_EQ(Lines("qask1.dat"), (std::vector<std::string>{"1,1", "1,2", "1,3", "1,4", "1,5", "1,6",
                                                          "1,7", "1,8", "1,9", "1,10"}));
  EXPECT_EQ(Lines("BRAMWEL.BUL")[1], " 8500 ,John Caller");
}

// A wrong first answer leaves the score at 0, not -500; "q" at the next question ends the
// visit at once, without statistics.
TEST_F(VisitTest, WrongFirstAnswerScoresZeroAndQEndsTheVisit) {
  options.random = PicksInOrder({{2, 1}, {2, 2}});
  Script(
      "\r\rB\rq"
      "n");
  ASSERT_EQ(Play(), 0);
  const Counters after_one = {0, 9, 1, "0"};
  EXPECT_TRUE(
      SameScreens(PauseScreens(), StartedWith({Answered(1, "Question 2,1", false, after_one)})));
  EXPECT_TRUE(SameScreens(ChoiceScreens(), {Asking(1, "Question 2,1"),
                                            WithCounters(Asking(2, "Question 2,2"), after_one)}));
  EXPECT_TRUE(SameScreen(LastScreen(), kGoodbye));
  EXPECT_TRUE(Sent(kWrongVerdict));
  EXPECT_TRUE(Sent(At(19, 61, kLightCyanFg, "0")));
  EXPECT_TRUE(Sent(At(19, 33, kLightCyanFg, " 1")));
  EXPECT_TRUE(Sent(At(5, 13, 15, " 2")));
  EXPECT_EQ(Lines("qask1.dat"), (std::vector<std::string>{"2,1", "2,2"}));
}

TEST_F(VisitTest, QAtTheFirstQuestionStillUsesUpTheDay) {
  Script("\r\rQn");
  ASSERT_EQ(Play(), 0);
  EXPECT_TRUE(SameScreens(PauseScreens(), StartedWith({})));
  EXPECT_TRUE(SameScreens(ChoiceScreens(), {Asking(1, QuestionOf(Lines("qask1.dat").at(0)))}));
  EXPECT_TRUE(SameScreen(LastScreen(), kGoodbye));
  EXPECT_TRUE(Sent(At(13, 20, kLightCyanFg, "[ ] Enter Choice")));
  EXPECT_EQ(dir.Read("player.dat"), PlayerBytes(kCallerName, kToday));
  // A score of 0 does not enter a fresh list.
  EXPECT_EQ(Lines("BRAMWEL.BUL")[1], " 0 ,NO NAME");
  EXPECT_TRUE(DropFileWrittenBack());
}

// A caller who played today (the name in other letter cases) is turned away: two messages,
// the pause, the top-ten question, the goodbye, and no question; the record stays as it was.
TEST_F(VisitTest, CallerWhoPlayedTodayIsTurnedAway) {
  WriteDoorSys("John Caller");
  const std::string before = PlayerBytes("SOMEONE ELSE", "12-22-1995") +
                             PlayerBytes(kCallerName, kToday, std::string(52, 'R'));
  dir.Write("player.dat", before);
  Script("\r\rn");
  ASSERT_EQ(Play(), 0);
  EXPECT_TRUE(SameScreens(PauseScreens(), {ScreenFilePause("OPEN SCREEN"), kTurnedAway}));
  EXPECT_TRUE(SameScreens(lintel::ScreensAt(all_sent(), "[Y/n] > \x1b[0m", lintel::kDoorLegend),
                          {kTopTenOffer}));
  EXPECT_TRUE(ChoiceScreens().empty());
  EXPECT_TRUE(SameScreen(LastScreen(), kGoodbye));
  EXPECT_TRUE(
      Sent("\x1b[12;15f\x1b[1;31;40mSorry....You already played \x1b[0m"
           "\x1b[1;34;40mBramwell Trivia\x1b[0m\x1b[1;31;40m today!\x1b[0m"));
  EXPECT_TRUE(Sent("\x1b[14;14f\x1b[1;31;40mPlease come back and play "));
  EXPECT_EQ(dir.Read("player.dat"), before);
  EXPECT_FALSE(dir.Exists("qask1.dat"));
}

// A missing question file is reported and not created; the game draws another pick.
TEST_F(VisitTest, MissingQuestionFileIsReportedAndAnotherQuestionDrawn) {
  std::remove(dir.File("quesnu5").c_str());
  WriteConfig("1");
  options.random = PicksInOrder({{5, 3}, {5, 4}, {6, 1}});
  Script("\r\r\rA\r\rn");
  ASSERT_EQ(Play(), 0);
  EXPECT_TRUE(SameScreens(PauseScreens(),
                          StartedWith({MissingFilePause(5),
                                       Answered(1, "Question 6,1", true, {1, 0, 0, "1,000"}),
                                       OutOfQuestions({1, 0, 0, "1,000"})})));
  // 45 characters centred: column 17.
  EXPECT_TRUE(Sent(At(12, 17, 14, "Notify SYSOP that Question file # 5 is MISSING")));
  EXPECT_EQ(all_sent().find("Question file # 5"), all_sent().rfind("Question file # 5"))
      << "the missing file is reported once";
  EXPECT_FALSE(dir.Exists("quesnu5"));
  EXPECT_EQ(Lines("qask1.dat"), (std::vector<std::string>{"6,1"}));
}

// Bytes below 32 in a question's texts are shown as blanks, never sent as control codes; a
// lower-case CorrectLetter matches no key.
TEST_F(VisitTest, BadQuestionRecordIsShownSafelyAndScoredAsStored) {
  QuestionRecord q;
  q.QuestionText = std::string("Bad\x1b[2J\r\nquestion\0", 19);
  q.AnswerA = "One\x07";
  q.AnswerB = "Two";
  q.AnswerC = "Three";
  q.CorrectLetter = 'a';
  QuestionRecordBytes bytes = EncodeQuestionRecord(q);
  dir.Write("quesnu1", std::string(bytes.data(), bytes.size()));
  WriteConfig("1");
  options.random = PicksInOrder({{1, 1}});
  Script("\r\rA\r\rn");
  ASSERT_EQ(Play(), 0);
  const std::array<std::string, 3> answers = {"One", "Two", "Three"};
  EXPECT_TRUE(SameScreens(PauseScreens(), StartedWith({Answered(1, "Bad [2J  question", false,
                                                                {0, 0, 1, "0"}, answers),
                                                       OutOfQuestions({0, 0, 1, "0"})})));
  EXPECT_TRUE(Sent(At(7, 3, 14, "Bad [2J  question  " + std::string(56, ' '))));
  EXPECT_TRUE(Sent("One " + std::string(26, ' ')));
  EXPECT_FALSE(Sent("Bad\x1b"));
  EXPECT_TRUE(Sent(kWrongVerdict));
}

// A day's count above 339: once all 340 questions are asked the game ends as out of questions
// (no bonus, since the day's count is not used up), never drawing for ever.
TEST_F(VisitTest, AllQuestionsAskedEndsTheGameAsOutOfQuestions) {
  WriteConfig("400");
  Script("\r\r" + Answers(340) + "\rn");
  ASSERT_EQ(Play(), 0);
  ExpectAllAnsweredAndClosed(60);
  std::vector<std::string> asked = Lines("qask1.dat");
  std::sort(asked.begin(), asked.end());
  EXPECT_EQ(std::unique(asked.begin(), asked.end()), asked.end()) << "a question came twice";
  EXPECT_EQ(Lines("BRAMWEL.BUL")[1], " 340000 ,John Caller");
}

// A day's count of 340 uses every question up: no bonus is offered, since none could be asked.
TEST_F(VisitTest, NoBonusIsOfferedWhenNoQuestionIsLeft) {
  WriteConfig("340");
  Script("\r\r" + Answers(340) + "\rn");
  ASSERT_EQ(Play(), 0);
  ExpectAllAnsweredAndClosed(0);
  EXPECT_FALSE(dir.Exists("qasked.dat"));
  EXPECT_EQ(Lines("BRAMWEL.BUL")[1], " 340000 ,John Caller");
}

// A question file found missing later in the game: the game screen comes back with the
// statistics as they were.
TEST_F(VisitTest, MissingQuestionFileLaterKeepsTheStatistics) {
  std::remove(dir.File("quesnu5").c_str());
  WriteConfig("2");
  options.random = PicksInOrder({{6, 1}, {5, 1}, {6, 2}});
  Script("\r\rA\r\rA\r\rn");
  ASSERT_EQ(Play(), 0);
  const Counters after_one = {1, 1, 0, "1,000"};
  EXPECT_TRUE(
      SameScreens(PauseScreens(),
                  StartedWith({Answered(1, "Question 6,1", true, after_one), MissingFilePause(5),
                               Answered(2, "Question 6,2", true, {2, 0, 0, "2,000"}),
                               OutOfQuestions({2, 0, 0, "2,000"})})));
  EXPECT_TRUE(SameScreens(ChoiceScreens(), {Asking(1, "Question 6,1"),
                                            WithCounters(Asking(2, "Question 6,2"), after_one)}));
  size_t missing = all_sent().find("Question file # 5 is MISSING");
  ASSERT_NE(missing, std::string::npos);
  size_t next = all_sent().find("Question 6,2", missing);
  ASSERT_NE(next, std::string::npos);
  std::string between = all_sent().substr(missing, next - missing);
  EXPECT_NE(between.find("GAME SCREEN"), std::string::npos);
  EXPECT_NE(between.find(At(17, 33, kLightCyanFg, " 1")), std::string::npos);
  EXPECT_NE(between.find(At(19, 61, kLightCyanFg, "1,000")), std::string::npos);
}

// Files copied from a DOS disk have upper-case names: the game finds them without regard to
// case and creates only what is missing, under its own names.
TEST_F(VisitTest, FilesOfADosDiskAreFoundWhateverTheirCase) {
  for (int f = 1; f <= kQuestionFileCount; ++f) {
    std::string name = "quesnu" + std::to_string(f);
    std::filesystem::rename(dir.File(name), dir.File("QUESNU" + std::to_string(f)));
  }
  dir.Write("PLAYER.DAT", PlayerBytes(kCallerName, "12-22-1995"));
  dir.Write("QASK1.DAT", "1,1\r\n");
  options.random = PicksInOrder({{1, 1}});
  Script("\r\rQn");
  ASSERT_EQ(Play(), 0);
  EXPECT_TRUE(SameScreens(ChoiceScreens(), {Asking(1, "Question 1,1")}));
  EXPECT_EQ(dir.Read("PLAYER.DAT"), PlayerBytes(kCallerName, kToday));
  EXPECT_FALSE(dir.Exists("player.dat"));
  EXPECT_FALSE(dir.Exists("QASK1.DAT"));
  EXPECT_EQ(dir.Read("qask1.dat"), "1,1\r\n");
}

// Node 7 deletes its stale log before the first question and leaves node 1's alone.
TEST_F(VisitTest, VisitStartsWithAFreshLogOfItsNode) {
  WriteDoorSys(kCallerName, 7);
  dir.Write("qask7.dat", "3,3\r\n4,4\r\n");
  dir.Write("qask1.dat", "2,2\r\n");
  options.random = PicksInOrder({{3, 3}});
  Script("\r\rQn");
  ASSERT_EQ(Play(), 0);
  // A pick of the previous visit may come again.
  EXPECT_TRUE(SameScreens(ChoiceScreens(), {Asking(1, "Question 3,3")}));
  EXPECT_EQ(dir.Read("qask7.dat"), "3,3\r\n");
  EXPECT_EQ(dir.Read("qask1.dat"), "2,2\r\n");
}

// A caller who hangs up at any moment has the drop file written back; from the player check
// on, the day is used up.
struct HangUpCase {
  const char* moment;
  std::string keys;  // typed before the hang-up
  bool day_used;
  size_t pauses;  // shown before the hang-up
};

class HangUpTest : public VisitTest, public ::testing::WithParamInterface<HangUpCase> {};

TEST_P(HangUpTest, HangUpAtAnyMomentEndsTheVisitAsUsual) {
  Script(GetParam().keys);
  line.HangUpAt(60000);
  ASSERT_EQ(Play(), 0);
  EXPECT_FALSE(Sent("Thank you for using "));
  EXPECT_EQ(PauseScreens().size(), GetParam().pauses);
  EXPECT_TRUE(DropFileWrittenBack());
  EXPECT_EQ(dir.Exists("player.dat") ? dir.Read("player.dat") : "",
            GetParam().day_used ? PlayerBytes(kCallerName, kToday) : "");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, HangUpTest,
    ::testing::Values(HangUpCase{"opening pause", "", false, 1},
                      HangUpCase{"first question", "\r\r", true, 2},
                      HangUpCase{"pause after an answer", "\r\rA", true, 3},
                      HangUpCase{"bonus question", "\r\r" + Answers(10) + "\r", true, 13},
                      HangUpCase{"after the bonus answer", "\r\r" + Answers(10) + "\rA", true, 14},
                      HangUpCase{"top-ten question", "\r\rQ", true, 2}));

// The caller's terminal does not answer the ANSI request: the game sends ANSI sequences all
// the same.
TEST_F(VisitTest, TerminalWithoutAnswerStillGetsAnsi) {
  door.caller.AnsiMode = lintel::kFalse;
  line.FeedAt(5000, "\r\rQn");
  ASSERT_EQ(Play(), 0);
  EXPECT_TRUE(SameScreens(ChoiceScreens(), {Asking(1, QuestionOf(Lines("qask1.dat").at(0)))}));
  EXPECT_TRUE(Sent(At(13, 20, kLightCyanFg, "[ ] Enter Choice")));
}

// Faults of the game's own steps go to the error log with line 0 and end the program.
TEST_F(VisitTest, ConfigurationWithFewerThanFiveItemsIsAFault) {
  dir.Write("bramwell.cfg", "DOOR.SYS\r\nTest BBS\r\nSysop\r\nName\r\n");
  Script("\r");
  EXPECT_NE(Play(), 0);
  EXPECT_EQ(dir.Read("LINTEL.ERR").rfind("Lintel: ERROR #  62  in Line 0  ON 12-23-1995 AT ", 0),
            0u)
      << dir.Read("LINTEL.ERR");
  EXPECT_TRUE(SameScreens(PauseScreens(), {ScreenFilePause("OPEN SCREEN")}));
  EXPECT_TRUE(ChoiceScreens().empty());
  // The day is used up: the player check ran before the count was read.
  EXPECT_EQ(dir.Read("player.dat"), PlayerBytes(kCallerName, kToday));
}

}  // namespace
}  // namespace bramwell
