/*
 * Drives Utf8Filter both ways, from a caller's UTF-8 to PC bytes and from PC text to UTF-8. The
 * first test gives each case as a list of reads with the keys expected of each, so that it shows
 * which read completes a character. The second encodes a fixed text, then sends all 256 byte
 * values out and back in.
 */
#include "platform/utf8_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/filter_reads.h"

namespace lintel {
namespace {

using namespace std::string_literals;

TEST(Utf8FilterTest, CallerUtf8BecomesPcBytes) {
  // clang-format off
  const FilterCase cases[] = {
      {"ASCII and control bytes pass",
       {"Ab1 \x1b[A\r\n\x01\x7F\0"s},
       {"Ab1 \x1b[A\r\n\x01\x7F\0"s}},
      {"letters, lines and blocks", {"é╔═░½ß\u00A0"}, {"\x82\xC9\xCD\xB0\xAB\xE1\xFF"}},
      {"a character split across reads waits", {"x\xE2", "\x95", "\x94y"}, {"x", "", "\xC9y"}},
      {"overlong forms are dropped", {"\xC0\xAF\xC1\xBF\xE0\x80\xAF\xF0\x80\x80\xAF!"}, {"!"}},
      {"lone continuation bytes are dropped", {"\x80" "a\xBF" "b"}, {"ab"}},
      {"surrogates and codes past U+10FFFF are dropped",
       {"\xED\xA0\x80\xF4\x90\x80\x80\xF5\x80\xFE\xFF."}, {"."}},
      {"characters without a PC byte are dropped, the control glyphs too",
       {"€😀☺♥⌂-"}, {"-"}},
      {"a broken-off character is dropped and the byte that broke it starts afresh",
       {"\xC3" "A\xE2\x95" "B\xC3\xC3\xA9"}, {"A" "B\x82"}},
      {"broken off in the next read", {"\xE2\x95", "\r"}, {"", "\r"}},
  };
  // clang-format on
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The filter's state has to last between reads: E2 yields nothing and waits for two bytes, 95
    // leaves its entry empty, and 94 completes U+2554, byte C9.
    EXPECT_EQ(KeysOfEachRead<Utf8Filter>(c.reads), c.keys);
  }
}

TEST(Utf8FilterTest, PcTextGoesOutInUtf8WithControlBytesKept) {
  // Not empty, to show that Encode appends.
  std::string out = "kept:";
  Utf8Filter::Encode("\x1b[1;37m\xC9\xCD\xBB\r\n\x01\x07\x7F\xDB\xB0 caf\x82", out);
  EXPECT_EQ(out, "kept:\x1b[1;37m╔═╗\r\n\x01\x07\x7F█░ café");

  // Every byte from 128 up comes back as itself through the caller's side.
  std::string all;
  // The counter is an int because a uint8_t would wrap at 0xFF and never end the loop.
  for (int code = 0; code <= 0xFF; ++code) all.push_back(static_cast<char>(code));
  std::string utf8;
  Utf8Filter::Encode(all, utf8);
  Utf8Filter filter;
  std::string back;
  filter.Take(utf8, back);
  // This holds because no two high bytes share a character and bytes below 128 pass both ways
  // unchanged.
  EXPECT_EQ(back, all);
  size_t sizes = 0;
  for (int code = 0; code <= 0xFF; ++code) {
    sizes += Utf8Filter::EncodedSize(static_cast<uint8_t>(code));
  }
  EXPECT_EQ(sizes, utf8.size());
  EXPECT_EQ(Utf8Filter::EncodedSize('A'), 1u);
  EXPECT_EQ(Utf8Filter::EncodedSize(0x82), 2u);
  EXPECT_EQ(Utf8Filter::EncodedSize(0xC9), 3u);
}

}  // namespace
}  // namespace lintel
