/*
 * Builds the screens a test expects, each as a text and a map with a colour letter under each
 * printed character. The functions copy a base screen, write the values of the moment over it and,
 * where the base lacks it, add the pause prompt; the bases themselves stay unchanged. Some wording
 * comes from the files GameTest writes, such as "GAME SCREEN" in main.ans, and has to change
 * together with them.
 */
#include "game/testing/visit_screens.h"

namespace bramwell {

using lintel::Put;
using lintel::ScreenShot;
using lintel::Shot;

namespace {

constexpr int kRows = 23;

// The fixture's game screen with a question's answers and the prompt, before any value.
const ScreenShot kGameScreen = Shot(R"(
GAME SCREEN







                        Answer A
                        Answer B
                        Answer C

                   [ ] Enter Choice










)",
                                    R"(
WWWW WWWWWW







                        YYYYYY Y
                        YYYYYY Y
                        YYYYYY Y

                   C C CCCCC CCCCCC










)");

// The closing screen when the questions ran out, before the statistics.
const ScreenShot kOutOfQuestions = Shot(R"(
GAME SCREEN








               *** Sorry, you're out of questions for today! ***





  Final Stats:






                          Press <ENTER> to Continue
)",
                                        R"(
WWWW WWWWWW








               WWW RRRRRR RRRRRR RRR RR RRRRRRRRR RRR RRRRRR WWW





  RRRRR RRRRRR






                          RRRRR R*****R RR RRRRRRRR
)");

// Text and colour map both need all 23 rows, here as empty lines, for later writes to land on.
ScreenShot Blank() { return {std::string(kRows, '\n'), std::string(kRows, '\n')}; }

// A number that is not negative gets a blank where the minus would stand: 5 becomes " 5" and -3
// stays "-3". A value put at column 33 thus shows its first digit at column 34.
std::string Counter(int value) { return (value >= 0 ? " " : "") + std::to_string(value); }

}  // namespace

const ScreenShot kTurnedAway = Shot(R"(











              Sorry....You already played Bramwell Trivia today!

             Please come back and play Bramwell Trivia tomorrow.








                          Press <ENTER> to Continue
)",
                                    R"(











              RRRRRRRRRRRR RRRRRRR RRRRRR BBBBBBBB BBBBBB RRRRRR

             RRRRRR RRRR RRRR RRR RRRR BBBBBBBB BBBBBB RRRRRRRRR








                          RRRRR R*****R RR RRRRRRRR
)");

// No pause prompt here: the visit is waiting for the answer to the question itself.
const ScreenShot kTopTenOffer = Shot(R"(










                Would you like to see the Top Ten List? [Y/n] >












)",
                                     R"(










                YYYYY YYY YYYY YY YYY YYY YYY YYY YYYYY YYYYY Y












)");

// "Test BBS" is the second line of the bramwell.cfg that GameTest writes; another name there
// changes both the text and its colour map here.
const ScreenShot kGoodbye = Shot(R"(

                         Thank you for using BRAMQUIZ

                     Please wait while Test BBS reloads.



















)",
                                 R"(

                         YYYYY YYY YYY YYYYY RRRRRRRR

                     CCCCCC CCCC CCCCC MMMM MMM CCCCCCCC



















)");

ScreenShot AtPause(ScreenShot shot) {
  Put(shot, kRows, 27, "Press <ENTER> to Continue", "RRRRR R*****R RR RRRRRRRR");
  return shot;
}

// The fixture's screen files hold a single line, so everything between row 1 and the prompt stays
// blank.
ScreenShot ScreenFilePause(const std::string& line) {
  ScreenShot shot = Blank();
  Put(shot, 1, 1, line, 'W');
  return AtPause(shot);
}

ScreenShot Asking(int number, const std::string& question,
                  const std::array<std::string, 3>& answers) {
  ScreenShot shot = kGameScreen;
  if (number > 0) {
    Put(shot, 5, 13, Counter(number), 'W');
  } else {
    Put(shot, 5, 3, "Bonus Question:", 'R');
  }
  Put(shot, 7, 3, question, 'Y');
  for (int i = 0; i < 3; ++i) {
    // The answers' fields are centred; each text stands at the start of its field.
    Put(shot, 9 + i, 25, std::string(30, ' '), ' ');
    Put(shot, 9 + i, 25, answers[static_cast<size_t>(i)], 'Y');
  }
  return shot;
}

ScreenShot WithCounters(ScreenShot shot, const Counters& counters) {
  Put(shot, 17, 33, Counter(counters.right), 'C');
  Put(shot, 17, 69, Counter(counters.left), 'C');
  Put(shot, 19, 33, Counter(counters.wrong), 'C');
  // The score is already text and is written as given, so any leading blank has to be in the
  // string, unlike the three counts.
  Put(shot, 19, 61, counters.score, 'C');
  return shot;
}

// Lays the verdict and the statistics over the screen Asking gives, so a change to the question's
// layout carries over to this one. Each colour string must match its text in length, blanks
// included.
ScreenShot Answered(int number, const std::string& question, bool right, const Counters& counters,
                    const std::array<std::string, 3>& answers) {
  ScreenShot shot = Asking(number, question, answers);
  if (right) {
    Put(shot, 14, 55, "That's Right!", "WWWWWW RRRRRR");
  } else {
    Put(shot, 14, 55, "Sorry, that's Wrong!", "WWWWWW WWWWWW RRRRRR");
  }
  return AtPause(WithCounters(shot, counters));
}

ScreenShot BonusAnswered(const std::string& question, bool right) {
  ScreenShot shot = Asking(0, question);
  if (right) {
    // A right answer takes two lines, so the verdict moves up to row 13 and left to column 52; a
    // wrong one stays at row 14, column 55, as for a regular question. No statistics are written
    // on the bonus screen.
    Put(shot, 13, 52, "That's Right!", "WWWWWW RRRRRR");
    Put(shot, 14, 52, "You earned 5,000 points!", "RRR RRRRRR WWWWW RRRRRRR");
  } else {
    Put(shot, 14, 55, "Sorry, that's Wrong!", "WWWWWW WWWWWW RRRRRR");
  }
  return AtPause(shot);
}

ScreenShot OutOfQuestions(const Counters& counters) {
  // The base screen already carries the pause prompt on row 23, so the closing screens do not go
  // through AtPause.
  return WithCounters(kOutOfQuestions, counters);
}
// The other closing screens differ from it in their message and heading.
ScreenShot BonusEarned(const Counters& counters) {
  ScreenShot shot = kOutOfQuestions;
  lintel::SetRow(shot, 10, "           *** Congratulations!  You've earned a bonus question! ***",
                 "           WWW RRRRRRRRRRRRRRRR  RRRRRR RRRRRR R RRRRR RRRRRRRRR WWW");
  // This screen has no "Final Stats:" heading, though the statistics below it still appear on rows
  // 17 and 19.
  lintel::SetRow(shot, 16, "", "");
  return WithCounters(shot, counters);
}
ScreenShot FinalStats(const Counters& counters) {
  ScreenShot shot = kOutOfQuestions;
  // Only the message goes; the heading on row 16 stays.
  lintel::SetRow(shot, 10, "", "");
  return WithCounters(shot, counters);
}

ScreenShot MissingFilePause(int file) {
  ScreenShot shot = Blank();
  const std::string message = "Notify SYSOP that Question file #" + Counter(file) + " is MISSING";
  // Centres the message, with the half column dropped. For file 7 it is 46 characters long, as the
  // number brings its blank, and starts at column 17; for file 12 it is 47 long and 33 / 2 gives
  // column 16.
  Put(shot, 12, static_cast<int>(80 - message.size()) / 2, message, 'Y');
  return AtPause(shot);
}

}  // namespace bramwell
