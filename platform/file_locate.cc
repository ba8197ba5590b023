// Finding a file as a DOS disk would: names are matched without regard to case. A BBS on Linux
// may write door.sys, DOOR.SYS or Door.Sys, and a door that builds "DOOR.SYS" beside a
// USERINFO.DAT must still find it, so each path component is looked up as written first and,
// when it is not there, among the entries of its directory case-insensitively.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/files.h"

namespace lintel {

namespace {

bool NameExists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || Lower(a[i]) != Lower(b[i])) return false;
  }
  return b[i] == '\0';
}

// The entry of `dir` that equals `name` without regard to case; the first in byte order when
// several do, so that the answer does not depend on the order of the directory. Empty if none.
std::string MatchInDirectory(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (struct dirent* e = readdir(d)) {
    if (!SameNoCase(name, e->d_name)) continue;
    if (best.empty() || best.compare(e->d_name) > 0) best = e->d_name;
  }
  closedir(d);
  return best;
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

std::string PosixFiles::Locate(const std::string& path) {
  if (path.empty()) return {};
  std::string written = path;
  for (char& c : written) {
    if (c == '\\') c = '/';
  }
  if (written.front() != '/' && !base_dir_.empty()) written = Join(base_dir_, written);
  if (NameExists(written)) return written;

  // Component by component. Once a component cannot be found, the rest is kept as written, so
  // that a new file is created in the directory that was found.
  std::string found = written.front() == '/' ? "/" : "";
  bool lost = false;
  bool matched = false;
  for (const std::string& part : Components(written)) {
    std::string exact = Join(found, part);
    if (lost || part == "." || part == ".." || NameExists(exact)) {
      found = exact;
      continue;
    }
    std::string match = MatchInDirectory(found, part);
    if (match.empty()) {
      lost = true;
      found = exact;
    } else {
      found = Join(found, match);
      matched = true;
    }
  }
  return matched ? found : written;
}

}  // namespace lintel
