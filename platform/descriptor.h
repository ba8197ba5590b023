// The owner of one open file descriptor: it closes the descriptor when it goes, on every way
// out, exceptions included. -1 stands for none. Owners move; they are never copied, so a
// descriptor is closed once.
#ifndef PLATFORM_DESCRIPTOR_H_
#define PLATFORM_DESCRIPTOR_H_

namespace lintel {

class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  // Closes the descriptor held, if any, and holds `fd` instead.
  void reset(int fd = -1);
  // Gives the descriptor up to the caller, who closes it; the owner then holds none.
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Closes the descriptor now and returns the errno of a failed close (a write error that the
  // disk reported late), 0 when it closed or none was held.
  int Close();

 private:
  int fd_;
};

}  // namespace lintel

#endif  // PLATFORM_DESCRIPTOR_H_
