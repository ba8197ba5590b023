// The console device of the local screen: bytes written to it are read as the DOS console
// driver's ANSI dialect and drawn on a Screen through its BIOS-like calls. The door writes its
// output and the screen files it shows here; a test feeds a caller's bytes to a Screen of its
// own the same way.
//
// A parser of four states, its transitions kept as data (ansi_interpreter.cc):
//   ground      text goes out as teletype output; CR, LF, BS, BEL, TAB and FF act;
//   escape      after ESC: "[" opens a control sequence, anything else drops the ESC;
//   CSI param   decimal parameters separated by ";", up to a final byte that picks a handler;
//   CSI ignore  a private or malformed sequence, read to its final byte and dropped.
// Handlers carry the ECMA-48 mnemonics of the sequences the console driver knows: CUP (H, f),
// CUU, CUD, CUF, CUB (A-D), ED (J), EL (K), SGR (m), SCP and RCP (s, u). The cursor report
// ESC[6n has nowhere to go on the local console and is dropped like every unknown sequence.
//
// The parser's state belongs to the device, not to one write: a sequence cut between two writes
// (a 256-byte block of a screen file, say) goes on in the next, and a screen file that ends
// inside a sequence leaves the device inside it until the next write ends it (an ESC there
// starts afresh; any other byte is read as the rest of the sequence). The saved cursor of SCP
// lasts until the next SCP.
// Everything stays inside the Screen's text window: a position names an absolute screen row but
// is clamped into the window, and clearing and scrolling touch only the window's rows.
// Parameter count and values are capped, so no input can make the interpreter misbehave.
#ifndef PLATFORM_ANSI_INTERPRETER_H_
#define PLATFORM_ANSI_INTERPRETER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace lintel {

class AnsiInterpreter {
 public:
  // Draws on `screen`, which must outlive the interpreter.
  explicit AnsiInterpreter(Screen& screen) : screen_(screen) {}

  // Interprets the bytes: text and ANSI sequences. The cursor is first brought into the text
  // window, as the console driver keeps it there.
  void Write(std::string_view bytes);

  Screen& screen() const { return screen_; }

  enum class State : uint8_t { kGround, kEscape, kCsiParam, kCsiIgnore };
  State state() const { return state_; }

  // Sequences longer than these are dropped (parameters) or capped (values).
  static constexpr size_t kMaxParams = 16;
  static constexpr int kMaxParamValue = 9999;

 private:
  void Byte(uint8_t ch);

  // Parameters of the control sequence being read.
  int Param(size_t i, int dflt) const;
  int Count(size_t i) const;   // a move or position: 0 and empty both mean 1
  bool StartParam(int value);  // false when one too many makes the sequence ignored
  void Digit(uint8_t ch);
  void Separator();
  void Dispatch(uint8_t final_byte);

  // Controls of the ground state.
  void FF();
  void HT();
  // Control-sequence handlers.
  void CUP();
  void CUU();
  void CUD();
  void CUF();
  void CUB();
  void ED();
  void EL();
  void SGR();
  void SCP();
  void RCP();
  void MoveTo(int row, int col);

  struct Handler {
    uint8_t final_byte;
    void (AnsiInterpreter::*run)();
  };
  static const Handler kHandlers[];

  Screen& screen_;
  State state_ = State::kGround;
  std::array<int, kMaxParams> params_{};
  size_t param_count_ = 0;
  bool param_started_ = false;
  int saved_row_ = 1;
  int saved_col_ = 1;
};

}  // namespace lintel

#endif  // PLATFORM_ANSI_INTERPRETER_H_
