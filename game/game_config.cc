#include "game/game_config.h"

#include <string>
#include <vector>

#include "doordir/config_file.h"
#include "platform/text_file.h"

namespace bramwell {

namespace {

// The item that holds the questions per day.
constexpr size_t kQuestionsItem = 5;

}  // namespace

int16_t QuestionsPerDay(lintel::Door& door) {
  // Five items of a file the sysop types fit many times over; a file of any size costs no more.
  constexpr size_t kConfigHead = 64 * 1024;
  std::string content = lintel::ReadHead(door.os.files, kConfigFileName, kConfigHead);
  std::vector<std::string> items = ReadConfigItems(content, kQuestionsItem);
  int16_t count = ItemNumber(items[kQuestionsItem - 1]);
  return count < 1 ? kDefaultQuestionsPerDay : count;
}

}  // namespace bramwell
