// Where the game writes on its screen, "main.ans": the rows and columns of the question, the
// answers, the caller's choice, the verdict and the counters, and the cells it blanks between
// questions and before a closing message. The screen's art leaves these places free
// (game/screens/screens_test.cc holds it to that).
#ifndef GAME_SCREEN_PLACES_H_
#define GAME_SCREEN_PLACES_H_

namespace bramwell {

struct ScreenPlace {
  int row;
  int col;
};

// Cells the game blanks on one row: `width` of them from `col`.
struct ScreenSpan {
  int row;
  int col;
  int width;
};

// --- the question ---
inline constexpr ScreenPlace kQuestionNumber{5, 13};  // a regular question's number, " 12"
inline constexpr ScreenPlace kBonusHeading{5, 3};     // "Bonus Question:" in its place
inline constexpr ScreenPlace kQuestionText{7, 3};
// Answers A, B and C on this row and the two below it, each centred on the row.
inline constexpr int kFirstAnswerRow = 9;
inline constexpr int kAnswerCount = 3;

// --- the choice and the verdict ---
inline constexpr ScreenPlace kChoicePrompt{13, 20};  // "[ ] Enter Choice"
inline constexpr ScreenPlace kChoiceKey{13, 21};     // the key is read inside the brackets
inline constexpr ScreenPlace kVerdict{14, 55};
// A right bonus answer: "That's Right!" and below it the points it earned.
inline constexpr ScreenPlace kBonusRight{13, 52};
inline constexpr ScreenPlace kBonusPoints{14, 52};

// --- the counters, each blanked over this many cells before it is written again ---
inline constexpr ScreenPlace kRightAnswers{17, 33};
inline constexpr ScreenPlace kQuestionsLeft{17, 69};
inline constexpr ScreenPlace kWrongAnswers{19, 33};
inline constexpr ScreenPlace kScore{19, 61};
inline constexpr int kCounterWidth = 8;

// --- the closing messages ---
inline constexpr int kClosingMessageRow = 10;  // centred
inline constexpr ScreenPlace kFinalStatsHeading{16, 3};

// --- blanked after each answer: the question (its whole row from column 1), the answers, the
// verdict and the question number ---
inline constexpr ScreenSpan kAnswerSpan{kFirstAnswerRow, 23, 30};  // on each answer row
inline constexpr ScreenSpan kVerdictSpan{kVerdict.row, 50, 28};
inline constexpr ScreenSpan kQuestionNumberSpan{kQuestionNumber.row, kQuestionNumber.col, 3};

// --- blanked before a closing message: the heading, and every row from the question's to the
// verdict's (from column 1) ---
inline constexpr ScreenSpan kHeadingSpan{kBonusHeading.row, kBonusHeading.col, 15};
inline constexpr int kPlayAreaLastRow = kVerdict.row;

}  // namespace bramwell

#endif  // GAME_SCREEN_PLACES_H_
