#include "setup/config_entries.h"

#include "platform/text.h"

namespace lintel {

bool IsOneItem(std::string_view entry) {
  if (entry.empty() || entry.front() != '"') return entry.find(',') == std::string_view::npos;
  // A quoted item ends at the next quote, line ends included: that quote must close the entry.
  return entry.size() >= 2 && entry.find('"', 1) == entry.size() - 1;
}

std::optional<std::string> SavedEntry(std::string_view typed, bool comma_allowed) {
  std::string entry = Trim(typed);
  if (!IsOneItem(entry)) return std::nullopt;
  if (!comma_allowed && entry.find(',') != std::string::npos) return std::nullopt;
  if (entry.empty() || entry.front() != '"' || entry.find(',') != std::string::npos) return entry;
  // Without its quotes the item reads the same to the game, which drops the blanks around a
  // plain item as the start-up does: `""` and `"  "` are empty.
  return Trim(std::string_view(entry).substr(1, entry.size() - 2));
}

bool TextEntriesComplete(const ConfigEntries& entries) {
  return !entries.drop_file_path.empty() && !entries.bbs_name.empty() &&
         !entries.sysop_first_name.empty() && !entries.sysop_last_name.empty();
}

std::string ConfigFileText(const ConfigEntries& entries) {
  std::string text;
  for (const std::string* line : {&entries.drop_file_path, &entries.bbs_name,
                                  &entries.sysop_first_name, &entries.sysop_last_name,
                                  &entries.questions_per_day}) {
    text += *line;
    text += "\r\n";
  }
  return text;
}

}  // namespace lintel
