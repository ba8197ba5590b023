/*
 * The tests run TelnetFilter in both directions: streams as a caller sends them go in and the keys
 * are compared, and the door's bytes are escaped and filtered back. The first test is a table in
 * which each case lists its reads and the keys expected from each one, so a case can cut a command
 * at any byte and pin down in which read its data appears. The second compares the escaped stream
 * with a literal, then turns it back into the door's bytes.
 */
#include "platform/telnet_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/filter_reads.h"

namespace lintel {
namespace {

using namespace std::string_literals;

// These are std::string so that + joins them at run time. Written inside one literal, a hex escape
// would swallow a following letter that is a hex digit, which is why "\xFF" "b" stands in two
// pieces below.
const std::string kIac = "\xFF";
const std::string kWill = "\xFB", kDo = "\xFD", kDont = "\xFE", kSb = "\xFA", kSe = "\xF0";
const std::string kNop = "\xF1", kAyt = "\xF6";
const std::string kNaws = "\x1F", kEcho = "\x01";

// The last case sits on the bound: 512 bytes of x leave the count at kMaxSubNegotiation, which is
// still inside. The x that opens the next read makes 513, is dropped and returns the filter to
// data, so "ok" comes through.
TEST(TelnetFilterTest, CallerStreamsBecomeKeys) {
  // clang-format off
  const FilterCase cases[] = {
      {"plain text", {"Hello A\x1b[A"}, {"Hello A\x1b[A"}},
      {"IAC IAC is one 255", {"a" + kIac + kIac + "b"}, {"a\xFF" "b"}},
      {"commands and option requests are dropped",
       {kIac + kWill + kEcho + "x" + kIac + kDo + kNaws + kIac + kNop + "y" + kIac + kAyt +
        kIac + kDont + "\x03z"},
       {"xyz"}},
      {"a stray SE is a command", {kIac + kSe + "q"}, {"q"}},
      {"a sub-negotiation is dropped whole, an escaped 255 inside it too",
       {"<" + kIac + kSb + kNaws + "\x00\xFF\xFF\x00\x18"s + kIac + kSe + ">"}, {"<>"}},
      {"the protocol's bytes alone are data", {"\xF0\xFA\xFB\xFE"}, {"\xF0\xFA\xFB\xFE"}},
      {"CR NUL and CR LF are one Enter", {"A\r\0B\r\nC"s}, {"A\rB\rC"}},
      {"CR CR LF is two", {"\r\r\n"}, {"\r\r"}},
      {"LF and NUL alone stay", {"\n\0"s}, {"\n\0"s}},
      {"CR comes out at once; its NUL is dropped when it comes", {"A\r", "\0B"s}, {"A\r", "B"}},
      {"CR then LF in the next read", {"\r", "\n", "\n"}, {"\r", "", "\n"}},
      {"IAC at the end of a read waits", {"a" + kIac, kIac + "b"}, {"a", "\xFF" "b"}},
      {"option request split in three", {kIac, kWill, kEcho + "k"}, {"", "", "k"}},
      {"sub-negotiation split everywhere",
       {kIac, kSb, kNaws + "\x00", "\x50"s + kIac, kSe + "ok"},
       {"", "", "", "", "ok"}},
      {"IAC SE is the end only as a pair",
       {kIac + kSb + "\xF0x" + kIac, kIac + "y" + kIac + kSe + "!"},
       {"", "!"}},
      {"a sub-negotiation without end is given up after its bound",
       {kIac + kSb + std::string(TelnetFilter::kMaxSubNegotiation, 'x'), "xok"},
       {"", "ok"}},
  };
  // clang-format on
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(KeysOfEachRead<TelnetFilter>(c.reads), c.keys);
  }
}

TEST(TelnetFilterTest, SentBytesDoubleEvery255) {
  // clang-format off
  const struct {
    std::string door;
    std::string stream;
  } cases[] = {
      {"", ""},
      {"Score: 1,000", "Score: 1,000"},
      {"a\xFF" "b", "a\xFF\xFF" "b"},
      {"\xFF\xFF", "\xFF\xFF\xFF\xFF"},
      {"\xFE\xFF", "\xFE\xFF\xFF"},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The text already there shows that Escape appends and leaves what `stream` held.
    std::string stream = "kept:";
    TelnetFilter::Escape(c.door, stream);
    EXPECT_EQ(stream, "kept:" + c.stream);
    // And back through a filter, as the caller's side takes it.
    TelnetFilter filter;
    std::string back;
    filter.Take(c.stream, back);
    EXPECT_EQ(back, c.door);
  }
  // EscapedSize must agree with what Escape writes: two bytes for 255, one for others.
  EXPECT_EQ(TelnetFilter::EscapedSize(0xFF), 2u);
  EXPECT_EQ(TelnetFilter::EscapedSize('A'), 1u);
}

}  // namespace
}  // namespace lintel
