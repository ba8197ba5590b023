// A fresh door directory for one end-to-end visit: a temporary directory holding copies of the
// door's screens, a configuration file and, when the test wants one, a DOOR.SYS. The directory
// and everything in it are removed when the object goes.
#ifndef TESTS_E2E_DOOR_DIR_H_
#define TESTS_E2E_DOOR_DIR_H_

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace lintel::e2e {

// The 52 lines of a DOOR.SYS for a remote caller on COM1: at 19200 with 60 minutes and colour
// graphics. Every line is in the form the door writes back, except line 20 ("gr", written back
// upper-cased).
std::vector<std::string> RemoteCallerDoorSys();

// Lines joined with `line_end` after each of them.
std::string JoinLines(const std::vector<std::string>& lines, const std::string& line_end);

// The bytes of a file; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

class DoorDir {
 public:
  // Creates a directory named "lintel-e2e-" and six random letters and digits (mixed case)
  // under the system's temporary directory, and copies the door's screens into it.
  DoorDir();
  ~DoorDir();
  DoorDir(const DoorDir&) = delete;
  DoorDir& operator=(const DoorDir&) = delete;

  const std::string& path() const { return path_; }
  std::string PathOf(const std::string& name) const { return path_ + "/" + name; }

  // Writes bramwell.cfg with its first line `drop_file_line` (CR LF line ends, as the set-up
  // program writes it), then the BBS name "Bramwell Test BBS", the sysop "Sysop Name" and 20
  // questions a day.
  void WriteConfig(const std::string& drop_file_line) const;
  // Makes the directory ready for a whole game: the rules and game screens, and the 34
  // question files of ten questions each whose right answer is always A ("Question f,r").
  void PrepareGame() const;
  // The drop-file line that names DOOR.SYS in this directory the way a DOS-minded BBS writes it:
  // the whole path in upper case.
  std::string UpperCaseDoorSysPath() const;

  // Writes `name` with `content` and then sets its permission bits to `mode`.
  void WriteFile(const std::string& name, const std::string& content, mode_t mode) const;
  std::optional<std::string> Read(const std::string& name) const;
  // Permission bits of `name`; nullopt when it does not exist.
  std::optional<mode_t> ModeOf(const std::string& name) const;
  // The names of the directory's entries, sorted.
  std::vector<std::string> Entries() const;

 private:
  std::string path_;
};

}  // namespace lintel::e2e

#endif  // TESTS_E2E_DOOR_DIR_H_
