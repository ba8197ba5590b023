// Helpers for the drop-file tests: files as lines, field tables and faults.
#ifndef DROPFILE_DROP_TEST_UTIL_H_
#define DROPFILE_DROP_TEST_UTIL_H_

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/fault.h"

namespace lintel::testing {

using Lines = std::vector<std::string>;

// 12-23-1995 10:04:09: the time at which the door starts in these tests.
inline const LocalTime kNow = {1995, 12, 23, 10, 4, 9};

inline std::string Join(const Lines& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// One row of a field table: the field's name, its value in the record and the value expected,
// both as text.
struct FieldRow {
  const char* field;
  std::string actual;
  std::string expected;
};

inline std::string Text(int64_t value) { return std::to_string(value); }

inline void ExpectFields(const std::vector<FieldRow>& rows) {
  for (const FieldRow& row : rows) EXPECT_EQ(row.actual, row.expected) << row.field;
}

// The fault number that `run` throws, or 0 when it returns.
inline int FaultOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Fault& f) {
    return f.number();
  }
  return 0;
}

}  // namespace lintel::testing

#endif  // DROPFILE_DROP_TEST_UTIL_H_
