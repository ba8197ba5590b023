/* The reference of the benchmarks: the least a program on the caller's line can do. It sends a
 * few bytes at once (its "first byte"), then echoes whatever arrives on standard input to
 * standard output with blocking reads, until end of file. */
#include <errno.h>
#include <unistd.h>

static int write_all(const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = write(1, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    bytes += n;
    count -= (size_t)n;
  }
  return 0;
}

int main(void) {
  char buffer[256];
  if (write_all("ok\r\n", 4) != 0) return 1;
  for (;;) {
    ssize_t n = read(0, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    if (write_all(buffer, (size_t)n) != 0) return 0;
  }
}
