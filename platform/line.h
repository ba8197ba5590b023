// The caller's line: the serial port of a PC, or on Linux a tty device, the door's own standard
// input and output, or a connection the BBS handed the door by its descriptor. This is the raw
// line; the serial kit's semantics (the carrier-loss event, sending byte by byte under carrier
// watch) are built on it in door/serial.
#ifndef PLATFORM_LINE_H_
#define PLATFORM_LINE_H_

#include <cstddef>
#include <string_view>

namespace lintel {

// The answer a driver gives to initialisation when it is present.
inline constexpr int kDriverSignature = 0x1954;

// How the line reaches the caller, as the door chooses it at start-up.
struct LineChoice {
  // In driver mode: the descriptor of the connection the BBS handed over, or -1 for the door's
  // standard input and output.
  int fd = -1;
  // The caller's stream carries the telnet protocol (a raw connection of a telnet caller).
  bool telnet = false;
  // The caller's terminal speaks UTF-8: the door's code page 437 goes out as UTF-8 and the
  // caller's UTF-8 comes in as code page 437.
  bool utf8 = false;

  bool operator==(const LineChoice&) const = default;
};

class Line {
 public:
  virtual ~Line() = default;
  // Takes the door's choice, once, before the first Open. A line of one kind only (a given
  // device or pair of descriptors) has nothing to choose and ignores it.
  virtual void Choose(const LineChoice& /*choice*/) {}
  // Opens COM `port` (1 to 15). In driver mode returns the driver's answer (kDriverSignature
  // when the line is usable, 0 otherwise); in direct mode returns 0 and `irq` is only kept.
  // A port that cannot be opened leaves the line closed: sends go nowhere and the carrier
  // reads as lost.
  virtual int Open(int port, int irq, bool driver_mode) = 0;
  // Releases the line and restores the device's settings as found. Closing a closed line is a
  // no-op.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Sends bytes in order, in as few writes as the line allows. Returns the number of bytes that
  // went out; fewer than `bytes.size()` means the carrier was lost during the send.
  virtual size_t Send(std::string_view bytes) = 0;
  // True when a received byte waits.
  virtual bool DataWaiting() = 0;
  // The next received byte, or -1 when none waits. Never blocks.
  virtual int ReadByte() = 0;
  virtual void PurgeInput() = 0;
  // True when the caller is gone: no DCD, end of file, hang-up, a broken pipe or SIGHUP/SIGTERM.
  // False while the line is closed.
  virtual bool CarrierLost() = 0;

  // The descriptor that becomes readable when bytes arrive or the caller hangs up; -1 if none.
  virtual int PollFd() const = 0;

  // While the line is closed but its device stays held (the idle refresh closes and reopens
  // it): the descriptor on which poll reports the caller hanging up meanwhile, and whether the
  // caller did. -1 and false when the line is open or nothing is held.
  virtual int HeldFd() const { return -1; }
  virtual bool GoneWhileClosed() { return false; }
};

// No caller's line: a program of the local terminal alone (the set-up program, the daily
// reset). It never opens: nothing arrives, sends go nowhere, and no caller hangs up.
class NoLine : public Line {
 public:
  int Open(int /*port*/, int /*irq*/, bool /*driver_mode*/) override { return 0; }
  void Close() override {}
  bool IsOpen() const override { return false; }
  size_t Send(std::string_view /*bytes*/) override { return 0; }
  bool DataWaiting() override { return false; }
  int ReadByte() override { return -1; }
  void PurgeInput() override {}
  bool CarrierLost() override { return false; }
  int PollFd() const override { return -1; }
};

}  // namespace lintel

#endif  // PLATFORM_LINE_H_
