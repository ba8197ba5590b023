// The line of a real visit on a connection handed over by its descriptor, with both filters:
// what the caller's side of a socket pair sees and sends.
#include "platform/chosen_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/system.h"
#include "platform/testing/temp_dir.h"

namespace lintel {
namespace {

using namespace std::string_literals;

// What the other end of `fd` holds, waiting a short while for the first bytes.
std::string Received(int fd) {
  std::string got;
  char buf[4096];
  struct pollfd p = {fd, POLLIN, 0};
  for (int wait_ms = 2000; poll(&p, 1, wait_ms) > 0 && (p.revents & POLLIN); wait_ms = 0) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// Reads what the door gets from `line` once `count` bytes came, or what came within a while.
std::string Keys(Line& line, size_t count) {
  std::string got;
  for (int polls = 0; got.size() < count && polls < 200; ++polls) {
    int b = line.ReadByte();
    if (b >= 0) {
      got.push_back(static_cast<char>(b));
      continue;
    }
    struct pollfd p = {line.PollFd(), POLLIN, 0};
    poll(&p, 1, 10);
  }
  return got;
}

TEST(ChosenLineTest, SocketByItsDescriptorWithTelnetAndUtf8) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  const int door = fds[0], caller = fds[1];
  {
    ChosenLine line;
    line.Choose({.fd = door, .telnet = true, .utf8 = true});
    EXPECT_EQ(line.Open(0, 0, true), kDriverSignature);
    EXPECT_NE(fcntl(door, F_GETFL) & O_NONBLOCK, 0);

    EXPECT_EQ(line.Send("\x1b[2J\xC9\xCD\xBB\xFF\r\n"), 10u);
    EXPECT_EQ(Received(caller), "\x1b[2J╔═╗\xC2\xA0\r\n");

    // A caller's "é", split by an option request, then Enter as CR NUL and an "A".
    std::string keys = "\xC3\xFF\xFB\x18\xA9\r\0A"s;
    ASSERT_EQ(write(caller, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    EXPECT_EQ(Keys(line, 3), "\x82\rA");

    // The idle refresh closes and opens the same connection again.
    line.Close();
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(line.Open(0, 0, true), kDriverSignature);
    EXPECT_FALSE(line.CarrierLost());
    close(caller);
    EXPECT_TRUE(line.CarrierLost());
  }
  // The connection's flags are as found once the line goes; it belongs to the BBS.
  EXPECT_EQ(fcntl(door, F_GETFL) & O_NONBLOCK, 0);
  close(door);
}

TEST(ChosenLineTest, ClosedBeforeTheFirstOpen) {
  ChosenLine line;
  EXPECT_FALSE(line.IsOpen());
  EXPECT_EQ(line.Send("x"), 0u);
  EXPECT_EQ(line.ReadByte(), -1);
  EXPECT_FALSE(line.CarrierLost());
  EXPECT_EQ(line.PollFd(), -1);
}

TEST(DescriptorKindTest, WhatAnInheritedDescriptorIs) {
  TempDir dir;
  dir.Write("file", "x");
  int sockets[2], pipes[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
  ASSERT_EQ(pipe2(pipes, O_CLOEXEC), 0);
  int file = open(dir.File("file").c_str(), O_RDWR | O_CLOEXEC);
  int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  int closed = dup(file);
  close(closed);

  PosixSystem system;
  EXPECT_EQ(system.KindOfDescriptor(sockets[0]), DescriptorKind::kSocket);
  EXPECT_EQ(system.KindOfDescriptor(pipes[0]), DescriptorKind::kPipe);
  EXPECT_EQ(system.KindOfDescriptor(pipes[1]), DescriptorKind::kPipe);
  EXPECT_EQ(system.KindOfDescriptor(file), DescriptorKind::kOther);
  EXPECT_EQ(system.KindOfDescriptor(null), DescriptorKind::kOther);
  EXPECT_EQ(system.KindOfDescriptor(terminal), DescriptorKind::kTerminal);
  EXPECT_EQ(system.KindOfDescriptor(closed), DescriptorKind::kClosed);
  EXPECT_EQ(system.KindOfDescriptor(-1), DescriptorKind::kClosed);
  for (int fd : {sockets[0], sockets[1], pipes[0], pipes[1], file, null, terminal}) close(fd);
}

// Only what the process was started with can be handed over: a descriptor opened since (the
// door's own signal pipe, say) is closed as far as a BBS's numbers go.
TEST(DescriptorKindTest, OnlyInheritedDescriptorsCount) {
  int before[2], after[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, before), 0);
  InheritedDescriptors inherited = InheritedDescriptors::Now();
  ASSERT_EQ(pipe2(after, O_CLOEXEC), 0);
  EXPECT_TRUE(inherited.Holds(before[0]));
  EXPECT_TRUE(inherited.Holds(0));
  EXPECT_FALSE(inherited.Holds(after[0]));
  EXPECT_FALSE(inherited.Holds(-1));

  PosixSystem system(inherited);
  EXPECT_EQ(system.KindOfDescriptor(before[1]), DescriptorKind::kSocket);
  EXPECT_EQ(system.KindOfDescriptor(after[0]), DescriptorKind::kClosed);
  EXPECT_EQ(system.KindOfDescriptor(after[1]), DescriptorKind::kClosed);
  for (int fd : {before[0], before[1], after[0], after[1]}) close(fd);
}

}  // namespace
}  // namespace lintel
