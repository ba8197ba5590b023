#include "game/quiz.h"

#include <optional>
#include <string>

#include "door/display.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "game/number_text.h"
#include "game/question_files.h"
#include "game/scoring.h"
#include "game/visit_steps.h"
#include "platform/text.h"

namespace bramwell {

namespace {

using lintel::ClrEol;
using lintel::ClrMol;
using lintel::Display;
using lintel::Door;
using lintel::kLightCyan;
using lintel::kLightRed;

constexpr char kRight[] = "}That's} Right!";
constexpr char kWrong[] = "}Sorry, that's} Wrong!";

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
            {.fg = lintel::kBrightWhite, .row = 5, .col = 13, .newline = 1});
  }
  const lintel::QuestionRecord& q = game.question;
  Display(door, Shown(q.QuestionText), {.fg = lintel::kYellow, .row = 7, .col = 3, .newline = 1});
  const std::string* answers[] = {&q.AnswerA, &q.AnswerB, &q.AnswerC};
  for (int i = 0; i < 3; ++i) {
    Display(door, Shown(*answers[i]),
            {.fg = lintel::kYellow, .row = 9 + i, .centre = 1, .newline = 1});
  }
}

// The prompt and the caller's key, until it is A, B, C or Q (upper-cased).
char ReadChoice(Door& door) {
  for (;;) {
    Display(door, "[ ] Enter Choice", {.fg = kLightCyan, .row = 13, .col = 20, .newline = 1});
    std::string key = lintel::UpperCase(
        lintel::GetInput(door, 1, 0, lintel::kBrightWhite, 0, 1, "", lintel::kBrightWhite, 0, 13,
                         21, 0));
    if (key == "A" || key == "B" || key == "C" || key == "Q") return key[0];
  }
}

void Verdict(Door& door, const char* text) {
  Display(door, text, {.fg = kLightRed, .row = 14, .col = 55, .markup = 1, .newline = 1});
}

// The four values at their places, blanked first or not.
void ShowStatistics(Door& door, const GameState& game, bool blank_first) {
  struct Place {
    int row, col;
    std::string text;
  };
  const Place places[] = {
      {17, 33, lintel::SignedText(game.CorrectCount)},
      {17, 69, lintel::SignedText(game.QuestionsLeft)},
      {19, 33, lintel::SignedText(game.WrongCount)},
      {19, 61, FormatThousands(game.Score)},
  };
  if (blank_first) {
    for (const Place& p : places) ClrMol(door, p.row, p.col, 8, 0);
  }
  for (const Place& p : places) {
    Display(door, p.text, {.fg = kLightCyan, .row = p.row, .col = p.col, .markup = 1,
                           .newline = 1});
  }
}

// Blanks the question, its answers, the verdict and the question number.
void ClearQuestion(Door& door) {
  ClrEol(door, 7, 1, 0);
  for (int row = 9; row <= 11; ++row) ClrMol(door, row, 23, 30, 0);
  ClrMol(door, 14, 50, 28, 0);
  ClrMol(door, 5, 13, 3, 0);
}

// Blanks the heading and rows 7 to 14 for a closing message.
void ClearPlayArea(Door& door) {
  ClrMol(door, 5, 3, 15, 0);
  for (int row = 7; row <= 14; ++row) ClrEol(door, row, 1, 0);
}

void FinalStatsHeading(Door& door) {
  ClrEol(door, 16, 1, 0);
  Display(door, "Final Stats:", {.fg = kLightRed, .row = 16, .col = 3, .newline = 1});
}

[[noreturn]] void OutOfQuestions(Door& door, const GameState& game) {
  ClearPlayArea(door);
  Display(door, "}***} Sorry, you're out of questions for today! }***}",
          {.fg = kLightRed, .row = 10, .centre = 1, .markup = 1, .newline = 1});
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
  Display(door, "Bonus Question:", {.fg = kLightRed, .row = 5, .col = 3, .newline = 1});
}

[[noreturn]] void BonusQuestion(Door& door, GameState& game) {
  ClearPlayArea(door);
  Display(door, "}***} Congratulations!  You've earned a bonus question! }***}",
          {.fg = kLightRed, .row = 10, .centre = 1, .markup = 1, .newline = 1});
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
    Display(door, kRight, {.fg = kLightRed, .row = 13, .col = 52, .markup = 1, .newline = 1});
    Display(door, tier->message,
            {.fg = kLightRed, .row = 14, .col = 52, .markup = 1, .newline = 1});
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
