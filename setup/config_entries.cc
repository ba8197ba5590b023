#include "setup/config_entries.h"

#include "platform/text.h"

namespace bramcfg {

using lintel::Trim;

std::optional<std::string> SavedEntry(std::string_view typed, bool comma_allowed) {
  std::string entry = Trim(typed);
  if (!bramwell::IsOneItem(entry)) return std::nullopt;
  if (!comma_allowed && entry.find(',') != std::string::npos) return std::nullopt;
  if (entry.empty() || entry.front() != '"' || entry.find(',') != std::string::npos) return entry;
  // Without its quotes the item reads the same to the game, which drops the blanks around a
  // plain item as the start-up does: `""` and `"  "` are empty.
  return Trim(std::string_view(entry).substr(1, entry.size() - 2));
}

bool TextEntriesComplete(const bramwell::ConfigEntries& entries) {
  return !entries.drop_file_path.empty() && !entries.bbs_name.empty() &&
         !entries.sysop_first_name.empty() && !entries.sysop_last_name.empty();
}

}  // namespace bramcfg
