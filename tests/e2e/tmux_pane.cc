/*
 * Drives a command in a tmux session by running the tmux program once per request and reading its
 * standard output. Start makes a private directory and a session named door; later calls reach it
 * through Tmux, which adds that directory's socket to the arguments and hands over to Run. A
 * failed run comes back as nullopt, which callers turn into false, empty rows or an empty name.
 * cols_ is the width Capture pads to, so Start and Resize keep it in step with the session.
 */
#include "tests/e2e/tmux_pane.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace lintel::e2e {
namespace {

constexpr std::chrono::milliseconds kCaptureSlice{20};

// Runs `argv` without a shell; its standard output, or nullopt when it failed.
std::optional<std::string> Run(const std::vector<std::string>& argv) {
  int out[2];
  // Close-on-exec shuts both pipe ends in the new program; the copy dup2 puts on descriptor 1
  // lacks the flag and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return std::nullopt;
  }
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(null, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // While the parent held this write end, the read loop would never see end of file.
  close(out[1]);
  std::string text;
  char buf[4096];
  ssize_t n;
  // Draining the pipe before waitpid keeps a child with much output from blocking on a full pipe.
  while ((n = read(out[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) text.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return text;
}

// Columns a UTF-8 text takes on the pane: one for every character that is not a continuation
// byte (the door shows no wide characters).
size_t ColumnsOf(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

bool TmuxPane::Available() { return Run({"tmux", "-V"}).has_value(); }

std::unique_ptr<TmuxPane> TmuxPane::Start(const std::string& command, int cols, int rows) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "lintel-tmux-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return nullptr;
  // Owning the pane before tmux starts means a failed new-session still removes the directory,
  // through the destructor.
  std::unique_ptr<TmuxPane> pane(new TmuxPane(tmpl));
  pane->cols_ = cols;
  if (!pane->Tmux({"new-session", "-d", "-s", "door", "-x", std::to_string(cols), "-y",
                   std::to_string(rows), command})) {
    return nullptr;
  }
  return pane;
}

TmuxPane::~TmuxPane() {
  Tmux({"kill-server"});
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::optional<std::string> TmuxPane::Tmux(const std::vector<std::string>& args) {
  // A server of our own, without the user's configuration.
  std::vector<std::string> argv{"tmux", "-S", dir_ + "/socket", "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  return Run(argv);
}

TmuxPane::Rows TmuxPane::Capture() {
  Rows rows;
  std::optional<std::string> text = Tmux({"capture-pane", "-p", "-t", "door"});
  if (!text) return rows;
  size_t start = 0;
  // A final newline adds no row: "ab\ncd\n" gives two, as start then reaches 6, the size.
  while (start < text->size()) {
    size_t end = text->find('\n', start);
    if (end == std::string::npos) end = text->size();
    std::string row = text->substr(start, end - start);
    size_t width = ColumnsOf(row);
    if (width < static_cast<size_t>(cols_)) row.append(static_cast<size_t>(cols_) - width, ' ');
    rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

TmuxPane::Rows TmuxPane::CaptureUntil(const std::function<bool(const Rows&)>& ready,
                                      std::chrono::milliseconds within) {
  auto deadline = std::chrono::steady_clock::now() + within;
  for (;;) {
    Rows rows = Capture();
    // Tested after a capture, so even a zero `within` yields one; `ready` must cope with no rows,
    // which a failed capture gives.
    if (ready(rows) || std::chrono::steady_clock::now() >= deadline) return rows;
    std::this_thread::sleep_for(kCaptureSlice);
  }
}

bool TmuxPane::Resize(int cols, int rows) {
  if (!Tmux({"resize-window", "-t", "door", "-x", std::to_string(cols), "-y",
             std::to_string(rows)})) {
    return false;
  }
  cols_ = cols;
  return true;
}

void TmuxPane::SendKeys(const std::string& keys) { Tmux({"send-keys", "-t", "door", keys}); }

bool TmuxPane::Running() { return Tmux({"has-session", "-t", "door"}).has_value(); }

std::string TmuxPane::Tty() {
  std::string name = Tmux({"display-message", "-p", "-t", "door", "#{pane_tty}"}).value_or("");
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  return name;
}

std::string Columns(const std::string& row, int col, int count) {
  // Column 3, count 2 of "abcdef" starts at offset 2 and gives "cd"; a count past the end is cut
  // short.
  if (col < 1 || static_cast<size_t>(col - 1) >= row.size()) return {};
  return row.substr(static_cast<size_t>(col - 1), static_cast<size_t>(count));
}

}  // namespace lintel::e2e
