// Finding a file as a DOS disk would: names are matched without regard to case. A BBS on Linux
// may write door.sys, DOOR.SYS or Door.Sys, and a door that builds "DOOR.SYS" beside a
// USERINFO.DAT must still find it. Each path component is looked up as written first; when it
// is not there, as the same name in upper case and then in lower case; only when none of these
// is there are the entries of its directory read, case-insensitively (and what that found is
// kept, platform/dir_match_cache.h). A drop-file path read in upper case thus costs a few
// look-ups of names, never a reading of the BBS's directories, however many files they hold.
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

std::string InCase(std::string name, bool upper) {
  for (char& c : name) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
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

std::string PosixFiles::MatchInDirectory(const std::string& dir, const std::string& name) {
  // The upper-case name is the first in byte order of all its spellings, so where it is there
  // it is what the directory's reading would give; the lower-case one is the common spelling
  // on Linux.
  for (bool upper : {true, false}) {
    std::string variant = InCase(name, upper);
    if (variant != name && NameExists(Join(dir, variant))) return variant;
  }
  return matches_.Match(dir, name);
}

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
