// Trapped run-time faults. A fault that the door traps travels as a Fault exception carrying the
// door's fault number (53 "File not found", 61 "Disk Full", ...) up to the error report, which
// shows it, logs it and ends the program. Expected conditions never throw.
#ifndef PLATFORM_FAULT_H_
#define PLATFORM_FAULT_H_

#include <stdexcept>
#include <string>

namespace lintel {

// Fault numbers of the door's run-time faults that the platform and the readers raise.
enum FaultNumber : int {
  kFaultIllegalFunctionCall = 5,
  kFaultOverflow = 6,
  kFaultOutOfMemory = 7,
  kFaultFieldOverflow = 50,
  kFaultBadFileNumber = 52,
  kFaultFileNotFound = 53,
  kFaultBadFileMode = 54,
  kFaultFileAlreadyOpen = 55,
  kFaultDeviceIoError = 57,
  kFaultFileAlreadyExists = 58,
  kFaultDiskFull = 61,
  kFaultInputPastEnd = 62,
  kFaultBadRecordNumber = 63,
  kFaultBadFileName = 64,
  kFaultDeviceUnavailable = 68,
  kFaultPermissionDenied = 70,
  kFaultPathFileAccessError = 75,
  kFaultPathNotFound = 76,
};

class Fault : public std::runtime_error {
 public:
  explicit Fault(int number, int line = 0, const std::string& what = "")
      : std::runtime_error(what.empty() ? "fault " + std::to_string(number) : what),
        number_(number),
        line_(line) {}
  int number() const { return number_; }
  int line() const { return line_; }

 private:
  int number_;
  int line_;
};

// Thrown by a file operation that would otherwise wait on (an open, a read, a record-lock wait)
// when SIGHUP or SIGTERM interrupts it: the visit is ending, and the door gives the call up
// instead of waiting for a file that may never come. It is a Fault (57 "Device I/O Error"), so a
// trap that knows only faults still ends the program; the door's top level takes it as the
// caller hanging up. Writes never throw it: a write-back that a signal interrupts goes on.
class EndSignalled : public Fault {
 public:
  explicit EndSignalled(const std::string& what)
      : Fault(kFaultDeviceIoError, 0, what + ": interrupted by the end of the visit") {}
};

// The message of a fault number, as the error report shows it ("Undefined error" for a number
// without one).
const char* FaultMessage(int number);

// Maps a system error (errno) onto the fault number a DOS program would have seen.
int FaultFromErrno(int err);

// Throws the fault for errno `err`; `what` names the operation for debugging.
[[noreturn]] void ThrowErrno(int err, const std::string& what);

}  // namespace lintel

#endif  // PLATFORM_FAULT_H_
