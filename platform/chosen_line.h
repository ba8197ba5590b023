// The caller's line of a real visit, as the door chose it at start-up: through the driver (the
// door's standard input and output, or the connection of the descriptor the door chose) or a
// tty device (direct), seen through the telnet and UTF-8 filters when the choice asks for them
// (platform/filtered_line.h). Which of the two the line is follows the mode of Open; the line
// is made at the first Open of its mode and kept for the later ones, so that the idle refresh
// takes the same connection or device up again. Every other call goes to it.
#ifndef PLATFORM_CHOSEN_LINE_H_
#define PLATFORM_CHOSEN_LINE_H_

#include <memory>

#include "platform/line.h"

namespace lintel {

class ChosenLine : public Line {
 public:
  ChosenLine() = default;
  ~ChosenLine() override;
  ChosenLine(const ChosenLine&) = delete;
  ChosenLine& operator=(const ChosenLine&) = delete;

  // A choice other than the one in use lets the line in use go (restoring it) before the
  // next Open.
  void Choose(const LineChoice& choice) override;
  int Open(int port, int irq, bool driver_mode) override;
  void Close() override;
  bool IsOpen() const override { return line_ != nullptr && line_->IsOpen(); }
  size_t Send(std::string_view bytes) override { return line_ ? line_->Send(bytes) : 0; }
  bool DataWaiting() override { return line_ != nullptr && line_->DataWaiting(); }
  int ReadByte() override { return line_ ? line_->ReadByte() : -1; }
  void PurgeInput() override {
    if (line_) line_->PurgeInput();
  }
  bool CarrierLost() override { return line_ != nullptr && line_->CarrierLost(); }
  int PollFd() const override { return line_ ? line_->PollFd() : -1; }
  int HeldFd() const override { return line_ ? line_->HeldFd() : -1; }
  bool GoneWhileClosed() override { return line_ != nullptr && line_->GoneWhileClosed(); }

 private:
  void Release();

  LineChoice choice_;
  bool driver_mode_ = false;
  std::unique_ptr<Line> raw_;       // the connection or the device
  std::unique_ptr<Line> filtered_;  // over raw_, when the choice asks for filters
  Line* line_ = nullptr;            // what the door talks to; none before the first Open
};

}  // namespace lintel

#endif  // PLATFORM_CHOSEN_LINE_H_
