/*
 * Answers --help and --version on standard output and reads a command line of at most one
 * directory. ReadDirectoryArgument counts the arguments first, then offers the single one to
 * AnswerInfoOption, and only then tests it as a directory. Refusals go through UsageError, which
 * writes to standard error and yields status 2.
 */
#include "platform/program_info.h"

#include <sys/stat.h>

#include <cstdio>

namespace lintel {

#ifndef BRAMWELL_VERSION
#define BRAMWELL_VERSION "0"
#endif

std::string_view ProductVersion() { return BRAMWELL_VERSION; }

std::string VersionText(std::string_view program) {
  return std::string(program) + " (Bramwell Trivia) " + std::string(ProductVersion()) + "\n";
}

InfoOption InfoOptionOf(std::string_view arg) {
  if (arg == "--help") return InfoOption::kHelp;
  if (arg == "--version") return InfoOption::kVersion;
  return InfoOption::kNone;
}

// Leaves `status` untouched when it returns false.
bool AnswerInfoOption(std::string_view arg, std::string_view program, std::string_view usage,
                      int& status) {
  InfoOption option = InfoOptionOf(arg);
  if (option == InfoOption::kNone) return false;
  std::string text = option == InfoOption::kHelp ? std::string(usage) : VersionText(program);
  bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // Buffered output may fail only when flushed, to a full disk say; the flush comes first in the
  // test so that it runs even after a short write.
  written = std::fflush(stdout) == 0 && written;
  status = written ? 0 : 1;
  return true;
}

int UsageError(std::string_view program, std::string_view problem, std::string_view usage) {
  std::string text = std::string(program) + ": " + std::string(problem) + "\n" + std::string(usage);
  std::fwrite(text.data(), 1, text.size(), stderr);
  return 2;
}

DirectoryArgument ReadDirectoryArgument(int argc, char** argv, std::string_view program,
                                        std::string_view usage) {
  DirectoryArgument result;
  if (argc < 2) return result;
  // Every path below ends the program except the one that accepts a directory.
  result.end = true;
  if (argc > 2) {
    result.status = UsageError(program, "too many arguments", usage);
    return result;
  }
  std::string arg = argv[1];
  if (AnswerInfoOption(arg, program, usage, result.status)) return result;
  struct stat st;
  // A directory named "-x" has to be given as "./-x".
  if (arg.starts_with("-")) {
    result.status = UsageError(program, "unknown option " + arg, usage);
  } else if (stat(arg.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    result.status = UsageError(program, arg + ": not a directory", usage);
  } else {
    result.end = false;
    result.dir = arg;
  }
  return result;
}

}  // namespace lintel
