/*
 * Selects template files by exact, case-sensitive name and copies those the door lacks, keeping
 * the order of the given names.
 */
#include "setup/door_template.h"

#include "doordir/question_record.h"

namespace bramcfg {

using lintel::Files;

bool IsTemplateFile(const std::string& name) {
  return name == "BRAMWELL.DOC" || name.starts_with(bramwell::kQuestionFilePrefix) ||
         (name.size() > 4 && name.ends_with(".ans"));
}

std::vector<std::string> CopyDoorTemplate(Files& template_files, Files& door,
                                          const std::vector<std::string>& names) {
  std::vector<std::string> copied;
  for (const std::string& name : names) {
    // Presence is tested case-blind, as the door finds its files.
    if (!IsTemplateFile(name) || door.HasAttributes(name)) continue;
    door.Replace(name, template_files.ReadAll(name));
    copied.push_back(name);
  }
  return copied;
}

}  // namespace bramcfg
