/*
 * Drives a DirectLine over a pseudo-terminal and checks its settings, its bytes and its notion of
 * carrier. The fixture names the slave side as COM1 through the environment, so Open finds it as
 * it would a real port, while the test writes, reads or hangs up on the master side. Other tests
 * give COM3 devices that must be refused, or check the mapping from port numbers to device names
 * without opening anything.
 */
#include "platform/direct_line.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/signals.h"

namespace lintel {
namespace {

// Waits (a short while at most) until `fd` has bytes to read.
bool Readable(int fd) {
  struct pollfd p = {fd, POLLIN, 0};
  // POLLIN is tested as well because poll also returns 1 for a hang-up or an error alone.
  return poll(&p, 1, 2000) == 1 && (p.revents & POLLIN);
}

std::string ReadSome(int fd) {
  char buf[4096];
  ssize_t n = read(fd, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// The control characters are compared as NCCS bytes with the length given, since some of them may
// be zero and would end a C string early.
bool SameSettings(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag &&
         std::string(reinterpret_cast<const char*>(a.c_cc), NCCS) ==
             std::string(reinterpret_cast<const char*>(b.c_cc), NCCS);
}

// COM1 is a pseudo-terminal: the door opens its slave side by name, the test plays the modem
// on the master side. The test keeps a descriptor of the slave to look at its settings.
class DirectLineTest : public ::testing::Test {
 protected:
  DirectLineTest() {
    InstallSignalHandlers();
    ResetSignals();
    char name[256];
    openpty(&master_, &slave_, name, nullptr, nullptr);
    setenv("LINTEL_COM1", name, 1);
    // The settings are noted before any line opens the device, as the state it must be put back
    // to.
    tcgetattr(slave_, &found_);
  }
  ~DirectLineTest() override {
    // Close only detaches. The member line_ is destroyed after this body and then gives back the
    // device through its own descriptor, which closing slave_ does not affect.
    line_.Close();
    unsetenv("LINTEL_COM1");
    if (master_ >= 0) close(master_);
    close(slave_);
  }
  struct termios Settings() const {
    struct termios t;
    tcgetattr(slave_, &t);
    return t;
  }

  int master_ = -1;
  int slave_ = -1;
  struct termios found_;
  DirectLine line_;
};

TEST_F(DirectLineTest, OpensTheNamedDeviceRawAndPutsItBack) {
  cfsetospeed(&found_, B19200);
  cfsetispeed(&found_, B19200);
  tcsetattr(slave_, TCSANOW, &found_);
  // The settings are read back so that the later comparison uses what the device really accepted,
  // not what was asked for.
  tcgetattr(slave_, &found_);

  {
    // The line has a scope of its own because the settings return only when it is destroyed; Close
    // leaves them raw.
    DirectLine line;
    EXPECT_EQ(line.Open(1, 4, false), 0);
    ASSERT_TRUE(line.IsOpen());
    EXPECT_EQ(line.irq(), 4);
    EXPECT_GE(line.PollFd(), 0);
    struct termios raw = Settings();
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(raw.c_oflag & OPOST);
    EXPECT_FALSE(raw.c_iflag & ICRNL);
    EXPECT_EQ(raw.c_iflag & (IXON | IXOFF), tcflag_t{IXON | IXOFF});
    EXPECT_FALSE(raw.c_cflag & CLOCAL);
    EXPECT_EQ(raw.c_cflag & CSIZE, tcflag_t{CS8});
    EXPECT_EQ(cfgetospeed(&raw), speed_t{B19200}) << "the speed stays as the BBS set it";
    EXPECT_FALSE(line.CarrierLost());

    // The idle refresh: closed and opened again, the device stays open and set up, so that
    // no close can drop DTR in between.
    line.Close();
    EXPECT_FALSE(line.IsOpen());
    EXPECT_EQ(line.PollFd(), -1);
    EXPECT_FALSE(SameSettings(Settings(), found_));
    line.Close();
    // The device name is unchanged, so Open attaches the descriptor it still holds instead of
    // opening the device anew.
    EXPECT_EQ(line.Open(1, 4, false), 0);
    EXPECT_TRUE(line.IsOpen());
    line.Close();
  }
  EXPECT_TRUE(SameSettings(Settings(), found_)) << "put back as found when the line goes";
}

TEST_F(DirectLineTest, CarriesRawBytesBothWays) {
  ASSERT_EQ(line_.Open(1, 0, false), 0);
  EXPECT_EQ(line_.Send("a\nb\x1b[0m\x11"), 8u);
  ASSERT_TRUE(Readable(master_));
  // With output processing off, the newline arrives as one byte with no carriage return added:
  // eight bytes sent, the same eight received.
  EXPECT_EQ(ReadSome(master_), "a\nb\x1b[0m\x11");

  ASSERT_EQ(write(master_, "hi\r\x03", 4), 4);
  ASSERT_TRUE(Readable(line_.PollFd()));
  std::string got;
  for (int b; (b = line_.ReadByte()) >= 0;) got += static_cast<char>(b);
  // The carriage return is not turned into a newline, and 03 arrives as a byte instead of raising
  // an interrupt.
  EXPECT_EQ(got, "hi\r\x03");

  ASSERT_EQ(write(master_, "junk", 4), 4);
  ASSERT_TRUE(Readable(line_.PollFd()));
  line_.PurgeInput();
  EXPECT_FALSE(line_.DataWaiting());
}

TEST_F(DirectLineTest, TheOtherSideClosingIsCarrierLoss) {
  ASSERT_EQ(line_.Open(1, 0, false), 0);
  close(master_);
  // The -1 keeps the destructor from closing the same number a second time.
  master_ = -1;
  EXPECT_TRUE(line_.CarrierLost());
  EXPECT_EQ(line_.ReadByte(), -1);
  EXPECT_LT(line_.Send("lost"), 4u);
  EXPECT_TRUE(line_.CarrierLost());
  // Closing restores what can be restored and never fails.
  line_.Close();
  // A closed line has no carrier to lose, even though the other side is still gone.
  EXPECT_FALSE(line_.CarrierLost());
}

TEST_F(DirectLineTest, TheOtherSideClosingWhileTheLineIsClosedIsTold) {
  ASSERT_EQ(line_.Open(1, 0, false), 0);
  EXPECT_EQ(line_.HeldFd(), -1);
  line_.Close();  // the idle refresh: the device stays held
  EXPECT_GE(line_.HeldFd(), 0);
  EXPECT_FALSE(line_.GoneWhileClosed());
  close(master_);
  master_ = -1;
  EXPECT_TRUE(line_.GoneWhileClosed());
  // Open returns 0 here too: it takes up the held device, whose other side is gone, so the loss
  // shows on the open line at once.
  ASSERT_EQ(line_.Open(1, 0, false), 0);
  EXPECT_TRUE(line_.CarrierLost());
}

TEST_F(DirectLineTest, AMissingDeviceLeavesTheLineClosed) {
  setenv("LINTEL_COM3", "/nonexistent/ttyUSB7", 1);
  EXPECT_EQ(line_.Open(3, 5, false), 0);
  unsetenv("LINTEL_COM3");
  EXPECT_FALSE(line_.IsOpen());
  // The IRQ is stored before the device is looked up, so it is kept even when the opening fails.
  EXPECT_EQ(line_.irq(), 5);
  EXPECT_EQ(line_.PollFd(), -1);
  EXPECT_FALSE(line_.CarrierLost());
  EXPECT_EQ(line_.Send("x"), 0u);
  EXPECT_EQ(line_.ReadByte(), -1);

  EXPECT_EQ(line_.Open(0, 0, false), 0) << "port 0 names no device";
  EXPECT_FALSE(line_.IsOpen());
}

TEST_F(DirectLineTest, OnlyATerminalDeviceIsALine) {
  char file[] = "/tmp/direct_line_test.XXXXXX";
  int fd = mkstemp(file);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "BBS data", 8), 8);
  close(fd);
  char fifo[] = "/tmp/direct_line_fifo.XXXXXX";
  ASSERT_NE(mkdtemp(fifo), nullptr);
  std::string fifo_path = std::string(fifo) + "/com3";
  ASSERT_EQ(mkfifo(fifo_path.c_str(), 0600), 0);
  // The file and the pipe are refused before any open because they are not character devices;
  // /dev/null is one, and is refused after the open because it is no terminal.
  for (const std::string& device : {std::string(file), fifo_path, std::string("/dev/null")}) {
    SCOPED_TRACE(device);
    setenv("LINTEL_COM3", device.c_str(), 1);
    EXPECT_EQ(line_.Open(3, 0, false), 0);
    EXPECT_FALSE(line_.IsOpen());
    EXPECT_EQ(line_.Send("\f"), 0u);
  }
  unsetenv("LINTEL_COM3");
  // The buffer is larger than the eight bytes written, so bytes added at the end would show as
  // well.
  std::string content(16, '\0');
  fd = open(file, O_RDONLY);
  content.resize(static_cast<size_t>(read(fd, content.data(), content.size())));
  close(fd);
  EXPECT_EQ(content, "BBS data") << "nothing was written into the file";
  unlink(file);
  unlink(fifo_path.c_str());
  rmdir(fifo);
}

TEST(DirectLinePath, ComPortsNameTheirDevices) {
  // Variables set on the machine running the test would otherwise replace the /dev/ttyS names
  // expected below.
  for (const char* name : {"LINTEL_COM1", "LINTEL_COM4", "LINTEL_COM15"}) unsetenv(name);
  setenv("LINTEL_COM2", "/dev/ttyUSB0", 1);
  setenv("LINTEL_COM5", "", 1);
  // clang-format off
  struct {
    int port;
    std::string want;
  } cases[] = {
      {1, "/dev/ttyS0"},   {2, "/dev/ttyUSB0"}, {4, "/dev/ttyS3"},  {5, "/dev/ttyS4"},
      {15, "/dev/ttyS14"}, {0x3F8, "/dev/ttyS0"}, {0x2F8, "/dev/ttyUSB0"},
      {0x2E8, "/dev/ttyS3"}, {0, ""},           {-1, ""},         {16, ""},
      {0x300, ""},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.port);
    // Numbers above 15 are taken as base addresses: 3F8h gives port 1 and so /dev/ttyS0, 2F8h
    // gives port 2 and so the device named for COM2, while 16 and 300h match no address and give
    // an empty path.
    EXPECT_EQ(DirectLine::DevicePath(c.port), c.want);
  }
  unsetenv("LINTEL_COM2");
  unsetenv("LINTEL_COM5");
}

}  // namespace
}  // namespace lintel
