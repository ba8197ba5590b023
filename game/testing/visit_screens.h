// The caller's screens of a visit on GameTest's door directory, as a caller sees them at the
// visit's pauses and prompts: each kind of screen as a literal, with the values of one moment
// written on it (the question, the verdict, the statistics).
#ifndef GAME_TESTING_VISIT_SCREENS_H_
#define GAME_TESTING_VISIT_SCREENS_H_

#include <array>
#include <string>

#include "platform/testing/caller_screen.h"

namespace bramwell {

// The statistics on the game screen: right answers, questions left, wrong answers, score.
struct Counters {
  int right;
  int left;
  int wrong;
  std::string score;
};

// The answers of every question in GameTest's files.
inline const std::array<std::string, 3> kFixtureAnswers = {"Answer A", "Answer B", "Answer C"};

// The screen with the pause prompt on its last row.
lintel::ScreenShot AtPause(lintel::ScreenShot shot);

// A screen file of the fixture, its one line in bright white, at the pause after it.
lintel::ScreenShot ScreenFilePause(const std::string& line);

// The game screen with a question asked and the prompt for the choice: question `number` under
// its number, or the bonus question (number 0) under its heading.
lintel::ScreenShot Asking(int number, const std::string& question,
                          const std::array<std::string, 3>& answers = kFixtureAnswers);
// The screen with the statistics written on it.
lintel::ScreenShot WithCounters(lintel::ScreenShot shot, const Counters& counters);
// A regular question's screen at the pause after its verdict.
lintel::ScreenShot Answered(int number, const std::string& question, bool right,
                            const Counters& counters,
                            const std::array<std::string, 3>& answers = kFixtureAnswers);
// The bonus question's screen at the pause after its verdict; a right answer earns 5,000.
lintel::ScreenShot BonusAnswered(const std::string& question, bool right);

// The closing screens at their pauses, with the statistics as they stand.
lintel::ScreenShot OutOfQuestions(const Counters& counters);
lintel::ScreenShot BonusEarned(const Counters& counters);
lintel::ScreenShot FinalStats(const Counters& counters);

// The message for a question file that is missing, at its pause.
lintel::ScreenShot MissingFilePause(int file);

// A caller who played today, at the pause after the two messages.
extern const lintel::ScreenShot kTurnedAway;
// The offer of the top-ten list, waiting for the answer.
extern const lintel::ScreenShot kTopTenOffer;
// The goodbye lines, the last screen of a visit.
extern const lintel::ScreenShot kGoodbye;

}  // namespace bramwell

#endif  // GAME_TESTING_VISIT_SCREENS_H_
