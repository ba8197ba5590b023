#include "game/quiz.h"

#include <optional>
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "game/number_text.h"
#include "game/question_files.h"
#include "game/scoring.h"
#include "game/screen_places.h"
#include "game/visit_steps.h"
#include "platform/text.h"

namespace bramwell {

namespace {

using lintel::ClrEol;
using lintel::ClrMol;
using lintel::Display;
using lintel::Door;
using lintel::kBlack;
using lintel::kLightCyan;
using lintel::kLightRed;

constexpr char kRight[] = "}That's} Right!";
constexpr char kWrong[] = "}Sorry, that's} Wrong!";

// `args` with the row and the column of `place`.
lintel::DisplayArgs At(const ScreenPlace& place, lintel::DisplayArgs args) {
  args.row = place.row;
  args.col = place.col;
  return args;
}

// A stored text as shown: every byte of the field, with bytes below 32 (which would move the
// caller's cursor or start a control sequence) shown as blanks.
std::string Shown(const std::string& field) {
  std::string text = field;
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return text;
}

void ShowQuestion(Door& door, const GameState& game, bool numbered) {
  if (numbered) {
    Display(door, lintel::SignedText(game.QuestionNumber),
            At(kQuestionNumber, {.fg = lintel::kBrightWhite, .newline = 1}));
  }
  const QuestionRecord& q = game.question;
  Display(door, Shown(q.QuestionText), At(kQuestionText, {.fg = lintel::kYellow, .newline = 1}));
  const std::string* answers[kAnswerCount] = {&q.AnswerA, &q.AnswerB, &q.AnswerC};
  for (int i = 0; i < kAnswerCount; ++i) {
    Display(door, Shown(*answers[i]),
            {.fg = lintel::kYellow, .row = kFirstAnswerRow + i, .centre = 1, .newline = 1});
  }
}

// The prompt and the caller's key, until it is A, B, C or Q (upper-cased).
char ReadChoice(Door& door) {
  for (;;) {
    Display(door, "[ ] Enter Choice", At(kChoicePrompt, {.fg = kLightCyan, .newline = 1}));
    const std::string& typed = lintel::GetInput(door, {.max_length = 1,
                                                       .echo_fg = lintel::kBrightWhite,
                                                       .auto_return = 1,
                                                       .prompt_fg = lintel::kBrightWhite,
                                                       .prompt_row = kChoiceKey.row,
                                                       .prompt_col = kChoiceKey.col});
    std::string key = lintel::UpperCase(typed);
    if (key == "A" || key == "B" || key == "C" || key == "Q") return key[0];
  }
}

void Verdict(Door& door, const char* text) {
  Display(door, text, At(kVerdict, {.fg = kLightRed, .markup = 1, .newline = 1}));
}

// Blanks the cells of a span.
void Blank(Door& door, const ScreenSpan& span) {
  ClrMol(door, span.row, span.col, span.width, kBlack);
}

// The four values at their places, blanked first or not.
void ShowStatistics(Door& door, const GameState& game, bool blank_first) {
  struct Counter {
    ScreenPlace place;
    std::string text;
  };
  const Counter counters[] = {
      {kRightAnswers, lintel::SignedText(game.CorrectCount)},
      {kQuestionsLeft, lintel::SignedText(game.QuestionsLeft)},
      {kWrongAnswers, lintel::SignedText(game.WrongCount)},
      {kScore, FormatThousands(game.Score)},
  };
  if (blank_first) {
    for (const Counter& c : counters) Blank(door, {c.place.row, c.place.col, kCounterWidth});
  }
  for (const Counter& c : counters) {
    Display(door, c.text, At(c.place, {.fg = kLightCyan, .markup = 1, .newline = 1}));
  }
}

// Blanks the question, its answers, the verdict and the question number.
void ClearQuestion(Door& door) {
  ClrEol(door, kQuestionText.row, 1, kBlack);
  for (int i = 0; i < kAnswerCount; ++i) {
    Blank(door, {kAnswerSpan.row + i, kAnswerSpan.col, kAnswerSpan.width});
  }
  Blank(door, kVerdictSpan);
  Blank(door, kQuestionNumberSpan);
}

// Blanks the heading and the rows from the question to the verdict for a closing message.
void ClearPlayArea(Door& door) {
  Blank(door, kHeadingSpan);
  for (int row = kQuestionText.row; row <= kPlayAreaLastRow; ++row) ClrEol(door, row, 1, kBlack);
}

void FinalStatsHeading(Door& door) {
  ClrEol(door, kFinalStatsHeading.row, 1, kBlack);
  Display(door, "Final Stats:", At(kFinalStatsHeading, {.fg = kLightRed, .newline = 1}));
}

[[noreturn]] void OutOfQuestions(Door& door, const GameState& game) {
  ClearPlayArea(door);
  Display(door, "}***} Sorry, you're out of questions for today! }***}",
          {.fg = kLightRed, .row = kClosingMessageRow, .centre = 1, .markup = 1, .newline = 1});
  FinalStatsHeading(door);
  lintel::Pause(door);
  EndOfVisit(door, game.Score);
}

[[noreturn]] void FinalStatistics(Door& door, const GameState& game) {
  ClearPlayArea(door);
  FinalStatsHeading(door);
  ShowStatistics(door, game, false);
  lintel::Pause(door);
  EndOfVisit(door, game.Score);
}

// The game screen again with its heading, for the bonus question.
void BonusScreen(Door& door) {
  ShowScreen(door, "main.ans");
  Display(door, "Bonus Question:", At(kBonusHeading, {.fg = kLightRed, .newline = 1}));
}

[[noreturn]] void BonusQuestion(Door& door, GameState& game) {
  ClearPlayArea(door);
  Display(door, "}***} Congratulations!  You've earned a bonus question! }***}",
          {.fg = kLightRed, .row = kClosingMessageRow, .centre = 1, .markup = 1, .newline = 1});
  lintel::Pause(door);
  BonusScreen(door);
  for (;;) {
    std::optional<Pick> pick = DrawPick(door, game);
    // No question left that can be read: the game closes with the statistics as they are.
    if (!pick) FinalStatistics(door, game);
    if (FetchBonus(door, game, *pick)) break;
    BonusScreen(door);
  }
  ShowQuestion(door, game, false);
  char choice = ReadChoice(door);
  if (choice == 'Q') EndOfVisit(door, game.Score);
  std::optional<BonusTier> tier = BonusTierFor(game.CorrectCount);
  if (choice == game.question.CorrectLetter && tier) {
    ScoreBonusRight(game, *tier);
    Display(door, kRight, At(kBonusRight, {.fg = kLightRed, .markup = 1, .newline = 1}));
    Display(door, tier->message, At(kBonusPoints, {.fg = kLightRed, .markup = 1, .newline = 1}));
  } else {
    Verdict(door, kWrong);
  }
  lintel::Pause(door);
  FinalStatistics(door, game);
}

// Draws and fetches the next regular question; false when none can be read any more. A
// question file that cannot be read cleared the screen for its message, so the game screen
// comes back before the next draw, with the statistics once a question was answered.
bool NextQuestion(Door& door, GameState& game) {
  for (;;) {
    std::optional<Pick> pick = DrawPick(door, game);
    if (!pick) return false;
    if (FetchRegular(door, game, *pick)) return true;
    ShowScreen(door, "main.ans");
    if (game.QuestionNumber > 1) ShowStatistics(door, game, false);
  }
}

}  // namespace

void PlayGame(Door& door, GameState& game) {
  for (;;) {
    if (!NextQuestion(door, game)) OutOfQuestions(door, game);
    ShowQuestion(door, game, true);
    char choice = ReadChoice(door);
    if (choice == 'Q') EndOfVisit(door, game.Score);
    if (choice == game.question.CorrectLetter) {
      Verdict(door, kRight);
      ScoreRight(game);
    } else {
      Verdict(door, kWrong);
      ScoreWrong(game);
    }
    ShowStatistics(door, game, true);
    lintel::Pause(door);
    ClearQuestion(door);
    if (game.QuestionsLeft == 0) {
      // The bonus is offered only when a question is left to ask (a day's count of 340 asks
      // them all).
      if (BonusEarned(game) && PickRemains(door, game)) BonusQuestion(door, game);
      OutOfQuestions(door, game);
    }
  }
}

}  // namespace bramwell
