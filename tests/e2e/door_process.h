// The door program run as a BBS runs it, seen from the caller's side of its line.
//
// StartDriver: the door's standard input and output are one end of a socket pair (the caller's
// line of driver mode, "/FD"), or that end is another descriptor of the door (Launch::line_fd);
// the test holds the other end. The door inherits no other descriptor of the test's process. The
// door runs in a session of its own, so it has no controlling terminal and no sysop screen
// (headless); its standard error goes to a file of the test's choosing.
//
// StartOnTerminal: the door's standard input, output and error are a pseudo-terminal of 80 by 25
// (TERM=xterm, LANG=C.UTF-8) which the test reads and types on: the sysop's terminal of a local
// visit.
//
// Every wait ends at the run's deadline, counted from the start; nothing sleeps. A door still
// running when the object goes is killed.
#ifndef TESTS_E2E_DOOR_PROCESS_H_
#define TESTS_E2E_DOOR_PROCESS_H_

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lintel::e2e {

// How the door ended.
struct DoorExit {
  bool exited = false;  // false: killed by a signal (or by the harness at the deadline)
  int status = -1;      // exit status when `exited`, else the signal number
};

// How a BBS may start a program besides its line: more environment, signals left blocked, as
// another user.
struct Launch {
  std::vector<std::string> env = {};  // "NAME=value" entries added to (or replacing) ours
  bool end_signals_blocked = false;   // SIGHUP, SIGTERM, SIGINT and SIGQUIT blocked at the start
  uid_t user = 0;                     // when not 0, the program runs as this user (and group)
  // StartDriver: the caller's line is handed over as this descriptor (a BBS that passes the
  // door its socket by number), and standard input and output are /dev/null; -1: the line is
  // standard input and output.
  int line_fd = -1;
  // Files the BBS leaves open in the program: each at its descriptor, for reading and writing.
  std::vector<std::pair<int, std::string>> open_files = {};
};

class DoorProcess {
 public:
  using Clock = std::chrono::steady_clock;

  static DoorProcess StartDriver(const std::string& dir, const std::vector<std::string>& args,
                                 const std::string& stderr_path, std::chrono::milliseconds deadline,
                                 const Launch& launch = {});
  static DoorProcess StartOnTerminal(const std::string& dir, const std::vector<std::string>& args,
                                     std::chrono::milliseconds deadline, const Launch& launch = {});
  // The same for another program of the project (the set-up or the reset program).
  static DoorProcess StartProgram(const std::string& program, const std::string& dir,
                                  const std::vector<std::string>& args,
                                  const std::string& stderr_path,
                                  std::chrono::milliseconds deadline, const Launch& launch = {});
  static DoorProcess StartProgramOnTerminal(const std::string& program, const std::string& dir,
                                            const std::vector<std::string>& args,
                                            std::chrono::milliseconds deadline,
                                            const Launch& launch = {});

  DoorProcess(DoorProcess&& other) noexcept;
  DoorProcess& operator=(DoorProcess&&) = delete;
  DoorProcess(const DoorProcess&) = delete;
  DoorProcess& operator=(const DoorProcess&) = delete;
  ~DoorProcess();

  pid_t pid() const { return pid_; }
  // Everything the door sent so far.
  const std::string& received() const { return received_; }

  // Reads until `needle` appears in what was received at or after offset `from`; returns its
  // offset, or nullopt at the deadline or when the line ends first.
  std::optional<size_t> ReadUntil(std::string_view needle, size_t from = 0);
  // Reads until `needles` appear one after the other; returns the offset of the first one.
  std::optional<size_t> ReadUntilInOrder(const std::vector<std::string_view>& needles,
                                         size_t from = 0);
  // Waits for the door's ANSI request (ESC "[6n") and answers it as a terminal at row 1,
  // column 1 does. Returns false when no request came.
  bool AnswerAnsiRequest();

  void Send(std::string_view bytes);
  // The caller stops sending (half-close: what the door sends can still be read).
  void ShutdownSending();
  // The caller hangs up: the test's end of the line is closed.
  void CloseLine();
  void Signal(int signal_number);

  // Waits for the end of the door, reading what it sends meanwhile and after. At the deadline
  // the door is killed and nullopt returned.
  std::optional<DoorExit> WaitExit();

  // The terminal settings of the pseudo-terminal now (StartOnTerminal only).
  std::optional<termios> TerminalModes() const;
  // The terminal settings the pseudo-terminal had before the door started.
  const termios& initial_modes() const { return initial_modes_; }

 private:
  DoorProcess(pid_t pid, int fd, bool is_socket, Clock::time_point deadline);
  // Reads once, waiting at most until `until`; false when the line has ended.
  bool ReadSome(Clock::time_point until);
  void Reap(int status);

  pid_t pid_ = -1;
  int fd_ = -1;
  bool is_socket_ = false;
  bool line_ended_ = false;
  bool reaped_ = false;
  DoorExit exit_;
  Clock::time_point deadline_;
  std::string received_;
  termios initial_modes_{};
};

// `bytes` with control characters and bytes from 128 up written as \xNN, for failure messages.
std::string Printable(std::string_view bytes);

}  // namespace lintel::e2e

#endif  // TESTS_E2E_DOOR_PROCESS_H_
