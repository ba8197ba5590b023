// BRAMCFG's one form on the sysop's local screen: the title, the example path, five entries read
// one after the other, and the end message; then "bramwell.cfg" written in the current
// directory, or nothing written when an entry is missing.
//
// The file is replaced in one step (written beside the old one and renamed over it), so a fault
// while writing leaves the old file whole.
#ifndef SETUP_CONFIG_FORM_H_
#define SETUP_CONFIG_FORM_H_

#include <string>
#include <vector>

#include "platform/platform.h"

namespace bramcfg {

struct FormOutcome {
  enum Result {
    kSaved,       // every entry filled, the file written
    kIncomplete,  // a text entry was empty: nothing written
    kCancelled,   // Ctrl-C, the terminal closed or a signal to end: nothing written
    kSaveFailed,  // the file could not be written; the old one, if any, is as it was
  };
  Result result = kCancelled;
  // The lines the form printed at its end, for the sysop's terminal once the form is gone.
  std::vector<std::string> closing_lines;
  // What went wrong when the file could not be written, with the file's name.
  std::string error;
};

// Shows the form on the platform's screen (presented after every change), reads the entries
// from its keyboard, waiting on its waiter, and writes the file through its files. Of the rest
// of the platform only the system's end request is asked.
FormOutcome RunConfigForm(lintel::Platform& os);

}  // namespace bramcfg

#endif  // SETUP_CONFIG_FORM_H_
