/*
 * Chains door framework calls and the top-ten list, keeping no state between calls.
 */
#include "game/visit_steps.h"

#include <string>

#include "door/exit.h"
#include "door/screen_ops.h"
#include "door/terminal.h"
#include "game/top_ten.h"

namespace bramwell {

void ShowScreen(lintel::Door& door, std::string_view name) {
  lintel::ClearScreen(door, lintel::kBlack);
  std::string file(name);
  lintel::ShowFile(door, file, 0, 1);
}

void EndOfVisit(lintel::Door& door, int32_t score) {
  // Goes before the offer, so a score that earns a place is already listed.
  AddToTopTen(door, score);
  ShowTopTen(door, "Y");
  lintel::ClearScreen(door, lintel::kBlack);
  // Must come last: it does not return, which [[noreturn]] relies on.
  lintel::ExitDoor(door, "Y");
}

}  // namespace bramwell
