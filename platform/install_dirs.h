// Where an installed copy of the door keeps what it ships beside its programs, and the listing
// of such a directory. Installed, the programs are in PREFIX/bin and the door template (screens,
// question files, the sysop's guide) in PREFIX/share/bramwell/door; in the build tree the
// programs are in build/bin and the door directory that the build prepares is build/door.
#ifndef PLATFORM_INSTALL_DIRS_H_
#define PLATFORM_INSTALL_DIRS_H_

#include <string>
#include <vector>

namespace lintel {

// True when `path` names a directory (through a symbolic link too).
bool IsDirectory(const std::string& path);

// The door template of the running program: the first of PROGRAM_DIR/../share/bramwell/door and
// PROGRAM_DIR/../door that is a directory; empty when neither is.
std::string DoorTemplateDirectory();

// The names of the regular files directly in `dir` (links to regular files included), sorted.
// Empty when the directory cannot be read.
std::vector<std::string> RegularFileNames(const std::string& dir);

}  // namespace lintel

#endif  // PLATFORM_INSTALL_DIRS_H_
