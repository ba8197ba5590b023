// The visit of the door program BRAMQUIZ, from start-up to the return to the BBS: identity,
// InitDoor, the opening screen, the player check, the day's questions, the game and the end
// of the visit. RunDoor wraps it in the game's fault trap.
#ifndef GAME_VISIT_H_
#define GAME_VISIT_H_

#include "door/door.h"
#include "game/game_state.h"

namespace bramwell {

struct VisitOptions {
  // The game's random draws; empty: a generator seeded from the time of day.
  Uniform random;
};

// Sets ProgramName, ProgramVersion, BulletinBase and IdleLimit.
void SetIdentity(lintel::Door& door);
// The whole visit; ends by throwing lintel::DoorEnd (the ordinary end and the fault end) or a
// fault.
[[noreturn]] void Visit(lintel::Door& door, int argc, char** argv, const VisitOptions& options);
// The visit under the fault trap: a fault goes to ReportError with its number and line 0.
// Returns the program's exit status.
int RunDoor(lintel::Door& door, int argc, char** argv, const VisitOptions& options = {});

}  // namespace bramwell

#endif  // GAME_VISIT_H_
