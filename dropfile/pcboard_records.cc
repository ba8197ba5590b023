// Little-endian field codecs of the PCBoard records, one byte at a time so that the host's byte
// order and the alignment of the record never matter.
#include "dropfile/pcboard_records.h"

#include <cassert>

namespace lintel {

int16_t Int16At(std::span<const uint8_t> rec, Field f) {
  assert(f.width == 2 && f.offset + 2 <= rec.size());
  return static_cast<int16_t>(static_cast<uint16_t>(rec[f.offset] | rec[f.offset + 1] << 8));
}

int32_t Int32At(std::span<const uint8_t> rec, Field f) {
  assert(f.width == 4 && f.offset + 4 <= rec.size());
  uint32_t v = 0;
  for (size_t i = 4; i-- > 0;) v = v << 8 | rec[f.offset + i];
  return static_cast<int32_t>(v);
}

uint8_t ByteAt(std::span<const uint8_t> rec, Field f) {
  assert(f.width == 1 && f.offset < rec.size());
  return rec[f.offset];
}

std::string TextAt(std::span<const uint8_t> rec, Field f) {
  assert(f.offset + f.width <= rec.size());
  std::string text(f.width, ' ');
  for (size_t i = 0; i < f.width; ++i) {
    uint8_t b = rec[f.offset + i];
    if (b != 0) text[i] = static_cast<char>(b);
  }
  return text;
}

void PutInt16(std::span<uint8_t> rec, Field f, int64_t value) {
  assert(f.width == 2 && f.offset + 2 <= rec.size());
  auto v = static_cast<uint64_t>(value);
  rec[f.offset] = static_cast<uint8_t>(v);
  rec[f.offset + 1] = static_cast<uint8_t>(v >> 8);
}

void PutInt32(std::span<uint8_t> rec, Field f, int64_t value) {
  assert(f.width == 4 && f.offset + 4 <= rec.size());
  auto v = static_cast<uint64_t>(value);
  for (size_t i = 0; i < 4; ++i) rec[f.offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutByte(std::span<uint8_t> rec, Field f, uint8_t value) {
  assert(f.width == 1 && f.offset < rec.size());
  rec[f.offset] = value;
}

void PutText(std::span<uint8_t> rec, Field f, std::string_view text) {
  assert(f.offset + f.width <= rec.size());
  for (size_t i = 0; i < f.width; ++i) {
    rec[f.offset + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : uint8_t{' '};
  }
}

}  // namespace lintel
