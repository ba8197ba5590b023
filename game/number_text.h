// Numbers as the game shows them: the score with thousands separators. (Counters are shown as
// lintel::SignedText gives them: a leading blank for 0 or more, a minus sign otherwise.)
#ifndef GAME_NUMBER_TEXT_H_
#define GAME_NUMBER_TEXT_H_

#include <cstdint>
#include <string>

namespace bramwell {

// The decimal digits grouped in threes from the right, separated by ",", with no blank in
// front: 0 gives "0", 5000 gives "5,000", 1234567 gives "1,234,567".
std::string FormatThousands(int64_t value);

}  // namespace bramwell

#endif  // GAME_NUMBER_TEXT_H_
