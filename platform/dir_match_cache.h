// What readings of directories found for names sought without regard to case, kept so that a
// directory of many entries is read once in a visit instead of at every lookup of a path
// through it. A found entry is used again only while the directory is the same one and
// unmodified since it was read (its modification time) and the entry is still there; the owner
// also forgets a directory whenever it makes, renames or removes a file in it, so that a file
// it has just created is found even within the clock tick of the directory's last change.
// Used by one thread.
#ifndef PLATFORM_DIR_MATCH_CACHE_H_
#define PLATFORM_DIR_MATCH_CACHE_H_

#include <sys/types.h>
#include <time.h>

#include <string>
#include <utility>
#include <vector>

namespace lintel {

class DirMatchCache {
 public:
  // The entry of the directory `dir` ("" for the current one) that equals `name` without regard
  // to letter case, the first in byte order when several do, so that the answer does not depend
  // on the order of the directory; empty when none does.
  std::string Match(const std::string& dir, const std::string& name);
  // Forgets what was found in the directory that holds the file `path`.
  void ForgetDirectoryOf(const std::string& path);

  // Forgets the directory of `path` when it goes: held by an operation that makes, renames or
  // removes a file there, so that whatever way the operation ends, no later lookup trusts a
  // reading from before it.
  class Forgetting {
   public:
    Forgetting(DirMatchCache& cache, std::string path) : cache_(cache), path_(std::move(path)) {}
    ~Forgetting() { cache_.ForgetDirectoryOf(path_); }
    Forgetting(const Forgetting&) = delete;
    Forgetting& operator=(const Forgetting&) = delete;

   private:
    DirMatchCache& cache_;
    std::string path_;
  };

 private:
  struct Found {
    std::string dir;
    std::string folded;  // the name sought, in lower case
    std::string match;   // empty: no entry matched
    dev_t dev;
    ino_t ino;
    struct timespec mtime;
  };
  // Enough for the paths of one visit: the drop file's, the door's own and a few beside them.
  static constexpr size_t kMostKept = 32;

  std::vector<Found> found_;  // the latest last
};

}  // namespace lintel

#endif  // PLATFORM_DIR_MATCH_CACHE_H_
