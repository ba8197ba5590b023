// A temporary directory for tests that use the real disk, removed with everything in it when
// the object goes.
#ifndef PLATFORM_TESTING_TEMP_DIR_H_
#define PLATFORM_TESTING_TEMP_DIR_H_

#include <string>

namespace lintel {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // Path of a file in the directory.
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  void Write(const std::string& name, const std::string& content) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace lintel

#endif  // PLATFORM_TESTING_TEMP_DIR_H_
