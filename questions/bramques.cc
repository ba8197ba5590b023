// bramques, the question program: builds the door's 34 question files from the readable
// question source, and writes question files back as source for the sysop to review and edit.
//
//   bramques build SOURCE DIR   writes quesnu1 to quesnu34 into DIR
//   bramques dump DIR           prints the source form of DIR's question files
//
// Exit status 0 when all went well; 1 when the source has bad lines (nothing is written then),
// the question files have problems (the dump is printed all the same) or a file fault occurs;
// 2 for a wrong command line.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/install_dirs.h"
#include "platform/program_info.h"
#include "questions/question_files.h"
#include "questions/question_source.h"

namespace bramques {

using bramwell::kQuestionFileCount;

using lintel::AnswerInfoOption;
using lintel::Fault;
using lintel::IsDirectory;
using lintel::PosixFiles;

namespace {

constexpr std::string_view kUsage =
    "usage: bramques build SOURCE DIR   write quesnu1 to quesnu34 into DIR\n"
    "       bramques dump DIR           print the question files of DIR as source\n"
    "Builds the door's question files from a question source, or writes them back as source\n"
    "for review and editing. DIR is an existing door directory.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

constexpr std::string_view kDumpHeading =
    "# Bramwell Trivia questions, in the form that \"bramques build\" reads.\n"
    "#\n"
    "# [quesnuN] opens the ten questions of file N (1 to 34). A question is a \"Q:\" line,\n"
    "# then \"A:\", \"B:\" and \"C:\", with a \"*\" before the letter of the right answer.\n"
    "# At most 75 characters for a question, 30 for an answer, in code page 437;\n"
    "# \"\\\\\" is a backslash and \"\\xHH\" the PC character HH. Lines starting \"#\" are\n"
    "# comments.\n";

void Print(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

int Build(const std::string& source_path, const std::string& dir) {
  // A mistyped DIR would otherwise become a new tree that no door reads.
  if (!IsDirectory(dir)) {
    std::fprintf(stderr, "bramques: %s: not a directory\n", dir.c_str());
    return 1;
  }
  std::string text;
  try {
    PosixFiles here;
    text = here.ReadAll(source_path);
  } catch (const Fault& fault) {
    std::fprintf(stderr, "bramques: cannot %s\n", fault.what());
    return 1;
  }
  ParsedSource parsed = ParseQuestionSource(text, source_path);
  if (!parsed.errors.empty()) {
    for (const std::string& error : parsed.errors) std::fprintf(stderr, "%s\n", error.c_str());
    std::fprintf(stderr, "bramques: %zu bad line%s; no question file written\n",
                 parsed.errors.size(), parsed.errors.size() == 1 ? "" : "s");
    return 1;
  }
  PosixFiles door(dir);
  WriteQuestionFiles(door, parsed.files, parsed.present);
  // Files the source left out keep what the directory has; one it has none of is told, since
  // the door then tells its callers that file is missing.
  for (const std::string& name : MissingQuestionFiles(door)) {
    std::fprintf(stderr, "bramques: %s/%s is missing (the source has no [%s] either)\n",
                 dir.c_str(), name.c_str(), name.c_str());
  }
  return 0;
}

int Dump(const std::string& dir) {
  if (!IsDirectory(dir)) {
    std::fprintf(stderr, "bramques: %s: not a directory\n", dir.c_str());
    return 1;
  }
  PosixFiles files(dir);
  std::vector<std::string> problems;
  Print(stdout, kDumpHeading);
  // One file at a time, so that the memory the dump takes is that of one file at most.
  for (int n = 1; n <= kQuestionFileCount; ++n) {
    QuestionFileRead read = ReadQuestionFile(files, n);
    problems.insert(problems.end(), read.problems.begin(), read.problems.end());
    if (!read.present) continue;
    Print(stdout, "\n" + FormatQuestionFile(n, read.records, problems));
  }
  std::fflush(stdout);
  for (const std::string& problem : problems) {
    std::fprintf(stderr, "bramques: %s: %s\n", dir.c_str(), problem.c_str());
  }
  if (std::ferror(stdout)) {
    std::fprintf(stderr, "bramques: cannot write the source to standard output\n");
    return 1;
  }
  return problems.empty() ? 0 : 1;
}

int Run(int argc, char** argv) {
  std::string_view command = argc > 1 ? argv[1] : "";
  int status = 0;
  if (argc == 2 && AnswerInfoOption(command, "bramques", kUsage, status)) return status;
  if (command == "build" && argc == 4) return Build(argv[2], argv[3]);
  if (command == "dump" && argc == 3) return Dump(argv[2]);
  Print(stderr, kUsage);
  return 2;
}

}  // namespace
}  // namespace bramques

int main(int argc, char** argv) {
  try {
    return bramques::Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bramques: %s\n", e.what());
    return 1;
  }
}
