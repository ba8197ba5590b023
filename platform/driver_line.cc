#include "platform/driver_line.h"

#include <fcntl.h>
#include <unistd.h>

namespace lintel {

namespace {

bool Readable(int flags) {
  int mode = flags & O_ACCMODE;
  return mode == O_RDONLY || mode == O_RDWR;
}

bool Writable(int flags) {
  int mode = flags & O_ACCMODE;
  return mode == O_WRONLY || mode == O_RDWR;
}

}  // namespace

DriverLine::~DriverLine() {
  Close();
  Restore();
}

int DriverLine::Open(int /*port*/, int /*irq*/, bool /*driver_mode*/) {
  Close();
  int in_flags = fcntl(given_in_, F_GETFL);
  int out_flags = fcntl(given_out_, F_GETFL);
  if (in_flags < 0 || out_flags < 0 || !Readable(in_flags) || !Writable(out_flags)) return 0;

  if (!set_up_) {
    set_up_ = true;
    // Neither direction blocks: the door polls the line between its other duties, and a
    // caller who stops reading must not hold a send for ever. Output may be another open
    // file than input (a pipe pair), so each gets the flag.
    saved_in_flags_ = in_flags;
    if (!(in_flags & O_NONBLOCK)) fcntl(given_in_, F_SETFL, in_flags | O_NONBLOCK);
    out_flags = fcntl(given_out_, F_GETFL);
    saved_out_flags_ = out_flags;
    if (out_flags >= 0 && !(out_flags & O_NONBLOCK)) {
      fcntl(given_out_, F_SETFL, out_flags | O_NONBLOCK);
    }
    // A caller on a terminal (a BBS that runs its doors on a pseudo-terminal) gets the bytes
    // it types at once and unchanged, and sees the door's bytes as sent.
    if (isatty(given_in_) && tcgetattr(given_in_, &saved_tty_) == 0) {
      tty_saved_ = true;
      struct termios raw = saved_tty_;
      cfmakeraw(&raw);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      tcsetattr(given_in_, TCSANOW, &raw);
    }
  }
  Attach(given_in_, given_out_);
  if (caller_gone_) MarkLost();
  return kDriverSignature;
}

void DriverLine::Close() {
  if (!IsOpen()) return;
  if (CarrierLost()) caller_gone_ = true;
  Detach();
}

void DriverLine::Restore() {
  if (!set_up_) return;
  set_up_ = false;
  if (tty_saved_) tcsetattr(given_in_, TCSANOW, &saved_tty_);
  // Output first: when both are one open file, the input's flags are the ones found.
  if (saved_out_flags_ >= 0) fcntl(given_out_, F_SETFL, saved_out_flags_);
  if (saved_in_flags_ >= 0) fcntl(given_in_, F_SETFL, saved_in_flags_);
  tty_saved_ = false;
  saved_in_flags_ = saved_out_flags_ = -1;
}

}  // namespace lintel
