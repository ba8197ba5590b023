/*
 * Forks and execs a program with its standard streams on a socket pair or a pseudo-terminal, then
 * talks to it from the parent's end. Argument and environment arrays are built before the fork, so
 * the child has only descriptors, directory and user to set up. In the parent, the text waits and
 * WaitExit all read through ReadSome, which appends to one growing buffer; callers search it by
 * offset. One deadline, fixed at the start, bounds those waits, and the reaped flag guards every
 * later use of the process id.
 */
#include "tests/e2e/door_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace lintel::e2e {
namespace {

constexpr std::chrono::milliseconds kPollSlice{10};

// The door's environment: ours, with `overrides` ("NAME=value") replacing or adding entries and
// the names in `removed` left out.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides,
                                          const std::vector<std::string>& removed) {
  auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool drop = false;
    for (const std::string& name : removed) drop = drop || name_of(entry) == name;
    // Only inherited entries are filtered here. A name in `removed` that is also in `overrides`
    // still reaches the program through the loop below.
    for (const std::string& o : overrides) drop = drop || name_of(entry) == name_of(o);
    if (!drop) env.push_back(entry);
  }
  // A later override of the same name wins (a launch's TERM over the terminal's default).
  for (size_t i = 0; i < overrides.size(); ++i) {
    bool later = false;
    for (size_t j = i + 1; j < overrides.size(); ++j) {
      later = later || name_of(overrides[j]) == name_of(overrides[i]);
    }
    // With TERM=xterm, LANG=C.UTF-8, TERM=ansi, the first entry sees its name again at index 2 and
    // is skipped, leaving LANG and TERM=ansi.
    if (!later) env.push_back(overrides[i]);
  }
  return env;
}

// Pointer arrays for execve over strings that outlive the call.
std::vector<char*> PointersTo(std::vector<std::string>& texts) {
  // The pointers hold only while the vector and its strings stay unchanged; the closing null is
  // how execve finds the end.
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> ProgramArgv(const std::string& program,
                                     const std::vector<std::string>& args) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// In the child before exec: the user that `launch` asks for. False when it cannot be set.
bool ApplyLaunch(const Launch& launch) {
  // The group goes first: once setuid has given up root, setgid would be refused.
  return launch.user == 0 || (setgid(launch.user) == 0 && setuid(launch.user) == 0);
}

// Blocks the end signals across a fork when `launch` asks for it, so that the child has them
// blocked from its first instruction; the parent's mask comes back when the object goes.
class EndSignalsBlocked {
 public:
  explicit EndSignalsBlocked(const Launch& launch) : active_(launch.end_signals_blocked) {
    if (!active_) return;
    sigset_t ends;
    sigemptyset(&ends);
    for (int s : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&ends, s);
    // A signal mask survives both fork and execve, which is how the block reaches the program. If
    // fork fails, the exception runs the destructor and the old mask returns.
    sigprocmask(SIG_BLOCK, &ends, &saved_);
  }
  ~EndSignalsBlocked() {
    if (active_) sigprocmask(SIG_SETMASK, &saved_, nullptr);
  }
  EndSignalsBlocked(const EndSignalsBlocked&) = delete;
  EndSignalsBlocked& operator=(const EndSignalsBlocked&) = delete;

 private:
  bool active_;
  sigset_t saved_{};
};

int MillisUntil(DoorProcess::Clock::time_point until) {
  auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(until - DoorProcess::Clock::now());
  // A moment already past gives 0, because poll takes a negative timeout as waiting without end.
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

DoorProcess DoorProcess::StartDriver(const std::string& dir, const std::vector<std::string>& args,
                                     const std::string& stderr_path,
                                     std::chrono::milliseconds deadline, const Launch& launch) {
  return StartProgram(BRAMQUIZ_PATH, dir, args, stderr_path, deadline, launch);
}

DoorProcess DoorProcess::StartOnTerminal(const std::string& dir,
                                         const std::vector<std::string>& args,
                                         std::chrono::milliseconds deadline, const Launch& launch) {
  return StartProgramOnTerminal(BRAMQUIZ_PATH, dir, args, deadline, launch);
}

DoorProcess DoorProcess::StartProgram(const std::string& program, const std::string& dir,
                                      const std::vector<std::string>& args,
                                      const std::string& stderr_path,
                                      std::chrono::milliseconds deadline, const Launch& launch) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    throw std::runtime_error("socketpair failed");
  }
  std::vector<std::string> argv = ProgramArgv(program, args);
  std::vector<std::string> env = ChildEnvironment(launch.env, {});
  std::vector<char*> argv_p = PointersTo(argv);
  std::vector<char*> env_p = PointersTo(env);
  // In the child, what goes to a descriptor of its own is first moved out of the way of every
  // target: (target, source). Made here, so that the child allocates nothing.
  std::vector<std::pair<int, int>> placed;
  // One slot for each open file and one for line_fd, so emplace_back in the child never has to
  // grow the vector.
  placed.reserve(launch.open_files.size() + 1);
  EndSignalsBlocked blocked(launch);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    int err = open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int stdio = pair[1];
    if (launch.line_fd >= 0) {
      stdio = open("/dev/null", O_RDWR | O_CLOEXEC);
      // The copy gets the lowest free number from 100 up. Without it, placing one target could
      // overwrite a source still needed, for example when pair[1] is itself 3 and an open file
      // belongs at 3.
      placed.emplace_back(launch.line_fd, fcntl(pair[1], F_DUPFD_CLOEXEC, 100));
    }
    for (const auto& [fd, path] : launch.open_files) {
      int file = open(path.c_str(), O_RDWR | O_CLOEXEC);
      // A failed open or copy is kept as -1 and stops the launch in the placing loop below.
      placed.emplace_back(fd, file < 0 ? -1 : fcntl(file, F_DUPFD_CLOEXEC, 100));
    }
    bool ok =
        err >= 0 && stdio >= 0 && dup2(stdio, 0) == 0 && dup2(stdio, 1) == 1 && dup2(err, 2) == 2;
    // Nothing else of the test's process (a log that the test runner left open) reaches the
    // door: only the descriptors a BBS hands over.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
      for (int fd = 3; fd < 1024; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    // dup2 leaves its copy without the close-on-exec mark, so the targets survive execve while the
    // sources vanish.
    for (const auto& [target, source] : placed) {
      ok = ok && source >= 0 && dup2(source, target) == target;
    }
    // The directory is entered before the user changes, so with the test's own rights. Status 126
    // means the set-up failed, 127 that execve did. _exit keeps the child from running exit
    // handlers and flushing buffers copied from the test.
    if (!ok || chdir(dir.c_str()) != 0 || !ApplyLaunch(launch)) _exit(126);
    execve(argv_p[0], argv_p.data(), env_p.data());
    _exit(127);
  }
  // While the parent held this end open, its reads would never see end of file after the door
  // ended.
  close(pair[1]);
  return DoorProcess(pid, pair[0], true, Clock::now() + deadline);
}

DoorProcess DoorProcess::StartProgramOnTerminal(const std::string& program, const std::string& dir,
                                                const std::vector<std::string>& args,
                                                std::chrono::milliseconds deadline,
                                                const Launch& launch) {
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  termios modes{};
  tcgetattr(slave, &modes);
  std::vector<std::string> argv = ProgramArgv(program, args);
  std::vector<std::string> overrides = {"TERM=xterm", "LANG=C.UTF-8"};
  overrides.insert(overrides.end(), launch.env.begin(), launch.env.end());
  // LC_ALL would take precedence over LANG, and LINES and COLUMNS can hide the real window size
  // from screen libraries.
  std::vector<std::string> env = ChildEnvironment(overrides, {"LC_ALL", "LINES", "COLUMNS"});
  std::vector<char*> argv_p = PointersTo(argv);
  std::vector<char*> env_p = PointersTo(env);
  EndSignalsBlocked blocked(launch);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(master);
    // login_tty starts a new session, makes the slave its controlling terminal and puts it on
    // descriptors 0, 1 and 2.
    if (login_tty(slave) != 0 || chdir(dir.c_str()) != 0 || !ApplyLaunch(launch)) _exit(126);
    execve(argv_p[0], argv_p.data(), env_p.data());
    _exit(127);
  }
  close(slave);
  // Keeps programs started later from inheriting this master and holding the terminal open.
  fcntl(master, F_SETFD, FD_CLOEXEC);
  DoorProcess door(pid, master, false, Clock::now() + deadline);
  door.initial_modes_ = modes;
  return door;
}

DoorProcess::DoorProcess(pid_t pid, int fd, bool is_socket, Clock::time_point deadline)
    : pid_(pid), fd_(fd), is_socket_(is_socket), deadline_(deadline) {}

DoorProcess::DoorProcess(DoorProcess&& other) noexcept
    : pid_(other.pid_),
      fd_(other.fd_),
      is_socket_(other.is_socket_),
      line_ended_(other.line_ended_),
      reaped_(other.reaped_),
      exit_(other.exit_),
      deadline_(other.deadline_),
      received_(std::move(other.received_)),
      initial_modes_(other.initial_modes_) {
  // With these values the moved-from object neither kills the process nor closes the line when it
  // is destroyed.
  other.pid_ = -1;
  other.fd_ = -1;
  other.reaped_ = true;
}

DoorProcess::~DoorProcess() {
  // After reaping, the system may give the number to another process, so no signal may be sent to
  // it.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (fd_ >= 0) close(fd_);
}

bool DoorProcess::ReadSome(Clock::time_point until) {
  if (line_ended_ || fd_ < 0) return false;
  pollfd p{fd_, POLLIN, 0};
  int ready = poll(&p, 1, MillisUntil(until));
  // True means the line is still open, not that bytes came. A timeout or an interrupted poll also
  // ends here, so callers check their own clock.
  if (ready <= 0) return true;
  char buffer[4096];
  ssize_t n = read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    received_.append(buffer, static_cast<size_t>(n));
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  line_ended_ = true;  // end of file, or EIO from a pseudo-terminal whose door side closed
  return false;
}

std::optional<size_t> DoorProcess::ReadUntil(std::string_view needle, size_t from) {
  for (;;) {
    if (from <= received_.size()) {
      // Each round searches again from `from`, so text split over two reads is found. Text already
      // received is found even after the deadline.
      size_t at = received_.find(needle, from);
      if (at != std::string::npos) return at;
    }
    if (Clock::now() >= deadline_ || !ReadSome(deadline_)) {
      if (from > received_.size()) return std::nullopt;
      size_t at = received_.find(needle, from);
      if (at != std::string::npos) return at;
      return std::nullopt;
    }
  }
}

std::optional<size_t> DoorProcess::ReadUntilInOrder(const std::vector<std::string_view>& needles,
                                                    size_t from) {
  std::optional<size_t> first;
  size_t at = from;
  for (std::string_view needle : needles) {
    std::optional<size_t> found = ReadUntil(needle, at);
    if (!found) return std::nullopt;
    if (!first) first = found;
    // Matches cannot overlap: for "ab ab" and the needles "ab", "ab", the second search starts at
    // 2, finds 3, and the result is 0. An empty list gives nullopt.
    at = *found + needle.size();
  }
  return first;
}

bool DoorProcess::AnswerAnsiRequest() {
  if (!ReadUntil("\x1b[6n")) return false;
  Send("\x1b[1;1R");
  return true;
}

void DoorProcess::Send(std::string_view bytes) {
  while (!bytes.empty() && fd_ >= 0) {
    // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the test.
    // A short write loops for the rest; any error but EINTR drops it silently.
    ssize_t n = is_socket_ ? send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                           : write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void DoorProcess::ShutdownSending() {
  if (fd_ >= 0 && is_socket_) shutdown(fd_, SHUT_WR);
}

void DoorProcess::CloseLine() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  line_ended_ = true;
}

void DoorProcess::Signal(int signal_number) {
  if (pid_ > 0 && !reaped_) kill(pid_, signal_number);
}

void DoorProcess::Reap(int status) {
  reaped_ = true;
  if (WIFEXITED(status)) {
    exit_ = {true, WEXITSTATUS(status)};
  } else {
    // Death by SIGTERM is stored as {false, 15}, an exit with status 3 as {true, 3}.
    exit_ = {false, WIFSIGNALED(status) ? WTERMSIG(status) : -1};
  }
}

std::optional<DoorExit> DoorProcess::WaitExit() {
  while (!reaped_) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      Reap(status);
      break;
    }
    // Checked after waitpid, so a door that has already ended counts as ended even when the
    // deadline has passed.
    if (Clock::now() >= deadline_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      Reap(status);
      return std::nullopt;
    }
    Clock::time_point slice = Clock::now() + kPollSlice;
    // Reading here keeps the door from blocking on a full line. Once the line has ended ReadSome
    // returns at once, and the empty poll uses up the slice instead of spinning.
    if (!ReadSome(slice)) poll(nullptr, 0, MillisUntil(slice));
  }
  // What the door sent just before it ended is still in the line.
  Clock::time_point drain_end = std::min(deadline_, Clock::now() + std::chrono::seconds(1));
  while (Clock::now() < drain_end && ReadSome(drain_end)) {
  }
  return exit_;
}

std::optional<termios> DoorProcess::TerminalModes() const {
  termios modes{};
  // On Linux the master side reports the settings the program made on its own side.
  if (fd_ < 0 || is_socket_ || tcgetattr(fd_, &modes) != 0) return std::nullopt;
  return modes;
}

std::string Printable(std::string_view bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    // The backslash is escaped as well, so a \x in the result always starts an escape: A,
    // backslash, ESC becomes A\x5C\x1B.
    if (c >= 32 && c < 127 && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

}  // namespace lintel::e2e
