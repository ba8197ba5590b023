// A door directory for in-process games on the fakes: question files whose answers are known,
// small screens, a configuration, a DOOR.SYS for a remote caller, and the caller's keys
// scripted on the fake line. Whole visits run through RunDoor.
#ifndef GAME_TESTING_GAME_FIXTURE_H_
#define GAME_TESTING_GAME_FIXTURE_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "door/testing/door_fixture.h"
#include "game/game_state.h"
#include "game/visit.h"

namespace bramwell {

// The caller of the fixture's DOOR.SYS.
inline constexpr char kCallerName[] = "JOHN CALLER";
// Today on the fake clock.
inline constexpr char kToday[] = "12-23-1995";
// The end of the prompt for the caller's choice as it is sent; its place on the screen is
// kChoicePrompt (screen_places.h), a name this namespace may hold only once.
inline constexpr char kChoicePromptSent[] = "[ ] Enter Choice\x1b[0m";

class GameTest : public lintel::DoorTest {
 protected:
  GameTest();

  // Writes quesnu1 to quesnu34 (except those in `missing`) with `records` records each; the
  // question text of record r of file f is "Question f,r" and its right answer `letter(f, r)`.
  void WriteQuestionFiles(const std::function<char(int, int)>& letter,
                          std::initializer_list<int> missing = {}, int records = 10);
  // bramwell.cfg naming DOOR.SYS, with `questions` as its fifth line.
  void WriteConfig(const std::string& questions);
  // DOOR.SYS for `name` on `node`, record locking (the network flag) as given.
  void WriteDoorSys(const std::string& name = kCallerName, int node = 1, bool network = false);

  // The caller answers the ANSI request, then types `keys` once the opening screen is shown.
  void Script(const std::string& keys);
  // Runs the visit; its exit status.
  int Play();

  // What a Display call with fg on black, no markup, at (row, col) sends for a plain text.
  static std::string At(int row, int col, int fg, const std::string& text);
  // True when the caller received `bytes`.
  bool Sent(const std::string& bytes) const { return all_sent_.find(bytes) != std::string::npos; }
  // Everything sent to the caller in the visit.
  const std::string& all_sent() const { return all_sent_; }
  // The caller's screen at each Pause of the visit, at each prompt for a choice, and at its end.
  std::vector<lintel::ScreenShot> PauseScreens() const { return lintel::PauseScreens(all_sent_); }
  std::vector<lintel::ScreenShot> ChoiceScreens() const {
    return lintel::ScreensAt(all_sent_, kChoicePromptSent, lintel::kDoorLegend);
  }
  lintel::ScreenShot LastScreen() const {
    return lintel::ScreenAfter(all_sent_, lintel::kDoorLegend);
  }

  VisitOptions options;

 private:
  std::string all_sent_;
};

// Draws that give the picks in order: each pick becomes two numbers of [0, 1).
Uniform PicksInOrder(std::vector<Pick> picks);

}  // namespace bramwell

#endif  // GAME_TESTING_GAME_FIXTURE_H_
