/*
 * Finds a directory entry whose name equals a given one without regard to ASCII case, and
 * remembers the answer. Match looks for a kept answer for the same directory and folded name,
 * checks it against the directory's present state, and otherwise reads the directory and keeps the
 * result. ForgetDirectoryOf drops the answers kept under a path's directory.
 */
#include "platform/dir_match_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

namespace lintel {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = Lower(c);
  return folded;
}

bool SameNoCase(const std::string& folded, const char* b) {
  size_t i = 0;
  for (; i < folded.size(); ++i) {
    if (b[i] == '\0' || folded[i] != Lower(b[i])) return false;
  }
  return b[i] == '\0';
}

// The directory as the system names it: "" is the current one.
std::string DirKey(const std::string& dir) { return dir.empty() ? "." : dir; }

// `dir` must not be empty, since back() needs a character; DirKey sees to that for Match.
std::string Join(const std::string& dir, const std::string& name) {
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Reads the directory for the entry that equals `folded` without regard to case.
std::string ReadMatch(const std::string& dir, const std::string& folded) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return {};
  std::string best;
  while (struct dirent* e = readdir(d)) {
    if (!SameNoCase(folded, e->d_name)) continue;
    // The smallest name in byte order wins: of README and ReadMe it is README, as E sorts before
    // e.
    if (best.empty() || best.compare(e->d_name) > 0) best = e->d_name;
  }
  closedir(d);
  return best;
}

}  // namespace

std::string DirMatchCache::Match(const std::string& dir_given, const std::string& name) {
  const std::string dir = DirKey(dir_given);
  const std::string folded = Folded(name);
  struct stat st;
  // The directory's state is taken before it is read: a change during the reading then leaves an
  // older time in the cache, and the next lookup reads again.
  if (stat(dir.c_str(), &st) != 0) return {};
  auto kept = std::find_if(found_.begin(), found_.end(),
                           [&](const Found& f) { return f.dir == dir && f.folded == folded; });
  if (kept != found_.end()) {
    struct stat entry;
    // A remembered miss is good while the directory is unchanged; a match must also still exist,
    // and lstat accepts a link whose target is gone.
    if (kept->dev == st.st_dev && kept->ino == st.st_ino && SameTime(kept->mtime, st.st_mtim) &&
        (kept->match.empty() || lstat(Join(dir, kept->match).c_str(), &entry) == 0)) {
      return kept->match;
    }
    found_.erase(kept);
  }
  Found read{dir, folded, ReadMatch(dir, folded), st.st_dev, st.st_ino, st.st_mtim};
  if (found_.size() == kMostKept) found_.erase(found_.begin());
  found_.push_back(read);
  return read.match;
}

void DirMatchCache::ForgetDirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "."
                          : slash == 0               ? "/"
                                                     : path.substr(0, slash);
  std::erase_if(found_, [&](const Found& f) { return f.dir == dir; });
}

}  // namespace lintel
