// The door on a real terminal emulator: a command in a detached tmux session of a chosen size,
// on a tmux server of its own (its socket in a private temporary directory), whose screen the
// test reads back as text rows. The server and everything in it go when the object goes.
#ifndef TESTS_E2E_TMUX_PANE_H_
#define TESTS_E2E_TMUX_PANE_H_

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lintel::e2e {

class TmuxPane {
 public:
  using Rows = std::vector<std::string>;

  // True when a tmux program can be run.
  static bool Available();
  // Starts `command` (run by the shell) in a session of `cols` by `rows`; nullptr when tmux
  // cannot start it.
  static std::unique_ptr<TmuxPane> Start(const std::string& command, int cols, int rows);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  // The screen as it stands: one text per row, each padded with blanks to the pane's width
  // (UTF-8; only the blanks added count as columns).
  Rows Capture();
  // Captures until `ready` holds or `within` has passed; the last capture either way.
  Rows CaptureUntil(const std::function<bool(const Rows&)>& ready,
                    std::chrono::milliseconds within);
  // Gives the pane (and the program's terminal) a new size.
  bool Resize(int cols, int rows);
  // Types keys as tmux names them ("Enter", "x").
  void SendKeys(const std::string& keys);
  // True while the program runs in the pane.
  bool Running();
  // The name of the pane's terminal device (/dev/pts/N); empty when tmux does not say.
  std::string Tty();

 private:
  explicit TmuxPane(std::string dir) : dir_(std::move(dir)) {}
  // Runs tmux on this pane's server with `args`; its standard output, nullopt on a failure.
  std::optional<std::string> Tmux(const std::vector<std::string>& args);

  std::string dir_;
  int cols_ = 80;
};

// The text of `row` from column `col` (1-based) on, `count` columns long, for an ASCII row.
std::string Columns(const std::string& row, int col, int count);

}  // namespace lintel::e2e

#endif  // TESTS_E2E_TMUX_PANE_H_
