#include "platform/descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <utility>

namespace lintel {
namespace {

bool IsOpenFd(int fd) { return fcntl(fd, F_GETFD) != -1; }

// A descriptor is closed once, by whichever owner holds it last, and never by one that gave
// it up.
TEST(DescriptorTest, TheLastOwnerClosesItOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int read_end = fds[0];
  const int write_end = fds[1];
  {
    Descriptor first(read_end);
    Descriptor second(std::move(first));
    EXPECT_FALSE(first.is_open());
    EXPECT_EQ(second.get(), read_end);
    Descriptor third;
    third = std::move(second);
    EXPECT_TRUE(IsOpenFd(read_end));
  }
  EXPECT_FALSE(IsOpenFd(read_end));

  Descriptor held(write_end);
  EXPECT_EQ(held.release(), write_end);
  held.reset();
  EXPECT_TRUE(IsOpenFd(write_end));
  held.reset(write_end);
  EXPECT_EQ(held.Close(), 0);
  EXPECT_FALSE(held.is_open());
  EXPECT_FALSE(IsOpenFd(write_end));
  EXPECT_EQ(held.Close(), 0);  // nothing held: nothing to report
}

}  // namespace
}  // namespace lintel
