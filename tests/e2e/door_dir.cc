#include "tests/e2e/door_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/text.h"

namespace lintel::e2e {

std::vector<std::string> RemoteCallerDoorSys() {
  return {
      "COM1:",            // 1 port
      "19200",            // 2 speed
      "8",                // 3 parity / data bits
      "1",                // 4 node
      "19200",            // 5 locked speed
      "Y",                // 6 local display
      "N",                // 7 printer
      "N",                // 8 page bell
      "N",                // 9 caller alarm
      "JOHN CALLER",      // 10 user name
      "SPRINGFIELD, IL",  // 11 city
      "217-555-0101",     // 12 home phone
      "217-555-0102",     // 13 data phone
      "SECRET",           // 14 password
      "100",              // 15 security level
      "42",               // 16 times on
      "07/15/96",         // 17 last call date
      "3600",             // 18 seconds left
      "60",               // 19 minutes left
      "gr",               // 20 graphics
      "23",               // 21 page length
      "N",                // 22 expert mode
      "1,2,3",            // 23 conferences
      "1",                // 24 conference
      "12/31/99",         // 25 expiration date
      "17",               // 26 user record
      "Z",                // 27 protocol
      "5",                // 28 uploads
      "9",                // 29 downloads
      "0",                // 30 daily K
      "9999",             // 31 daily K limit
      "01/01/70",         // 32 birth date
      "C:\\BBS\\MAIN",    // 33 main directory
      "C:\\BBS\\GEN",     // 34 GEN directory
      "Sysop Name",       // 35 sysop
      "JohnnyC",          // 36 alias
      "00:00",            // 37 event time
      "Y",                // 38 error corrected
      "Y",                // 39 ANSI mode
      "N",                // 40 record locking
      "7",                // 41 default colour
      "0",                // 42 time credits
      "01/01/96",         // 43 last scan date
      "10:15",            // 44 logon time
      "09:30",            // 45 last call time
      "999",              // 46 daily file limit
      "0",                // 47 files today
      "100",              // 48 upload K
      "200",              // 49 download K
      "A test caller",    // 50 comment
      "3",                // 51 doors opened
      "4",                // 52 messages left
  };
}

std::string JoinLines(const std::vector<std::string>& lines, const std::string& line_end) {
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

DoorDir::DoorDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "lintel-e2e-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::copy_file(std::string(DOOR_ASSETS_DIR) + "/open.ans", PathOf("open.ans"));
}

DoorDir::~DoorDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void DoorDir::WriteConfig(const std::string& drop_file_line) const {
  WriteFile("bramwell.cfg",
            JoinLines({drop_file_line, "Bramwell Test BBS", "Sysop", "Name", "20"}, "\r\n"), 0644);
}

void DoorDir::PrepareGame() const {
  for (const char* screen : {"regins.ans", "main.ans"}) {
    std::filesystem::copy_file(std::string(DOOR_ASSETS_DIR) + "/" + screen, PathOf(screen),
                               std::filesystem::copy_options::overwrite_existing);
  }
  for (int f = 1; f <= 34; ++f) {
    std::string records;
    for (int r = 1; r <= 10; ++r) {
      auto field = [](std::string text, size_t width) {
        text.resize(width, ' ');
        return text;
      };
      records += field("Question " + std::to_string(f) + "," + std::to_string(r), 75) +
                 field("Answer A", 30) + field("Answer B", 30) + field("Answer C", 30) + "A";
    }
    WriteFile("quesnu" + std::to_string(f), records, 0644);
  }
}

std::string DoorDir::UpperCaseDoorSysPath() const { return UpperCase(PathOf("DOOR.SYS")); }

void DoorDir::WriteFile(const std::string& name, const std::string& content, mode_t mode) const {
  {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) throw std::runtime_error("cannot write " + name);
  }
  if (chmod(PathOf(name).c_str(), mode) != 0) throw std::runtime_error("chmod failed");
}

std::optional<std::string> DoorDir::Read(const std::string& name) const {
  return ReadWholeFile(PathOf(name));
}

std::optional<mode_t> DoorDir::ModeOf(const std::string& name) const {
  struct stat st;
  if (stat(PathOf(name).c_str(), &st) != 0) return std::nullopt;
  return st.st_mode & 07777;
}

std::vector<std::string> DoorDir::Entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lintel::e2e
