// BRAMCFG: the sysop's set-up program for the door. Run on the sysop's terminal; it asks for the
// drop-file path, the BBS name, the sysop's names and the number of questions per day, and
// writes "bramwell.cfg" into the door directory: the current directory, or DIR of
// "bramcfg DIR", which is first given what a visit needs from the installed door template
// (screens, question files, the guide) where it lacks it, never overwriting a file there.
//
// Exit status: 0 when the form ended (the file saved, or nothing saved because an entry was
// missing), 1 when a file could not be written, the form was cancelled (Ctrl-C, the terminal
// closed, a signal) or the terminal could not be used, 2 for a command line it does not take.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/curses_terminal.h"
#include "platform/files.h"
#include "platform/install_dirs.h"
#include "platform/line.h"
#include "platform/platform.h"
#include "platform/program_info.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "platform/system.h"
#include "setup/config_form.h"
#include "setup/door_template.h"

namespace {

constexpr std::string_view kUsage =
    "usage: bramcfg [DIR]\n"
    "Sets up the door directory DIR (the current directory when none is given): asks on this\n"
    "terminal for the drop file's path, the BBS's name, the sysop's names and the questions per\n"
    "day, and writes bramwell.cfg there. A DIR that lacks the door's screens, question files or\n"
    "guide first gets them from the installed door template; files already there are kept.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// Gives `dir` what it lacks of the template; the line to print once the form is done.
std::string FillFromTemplate(const std::string& dir) {
  std::string source = lintel::DoorTemplateDirectory();
  if (source.empty()) return "bramcfg: no door template found beside the program; nothing copied";
  lintel::PosixFiles from(source);
  lintel::PosixFiles to(dir);
  std::vector<std::string> copied =
      bramcfg::CopyDoorTemplate(from, to, lintel::RegularFileNames(source));
  if (copied.empty()) return {};
  return "bramcfg: " + std::to_string(copied.size()) + " file" + (copied.size() == 1 ? "" : "s") +
         " copied into " + dir + " from the door template";
}

}  // namespace

int main(int argc, char** argv) {
  using bramcfg::FormOutcome;
  lintel::DirectoryArgument arg = lintel::ReadDirectoryArgument(argc, argv, "bramcfg", kUsage);
  if (arg.end) return arg.status;
  const std::string& dir = arg.dir;
  lintel::PosixSystem system;
  if (system.KindOfDescriptor(0) != lintel::DescriptorKind::kTerminal ||
      system.KindOfDescriptor(1) != lintel::DescriptorKind::kTerminal) {
    std::fprintf(stderr, "bramcfg: run it on a terminal\n");
    return 1;
  }
  std::string copy_note;
  if (!dir.empty()) {
    try {
      copy_note = FillFromTemplate(dir);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bramcfg: the door template could not be copied: %s\n", e.what());
      return 1;
    }
  }
  lintel::InstallSignalHandlers();
  FormOutcome outcome;
  try {
    lintel::PosixClock clock;
    lintel::PosixFiles files(dir);
    lintel::NoLine no_line;
    lintel::Screen screen;
    lintel::CursesTerminal terminal(0, 1);
    lintel::PosixWaiter waiter(no_line, terminal);
    lintel::Platform os(clock, files, system, no_line, terminal, screen, terminal, waiter);
    outcome = bramcfg::RunConfigForm(os);
  } catch (const std::exception& e) {
    // The terminal is back in its own mode by now.
    std::fprintf(stderr, "bramcfg: %s\n", e.what());
    return 1;
  }
  // The form's screen is gone with the terminal's full-screen mode: its closing lines stay.
  for (const std::string& line : outcome.closing_lines) std::printf("%s\n", line.c_str());
  if (!copy_note.empty()) std::printf("%s\n", copy_note.c_str());
  std::fflush(stdout);
  switch (outcome.result) {
    case FormOutcome::kSaved:
    case FormOutcome::kIncomplete:
      return 0;
    case FormOutcome::kSaveFailed:
      std::fprintf(stderr, "bramcfg: %s\n", outcome.error.c_str());
      return 1;
    case FormOutcome::kCancelled:
      std::fprintf(stderr, "bramcfg: cancelled; nothing was saved\n");
      return 1;
  }
  return 1;
}
