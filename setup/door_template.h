// Filling a door directory from the installed template before the form runs ("bramcfg DIR"):
// the screens, the question files and the sysop's guide that a visit needs, copied only where
// the directory lacks them, so a sysop's own screens and questions are never overwritten.
#ifndef SETUP_DOOR_TEMPLATE_H_
#define SETUP_DOOR_TEMPLATE_H_

#include <string>
#include <vector>

#include "platform/files.h"

namespace bramcfg {

// True for the files of a template that a door directory needs: the screens ("*.ans"), the
// question files ("quesnu*") and the guide "BRAMWELL.DOC". Not the configuration, which the form
// writes, nor what a visit leaves in a door directory (the player file, the top ten, the logs):
// the build's own door directory serves as the template of an uninstalled build, and it is
// also where "make play" plays.
bool IsTemplateFile(const std::string& name);

// Copies each of `names` that IsTemplateFile takes from `template_files` into `door` (each
// reading its own base directory) where no file of that name exists there in any letter case,
// as the door finds its files. Returns the names copied, in order.
// Throws Fault when a file cannot be read or written; what was copied before stays.
std::vector<std::string> CopyDoorTemplate(lintel::Files& template_files, lintel::Files& door,
                                          const std::vector<std::string>& names);

}  // namespace bramcfg

#endif  // SETUP_DOOR_TEMPLATE_H_
