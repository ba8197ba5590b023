#include "game/visit.h"

#include <exception>
#include <memory>
#include <new>

#include "door/display.h"
#include "door/dosutil.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/screen_ops.h"
#include "door/startup.h"
#include "door/terminal.h"
#include "game/game_config.h"
#include "game/player_file.h"
#include "game/question_files.h"
#include "game/quiz.h"
#include "game/visit_steps.h"
#include "platform/fault.h"
#include "platform/signals.h"

namespace bramwell {

namespace {

using lintel::Display;
using lintel::Door;

[[noreturn]] void TurnAway(Door& door) {
  lintel::ClearScreen(door, lintel::kBlack);
  Display(door, "Sorry....You already played ~Bramwell Trivia~ today!",
          {.fg = lintel::kLightRed, .row = 12, .centre = 1, .markup = 1, .newline = 1});
  Display(door, "Please come back and play ~Bramwell Trivia~ tomorrow.",
          {.fg = lintel::kLightRed, .row = 14, .centre = 1, .markup = 1, .newline = 1});
  lintel::Pause(door);
  EndOfVisit(door, 0);
}

int Report(Door& door, int number) {
  try {
    lintel::ReportError(door, number, 0);
  } catch (const lintel::DoorEnd& end) {
    return end.status;
  }
}

// A file call that the end of the visit (SIGHUP, SIGTERM) cut short: the visit ends as when the
// caller hangs up, with the write-back, unless it was ending already.
int EndCutShortVisit(Door& door, const lintel::Fault& fault) {
  if (door.st.Ending) return Report(door, fault.number());
  try {
    lintel::LostCarrier(door);
  } catch (const lintel::DoorEnd& end) {
    return end.status;
  } catch (const lintel::Fault& late) {
    return Report(door, late.number());
  }
}

}  // namespace

void SetIdentity(Door& door) {
  door.id.ProgramName = "BRAMQUIZ";
  door.id.ProgramVersion = " v2.5";
  door.id.BulletinBase = "BRAMWEL";
  door.id.IdleLimit = 240;
}

void Visit(Door& door, int argc, char** argv, const VisitOptions& options) {
  SetIdentity(door);
  lintel::SetCommandLine(door, argc, argv);
  lintel::InitDoor(door);
  lintel::ClearScreen(door, lintel::kBlack);
  lintel::DetectAnsi(door);
  door.caller.AnsiMode = lintel::kTrue;  // the game always sends ANSI sequences
  // The framework read the configuration file whole at start-up; nothing of it is open now.
  ShowScreen(door, "open.ans");
  lintel::Pause(door);

  // A caller turned away keeps the player file open until the program ends.
  std::unique_ptr<lintel::RecordFile> player_file;
  if (CheckPlayer(door, player_file) == PlayerCheck::kPlayedToday) TurnAway(door);

  GameState game;
  game.QuestionsLeft = QuestionsPerDay(door);
  game.AskedLog = AskedLogName(door.caller.NodeNumber);
  if (!lintel::FileMissing(door, game.AskedLog)) door.os.files.Remove(game.AskedLog);
  game.CorrectCount = 0;
  game.WrongCount = 0;
  game.Score = 0;
  game.QuestionNumber = 1;
  ShowScreen(door, "regins.ans");
  lintel::Pause(door);
  game.random = options.random
                    ? options.random
                    : SeededUniform(GameSeed(lintel::SecondsNow(door), door.caller.NodeNumber));
  ShowScreen(door, "main.ans");
  PlayGame(door, game);
}

int RunDoor(Door& door, int argc, char** argv, const VisitOptions& options) {
  try {
    Visit(door, argc, argv, options);
  } catch (const lintel::DoorEnd& end) {
    return end.status;
  } catch (const lintel::EndSignalled& interrupted) {
    return EndCutShortVisit(door, interrupted);
  } catch (const lintel::Fault& fault) {
    return Report(door, fault.number());
  } catch (const std::bad_alloc&) {
    return Report(door, lintel::kFaultOutOfMemory);
  } catch (const std::exception&) {
    return Report(door, lintel::kFaultIllegalFunctionCall);
  }
}

}  // namespace bramwell
