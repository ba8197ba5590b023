// Drawing a screen file on the local screen model one byte at a time, watching that it keeps to
// the rows of the picture.
#ifndef GAME_SCREENS_TESTING_DRAW_CHECK_H_
#define GAME_SCREENS_TESTING_DRAW_CHECK_H_

#include <string>

#include "platform/screen.h"

namespace bramwell {

// Draws `ans` over `screen` as ShowFile mirrors it on the local console (the text window open
// to all 25 rows), a byte at a time. Returns what went wrong first, "" when nothing did: a
// control byte other than ESC (a line end, a tab, a form feed), anything after the DOS
// end-of-file mark or no mark at the end, or the cursor leaving rows 1 to 23 (a wrap or a
// move below the picture, after which a caller's terminal scrolls).
std::string DrawKeepingToRows(lintel::Screen& screen, const std::string& ans);

}  // namespace bramwell

#endif  // GAME_SCREENS_TESTING_DRAW_CHECK_H_
