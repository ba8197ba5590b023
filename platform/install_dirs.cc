/*
 * Locates the door template by probing paths relative to the running executable, and lists a
 * directory's files; failure comes back as an empty or false result, not an exception.
 */
#include "platform/install_dirs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace lintel {

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The directory of the running program's file, or empty.
std::string ProgramDirectory() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink writes no terminating zero, so the length must come from its count.
  std::string path(buf, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string DoorTemplateDirectory() {
  std::string bin = ProgramDirectory();
  if (bin.empty()) return {};
  for (const char* relative : {"/../share/bramwell/door", "/../door"}) {
    // For a program in /opt/x/bin the first try is /opt/x/bin/../share/bramwell/door; the ".."
    // stays in the returned path.
    std::string dir = bin + relative;
    if (IsDirectory(dir)) return dir;
  }
  return {};
}

std::vector<std::string> RegularFileNames(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (struct dirent* e = readdir(d)) {
    struct stat st;
    std::string name = e->d_name;
    // The type test also drops "." and "..", and an entry removed since readdir fails stat and is
    // skipped.
    if (stat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  closedir(d);
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace lintel
