// A line whose caller's stream carries the telnet protocol, UTF-8 or both, shown to the door as
// the plain code page 437 line it knows. The caller's bytes pass the telnet filter and then the
// UTF-8 one; the door's bytes the UTF-8 one and then the telnet one (platform/telnet_filter.h,
// platform/utf8_filter.h). A send stays one send of the line below, so a gathered screen is
// still one write. Opening, closing and the carrier are the line below's.
#ifndef PLATFORM_FILTERED_LINE_H_
#define PLATFORM_FILTERED_LINE_H_

#include <string>

#include "platform/line.h"
#include "platform/telnet_filter.h"
#include "platform/utf8_filter.h"

namespace lintel {

class FilteredLine : public Line {
 public:
  static constexpr size_t kMaxPurgeBytes = 1 << 20;

  // `line` must outlive this one.
  FilteredLine(Line& line, bool telnet, bool utf8) : line_(line), telnet_(telnet), utf8_(utf8) {}

  int Open(int port, int irq, bool driver_mode) override {
    return line_.Open(port, irq, driver_mode);
  }
  // Forgets a byte that waited for the door, as the line below forgets its buffer; where the
  // stream stands in a telnet command or a character stays known.
  void Close() override;
  bool IsOpen() const override { return line_.IsOpen(); }
  // Returns the count of the door's bytes whose whole form went out.
  size_t Send(std::string_view bytes) override;
  // True when a byte for the door waits: reads the line below until the filters give one or
  // it holds no more (one byte in gives at most one out, so nothing piles up here).
  bool DataWaiting() override { return Pull(); }
  int ReadByte() override;
  // Drops what waits, reading it through the filters (up to kMaxPurgeBytes: a caller who
  // floods the line cannot hold the door here).
  void PurgeInput() override;
  bool CarrierLost() override { return line_.CarrierLost(); }
  int PollFd() const override { return line_.PollFd(); }
  int HeldFd() const override { return line_.HeldFd(); }
  bool GoneWhileClosed() override { return line_.GoneWhileClosed(); }

 private:
  bool Pull();
  // The byte for the door that the caller's `byte` gives, or -1.
  int Filter(int byte);
  // The size of the form of the door's byte `byte` on the caller's stream.
  size_t StreamSize(uint8_t byte) const;

  Line& line_;
  const bool telnet_;
  const bool utf8_;
  TelnetFilter telnet_filter_;
  Utf8Filter utf8_filter_;
  int pending_ = -1;     // the byte for the door that Pull found, or -1
  std::string encoded_;  // kept between sends, so that a send allocates nothing
  std::string escaped_;
};

}  // namespace lintel

#endif  // PLATFORM_FILTERED_LINE_H_
