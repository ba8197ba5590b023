/*
 * Builds the line that calls go to, in layers: a raw device or connection, optionally wrapped in a
 * filter, with line_ pointing at the outermost one.
 */
#include "platform/chosen_line.h"

#include "platform/direct_line.h"
#include "platform/driver_line.h"
#include "platform/filtered_line.h"

namespace lintel {

ChosenLine::~ChosenLine() { Release(); }

void ChosenLine::Release() {
  // Closes through the outermost layer while both objects still exist; line_ owns nothing, so it
  // is cleared before they go.
  if (line_) line_->Close();
  line_ = nullptr;
  filtered_.reset();  // before the line it reads
  raw_.reset();
}

void ChosenLine::Choose(const LineChoice& choice) {
  if (choice == choice_) return;
  Release();
  choice_ = choice;
}

int ChosenLine::Open(int port, int irq, bool driver_mode) {
  // A reopen in the same mode skips this block and reuses the objects that Close left standing.
  if (raw_ == nullptr || driver_mode != driver_mode_) {
    Release();
    driver_mode_ = driver_mode;
    if (!driver_mode) {
      raw_ = std::make_unique<DirectLine>();
    } else if (choice_.fd >= 0) {
      raw_ = std::make_unique<DriverLine>(choice_.fd, choice_.fd);
    } else {
      raw_ = std::make_unique<DriverLine>(0, 1);
    }
    line_ = raw_.get();
    if (choice_.telnet || choice_.utf8) {
      filtered_ = std::make_unique<FilteredLine>(*raw_, choice_.telnet, choice_.utf8);
      line_ = filtered_.get();
    }
  }
  return line_->Open(port, irq, driver_mode);
}

void ChosenLine::Close() {
  if (line_) line_->Close();
}

}  // namespace lintel
