// Question files on the disk: whole-file reads, and writes beside the file then a rename.
#include "questions/question_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace lintel {
namespace {

namespace fs = std::filesystem;

std::string FileName(int number) { return "quesnu" + std::to_string(number); }

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

[[noreturn]] void Fail(const std::string& what, const fs::path& path) {
  throw QuestionFileError("cannot " + what + " " + path.string() + ": " + std::strerror(errno));
}

// Writes a new file; once created it is listed in `created`, so that a fault can remove it.
void WriteNew(const fs::path& path, const std::string& bytes, std::vector<fs::path>& created) {
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Fail("create", path);
  created.push_back(path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) Fail("write", path);
}

}  // namespace

void WriteQuestionFiles(const std::string& dir, const QuestionFiles& files) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) throw QuestionFileError("cannot create the directory " + dir + ": " + ec.message());

  std::vector<fs::path> written;
  auto remove_written = [&] {
    for (const fs::path& path : written) fs::remove(path, ec);
  };
  try {
    for (int n = 1; n <= kQuestionFileCount; ++n) {
      std::string bytes;
      for (const QuestionRecord& record : files[n - 1]) {
        QuestionRecordBytes encoded = EncodeQuestionRecord(record);
        bytes.append(encoded.begin(), encoded.end());
      }
      fs::path temp = fs::path(dir) / ("." + FileName(n) + ".new");
      WriteNew(temp, bytes, written);
    }
  } catch (...) {
    remove_written();
    throw;
  }
  for (int n = 1; n <= kQuestionFileCount; ++n) {
    fs::path target = fs::path(dir) / FileName(n);
    fs::rename(written[n - 1], target, ec);
    if (ec) {
      remove_written();
      throw QuestionFileError("cannot put " + target.string() + " in place: " + ec.message());
    }
  }
}

QuestionDirectory ReadQuestionFiles(const std::string& dir) {
  QuestionDirectory result;
  std::error_code ec;
  // The names in the directory by their lower case, for files an archive left in upper case.
  std::map<std::string, fs::path> by_lower;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    by_lower.emplace(Lower(it->path().filename().string()), it->path());
  }
  if (ec) throw QuestionFileError("cannot read the directory " + dir + ": " + ec.message());

  for (int n = 1; n <= kQuestionFileCount; ++n) {
    fs::path path = fs::path(dir) / FileName(n);
    if (!fs::exists(path)) {
      auto found = by_lower.find(FileName(n));
      if (found == by_lower.end()) {
        result.problems.push_back(FileName(n) + " is missing");
        continue;
      }
      path = found->second;
    }
    if (!fs::is_regular_file(path)) {
      result.problems.push_back(FileName(n) + " is not a file");
      continue;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("open", path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail("read", path);
    result.present[n - 1] = true;
    size_t whole = bytes.size() / kQuestionRecordSize;
    for (size_t i = 0; i < whole; ++i) {
      std::span<const char, kQuestionRecordSize> record(bytes.data() + i * kQuestionRecordSize,
                                                        kQuestionRecordSize);
      result.files[n - 1].push_back(DecodeQuestionRecord(record));
    }
    if (size_t tail = bytes.size() % kQuestionRecordSize; tail != 0) {
      result.problems.push_back(FileName(n) + " ends in " + std::to_string(tail) +
                                " bytes that make no whole record; they are left out");
    }
  }
  return result;
}

}  // namespace lintel
