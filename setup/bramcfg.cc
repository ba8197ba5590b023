// BRAMCFG: the sysop's set-up program for the door. Run once in the door directory on the
// sysop's terminal; it asks for the drop-file path, the BBS name, the sysop's names and the
// number of questions per day, and writes "bramwell.cfg" there. No arguments.
//
// Exit status: 0 when the form ended (the file saved, or nothing saved because an entry was
// missing), 1 when the file could not be written, the form was cancelled (Ctrl-C, the terminal
// closed, a signal) or the terminal could not be used.
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "platform/curses_terminal.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/signals.h"
#include "setup/config_form.h"

int main() {
  using lintel::FormOutcome;
  if (!isatty(0) || !isatty(1)) {
    std::fprintf(stderr, "bramcfg: run it on a terminal, in the door's directory\n");
    return 1;
  }
  lintel::InstallSignalHandlers();
  FormOutcome outcome;
  try {
    lintel::PosixFiles files;
    lintel::Screen screen;
    lintel::CursesTerminal terminal(0, 1);
    outcome = lintel::RunConfigForm(screen, terminal, terminal, files);
  } catch (const std::exception& e) {
    // The terminal is back in its own mode by now.
    std::fprintf(stderr, "bramcfg: %s\n", e.what());
    return 1;
  }
  // The form's screen is gone with the terminal's full-screen mode: its closing lines stay.
  for (const std::string& line : outcome.closing_lines) std::printf("%s\n", line.c_str());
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
