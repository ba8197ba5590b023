// What every program of the door answers about itself on its command line: "--help" (the
// usage, on standard output, status 0) and "--version" (its name and the product's version,
// status 0), as Linux programs do.
#ifndef PLATFORM_PROGRAM_INFO_H_
#define PLATFORM_PROGRAM_INFO_H_

#include <string>
#include <string_view>

namespace lintel {

// The product's version, as the build was given it ("2.5").
std::string_view ProductVersion();

// The line "--version" prints: "bramkeep (Bramwell Trivia) 2.5" and a line end.
std::string VersionText(std::string_view program);

enum class InfoOption { kNone, kHelp, kVersion };

// Which of the two words `arg` is.
InfoOption InfoOptionOf(std::string_view arg);

// When `arg` is "--help" or "--version": prints the answer (`usage` for help) on standard
// output and returns true; the program then ends with status 0 (1 when the output could not be
// written). False for any other argument, and nothing is printed.
bool AnswerInfoOption(std::string_view arg, std::string_view program, std::string_view usage,
                      int& status);

// Tells a command line the program does not take: "PROGRAM: PROBLEM" and the usage, on standard
// error. Returns the status to end with, 2.
int UsageError(std::string_view program, std::string_view problem, std::string_view usage);

// The command line "PROGRAM [--help | --version | DIR]" of the set-up and reset programs.
struct DirectoryArgument {
  bool end = false;  // the program ends at once with `status`: an answer or a usage error
  int status = 0;
  std::string dir;  // the directory named (it is one), or empty for the current directory
};
DirectoryArgument ReadDirectoryArgument(int argc, char** argv, std::string_view program,
                                        std::string_view usage);

}  // namespace lintel

#endif  // PLATFORM_PROGRAM_INFO_H_
