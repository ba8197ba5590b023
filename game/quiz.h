// The question game: the day's questions on the game screen ("main.ans"), the caller's choice
// A, B or C, the verdict and the running statistics, then either the end of the questions or,
// after ten or more right answers, the bonus question and the final statistics. Every way out
// ends the visit (EndOfVisit) with the score of that moment.
//
// Places on the game screen: question number (5, 13) or "Bonus Question:" (5, 3); question
// (7, 3); answers centred on rows 9-11; prompt "[ ] Enter Choice" at (13, 20), the key read at
// (13, 21); verdict (14, 55), a right bonus answer at (13, 52) and (14, 52); right answers
// (17, 33), questions left (17, 69), wrong answers (19, 33), score (19, 61); "Final Stats:"
// (16, 3).
#ifndef GAME_QUIZ_H_
#define GAME_QUIZ_H_

#include "door/door.h"
#include "game/game_state.h"

namespace bramwell {

// Plays the game from its first question. Does not return.
[[noreturn]] void PlayGame(lintel::Door& door, GameState& game);

}  // namespace bramwell

#endif  // GAME_QUIZ_H_
