/* The door's costs on the caller's line, side by side with the reference echo program.
 *
 *   door_bench BRAMQUIZ ECHO_REF DOOR_ASSETS_DIR [RUNS [IDLE_SECONDS]]
 *
 * The door runs in driver mode ("/FD", its standard input and output one end of a socket pair,
 * in a session of its own: headless) in a fresh door directory with a DOOR.SYS; its ANSI request
 * is answered at once. Measured:
 *  - idle: CPU share of one core and wake-ups (context switches) per second while the door waits
 *    in its pause and the reference in a blocking read, both over the same interval (60 s unless
 *    told: it spans the half-minute refreshes and the first idle refresh of the line);
 *  - writes per visit: one visit on a sequenced-packet socket pair, where every write of the door
 *    arrives as one packet, counted from the start to the end of the visit;
 *  - key response: the door's answer to Backspace in the pause (BS, blank, BS after a typed
 *    character) against the reference's echo of one byte, the two taken in turn, sample by
 *    sample, so that a burst of load on the machine meets both alike; and Enter in the opening
 *    pause to the first byte after it (the player check and the rules screen);
 * Every visit plays a short game: Enter at the opening screen and at the rules, "Q" at the first
 * question, "N" to the top-ten list, the goodbye. The player file goes before each visit, so
 * that no visit is turned away.
 *  - start-up: fork/exec to the first byte read on the caller's end, and to the opening screen's
 *    pause prompt (the ANSI check ends as soon as the answer is in); each visit beside a start
 *    of the reference, and judged by the median of the runs' own ratios to it;
 *  - peak memory: ru_maxrss of the ended child (wait4).
 * Nothing is asserted: the figures are printed with their goals. */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <math.h> /* NAN and isnan only: no libm needed */
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define MAX_RUNS 100
#define KEY_SAMPLES 1000
#define RUN_TIMEOUT 15.0

static const char* kPausePromptEnd = "> to Continue ";

static double now_s(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void sleep_ms(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

/* ---- the caller's end of a line ---- */

struct conn {
  pid_t pid;
  int fd;
  int eof;
  long reads; /* reads that brought bytes: on a packet socket, the writes of the other end */
  size_t len;
  char buf[1 << 16];
};

/* Reads once, waiting until `deadline`; returns the bytes read, 0 on time-out, -1 at the end. */
static int conn_read(struct conn* c, double deadline) {
  if (c->eof) return -1;
  if (c->len == sizeof c->buf) c->len = 0; /* only fresh bytes matter from here on */
  double left = deadline - now_s();
  struct pollfd p = {c->fd, POLLIN, 0};
  int ready = poll(&p, 1, left > 0 ? (int)(left * 1000.0) + 1 : 0);
  if (ready <= 0) return 0;
  ssize_t n = read(c->fd, c->buf + c->len, sizeof c->buf - c->len);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  if (n <= 0) {
    c->eof = 1;
    return -1;
  }
  c->len += (size_t)n;
  ++c->reads;
  return (int)n;
}

/* Offset of `needle` at or after `from`, reading until `deadline`; -1 when it did not come. */
static long conn_wait_for(struct conn* c, const char* needle, size_t from, double deadline) {
  size_t nlen = strlen(needle);
  for (;;) {
    if (from <= c->len && c->len - from >= nlen) {
      void* at = memmem(c->buf + from, c->len - from, needle, nlen);
      if (at != NULL) return (long)((char*)at - c->buf);
    }
    if (now_s() >= deadline || conn_read(c, deadline) < 0) return -1;
  }
}

static void conn_send(struct conn* c, const char* bytes, size_t count) {
  while (count > 0) {
    ssize_t n = send(c->fd, bytes, count, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    count -= (size_t)n;
  }
}

/* Starts `argv` in `dir` on a socket pair of `type`; -1 when it could not be started. */
static int conn_start_on(struct conn* c, char* const argv[], const char* dir, int type) {
  int pair[2];
  c->len = 0;
  c->eof = 0;
  c->reads = 0;
  if (socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, pair) != 0) return -1;
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    setsid();
    if (dup2(pair[1], 0) < 0 || dup2(pair[1], 1) < 0 || null < 0 || dup2(null, 2) < 0 ||
        (dir != NULL && chdir(dir) != 0)) {
      _exit(126);
    }
    execv(argv[0], argv);
    _exit(127);
  }
  close(pair[1]);
  c->pid = pid;
  c->fd = pair[0];
  return 0;
}

static int conn_start(struct conn* c, char* const argv[], const char* dir) {
  return conn_start_on(c, argv, dir, SOCK_STREAM);
}

/* Closes the caller's end and waits for the child; its peak memory in KB, -1 on a failure. */
static long conn_finish(struct conn* c, double deadline, int* status_out) {
  close(c->fd);
  c->fd = -1;
  int status = 0;
  struct rusage usage;
  for (;;) {
    pid_t done = wait4(c->pid, &status, WNOHANG, &usage);
    if (done == c->pid) break;
    if (now_s() >= deadline) {
      kill(c->pid, SIGKILL);
      wait4(c->pid, &status, 0, &usage);
      *status_out = -1;
      return -1;
    }
    sleep_ms(5);
  }
  *status_out = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return usage.ru_maxrss;
}

/* ---- /proc figures ---- */

/* CPU time used so far in seconds: se.sum_exec_runtime of /proc/PID/sched (microsecond
 * precision) when the kernel has it, else utime + stime of /proc/PID/stat in clock ticks. */
static double proc_cpu_seconds(pid_t pid, int* fine) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/sched", (int)pid);
  FILE* f = fopen(path, "r");
  if (f != NULL) {
    while (fgets(line, sizeof line, f) != NULL) {
      if (strncmp(line, "se.sum_exec_runtime", 19) == 0) {
        char* colon = strchr(line, ':');
        fclose(f);
        *fine = 1;
        return colon != NULL ? atof(colon + 1) / 1000.0 : 0.0;
      }
    }
    fclose(f);
  }
  *fine = 0;
  snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
  f = fopen(path, "r");
  if (f == NULL) return 0.0;
  char stat[1024];
  size_t n = fread(stat, 1, sizeof stat - 1, f);
  fclose(f);
  stat[n] = '\0';
  char* p = strrchr(stat, ')');
  unsigned long utime = 0, stime = 0;
  if (p != NULL) {
    /* after ")": state, then fields 4 to 13, then utime (14) and stime (15) */
    if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) {
      utime = stime = 0;
    }
  }
  return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

static long proc_switches(pid_t pid) {
  char path[64], line[256];
  long total = 0, value = 0;
  snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
  FILE* f = fopen(path, "r");
  if (f == NULL) return 0;
  while (fgets(line, sizeof line, f) != NULL) {
    if (sscanf(line, "voluntary_ctxt_switches: %ld", &value) == 1 ||
        sscanf(line, "nonvoluntary_ctxt_switches: %ld", &value) == 1) {
      total += value;
    }
  }
  fclose(f);
  return total;
}

/* ---- statistics ---- */

static int compare_doubles(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

static double percentile(double* v, int n, double p) {
  if (n <= 0) return NAN;
  qsort(v, (size_t)n, sizeof *v, compare_doubles);
  double rank = p * n; /* the smallest sample at or above a share p of them */
  int i = (int)rank;
  if ((double)i < rank) ++i;
  --i;
  if (i < 0) i = 0;
  if (i >= n) i = n - 1;
  return v[i];
}

static double max_of(const double* v, int n) {
  double m = NAN;
  for (int i = 0; i < n; ++i) {
    if (isnan(m) || v[i] > m) m = v[i];
  }
  return m;
}

/* ---- the door directory ---- */

// clang-format off
static const char* kDoorSys[] = {
    "COM1:", "19200", "8", "1", "19200", "Y", "N", "N", "N", "BENCH CALLER",
    "SPRINGFIELD, IL", "217-555-0101", "217-555-0102", "SECRET", "100", "42", "07/15/96", "3600",
    "60", "GR", "23", "N", "1", "1", "12/31/99", "17", "Z", "5", "9", "0", "9999", "01/01/70",
    "C:\\BBS\\MAIN", "C:\\BBS\\GEN", "Sysop Name", "BenchC", "00:00", "Y", "Y", "N", "7", "0",
    "01/01/96", "10:15", "09:30", "999", "0", "100", "200", "A bench caller", "3", "4"};
// clang-format on

static int copy_file(const char* from, const char* to) {
  FILE* in = fopen(from, "rb");
  if (in == NULL) return -1;
  FILE* out = fopen(to, "wb");
  if (out == NULL) {
    fclose(in);
    return -1;
  }
  char block[4096];
  size_t n;
  while ((n = fread(block, 1, sizeof block, in)) > 0) fwrite(block, 1, n, out);
  fclose(in);
  return fclose(out);
}

static char door_dir[256];

/* Writes a fresh DOOR.SYS (the door rewrites it at the end of every visit). */
static int write_door_sys(void) {
  char path[320];
  snprintf(path, sizeof path, "%s/DOOR.SYS", door_dir);
  FILE* f = fopen(path, "w");
  if (f == NULL) return -1;
  for (size_t i = 0; i < sizeof kDoorSys / sizeof kDoorSys[0]; ++i) fprintf(f, "%s\n", kDoorSys[i]);
  return fclose(f);
}

/* Copies a file of the prepared door directory into the bench's own. */
static int copy_asset(const char* assets, const char* name) {
  char from[4200], to[320];
  snprintf(from, sizeof from, "%s/%s", assets, name);
  snprintf(to, sizeof to, "%s/%s", door_dir, name);
  return copy_file(from, to);
}

static int make_door_dir(const char* assets) {
  const char* tmp = getenv("TMPDIR");
  char to[320];
  snprintf(door_dir, sizeof door_dir, "%s/lintel-bench-XXXXXX", tmp != NULL ? tmp : "/tmp");
  if (mkdtemp(door_dir) == NULL) return -1;
  const char* screens[] = {"open.ans", "regins.ans", "main.ans"};
  for (size_t i = 0; i < sizeof screens / sizeof screens[0]; ++i) {
    if (copy_asset(assets, screens[i]) != 0) return -1;
  }
  for (int n = 1; n <= 34; ++n) {
    char name[16];
    snprintf(name, sizeof name, "quesnu%d", n);
    if (copy_asset(assets, name) != 0) return -1;
  }
  snprintf(to, sizeof to, "%s/bramwell.cfg", door_dir);
  FILE* f = fopen(to, "w");
  if (f == NULL) return -1;
  fprintf(f, "%s/DOOR.SYS\r\nBench BBS\r\nSysop\r\nName\r\n20\r\n", door_dir);
  if (fclose(f) != 0) return -1;
  return write_door_sys();
}

/* Removes the bench's door directory with what the visits left in it (files only). */
static void remove_door_dir(void) {
  DIR* dir = opendir(door_dir);
  if (dir != NULL) {
    char path[600];
    for (struct dirent* e; (e = readdir(dir)) != NULL;) {
      if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
      snprintf(path, sizeof path, "%s/%s", door_dir, e->d_name);
      unlink(path);
    }
    closedir(dir);
  }
  rmdir(door_dir);
}

/* ---- one visit of the door ---- */

struct door_run {
  double startup;  /* seconds to the first byte */
  double to_pause; /* seconds to the opening screen's pause prompt */
  double enter;    /* seconds from Enter in the opening pause to the first byte after it */
  long rss_kb;
  int ok;
};

/* Starts the door on a socket pair of `type` and brings it to its pause; returns 0 there. */
static int door_to_pause_on(struct conn* c, char* const argv[], struct door_run* r, int type) {
  if (write_door_sys() != 0) return -1;
  char player[320];
  snprintf(player, sizeof player, "%s/player.dat", door_dir);
  unlink(player);
  double start = now_s();
  double deadline = start + RUN_TIMEOUT;
  if (conn_start_on(c, argv, door_dir, type) != 0) return -1;
  if (conn_read(c, deadline) <= 0) return -1;
  r->startup = now_s() - start;
  if (conn_wait_for(c, "\x1b[6n", 0, deadline) < 0) return -1;
  conn_send(c, "\x1b[1;1R", 6);
  if (conn_wait_for(c, kPausePromptEnd, 0, deadline) < 0) return -1;
  r->to_pause = now_s() - start;
  return 0;
}

static int door_to_pause(struct conn* c, char* const argv[], struct door_run* r) {
  return door_to_pause_on(c, argv, r, SOCK_STREAM);
}

/* Sends `key` once `prompt` has come (after `*mark`), and moves `*mark` past it; 0 when the
 * prompt did not come. */
static int answer_prompt(struct conn* c, const char* prompt, const char* key, size_t* mark,
                         double deadline) {
  long at = conn_wait_for(c, prompt, *mark, deadline);
  if (at < 0) return 0;
  *mark = c->len;
  conn_send(c, key, strlen(key));
  return 1;
}

/* Enter in the opening pause, then the short game to its goodbye and the end. */
static void door_from_pause(struct conn* c, struct door_run* r) {
  double deadline = now_s() + RUN_TIMEOUT;
  size_t mark = c->len;
  double sent = now_s();
  conn_send(c, "\r", 1);
  while (c->len == mark && conn_read(c, deadline) >= 0 && now_s() < deadline) {
  }
  if (c->len > mark) r->enter = now_s() - sent;
  int played = answer_prompt(c, kPausePromptEnd, "\r", &mark, deadline) &&
               answer_prompt(c, "Enter Choice", "Q", &mark, deadline) &&
               answer_prompt(c, "[Y/n] > ", "N", &mark, deadline);
  while (conn_read(c, deadline) >= 0 && now_s() < deadline) {
  }
  int status = 0;
  r->rss_kb = conn_finish(c, deadline, &status);
  r->ok = played && status == 0;
}

/* The seconds from sending `keys` until `answer` comes back, or NAN when it did not come. The
 * door is sent a typed character and a Backspace in one write and answers BS, blank, BS (the
 * pause shows nothing for the character, and a wait between the two would time the Backspace
 * behind the character whenever the machine's load held the door up for longer than the wait);
 * the reference echoes one byte. */
static double key_sample(struct conn* c, const char* keys, const char* answer) {
  size_t mark = c->len;
  double sent = now_s();
  conn_send(c, keys, strlen(keys));
  if (conn_wait_for(c, answer, mark, sent + 1.0) < 0) return NAN;
  return now_s() - sent;
}

/* One start of the reference: the seconds to its first byte, or NAN; its peak memory is added
 * to `rss` (of `*n_rss`). */
static double ref_start_once(struct conn* c, char* const argv[], double* rss, int* n_rss) {
  memset(c, 0, sizeof *c);
  double begin = now_s();
  if (conn_start(c, argv, NULL) != 0) return NAN;
  double startup = conn_read(c, begin + 5.0) > 0 ? now_s() - begin : NAN;
  int status;
  long kb = conn_finish(c, now_s() + 5.0, &status);
  if (kb > 0) rss[(*n_rss)++] = (double)kb;
  return startup;
}

/* ---- the report ---- */

static void row(const char* metric, const char* door, const char* ref, const char* goal,
                const char* verdict) {
  printf("%-30s %14s %14s   %-32s %s\n", metric, door, ref, goal, verdict);
}

static const char* fmt(char* out, double value, const char* unit, int decimals) {
  if (isnan(value)) {
    strcpy(out, "n/a");
  } else {
    sprintf(out, "%.*f %s", decimals, value, unit);
  }
  return out;
}

static const char* verdict(double value, double limit) {
  if (isnan(value)) return "";
  return value < limit ? "ok" : "MISSED";
}

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s BRAMQUIZ ECHO_REF DOOR_ASSETS_DIR [RUNS [IDLE_SECONDS]]\n", argv[0]);
    return 2;
  }
  int runs = argc > 4 ? atoi(argv[4]) : 60;
  int idle_seconds = argc > 5 ? atoi(argv[5]) : 60;
  if (runs < 1) runs = 1;
  if (runs > MAX_RUNS) runs = MAX_RUNS;
  if (idle_seconds < 1) idle_seconds = 1;
  signal(SIGPIPE, SIG_IGN);

  /* The door starts in its own directory: the programs are named by absolute paths. */
  static char door_path[4096], ref_path[4096], assets_path[4096];
  if (realpath(argv[1], door_path) == NULL || realpath(argv[2], ref_path) == NULL ||
      realpath(argv[3], assets_path) == NULL) {
    fprintf(stderr, "door_bench: %s, %s or %s not found\n", argv[1], argv[2], argv[3]);
    return 1;
  }
  char* door_argv[] = {door_path, (char*)"bramwell.cfg", (char*)"/FD", NULL};
  char* ref_argv[] = {ref_path, NULL};
  if (make_door_dir(assets_path) != 0) {
    fprintf(stderr, "door_bench: cannot prepare a door directory from %s\n", argv[3]);
    return 1;
  }

  static struct conn door, ref;
  static double door_keys[KEY_SAMPLES], ref_keys[KEY_SAMPLES];
  static double door_start[MAX_RUNS], door_pause[MAX_RUNS], ref_start[MAX_RUNS], enter[MAX_RUNS];
  static double door_rss[MAX_RUNS], ref_rss[MAX_RUNS + 1];
  static double start_ratio[MAX_RUNS], pause_over[MAX_RUNS]; /* door against reference, per run */
  int n_door_start = 0, n_ref_start = 0, n_enter = 0, n_door_rss = 0, n_ref_rss = 0;
  int n_door_keys = 0, n_ref_keys = 0;
  double door_cpu = NAN, ref_cpu = NAN, door_wakeups = NAN, ref_wakeups = NAN;
  int fine_cpu = 0;
  int door_failures = 0;

  /* Idle and key response: one door in its pause and one reference, side by side. */
  printf("idle: %d s of the door in its pause and the reference in a blocking read...\n",
         idle_seconds);
  fflush(stdout);
  struct door_run first = {NAN, NAN, NAN, -1, 0};
  int door_up = door_to_pause(&door, door_argv, &first) == 0;
  int ref_up = conn_start(&ref, ref_argv, NULL) == 0 && conn_read(&ref, now_s() + 5.0) > 0;
  if (door_up || ref_up) {
    int fine_door = 0, fine_ref = 0;
    sleep_ms(200); /* let both settle into their waits */
    double t0 = now_s();
    double door_cpu0 = door_up ? proc_cpu_seconds(door.pid, &fine_door) : 0;
    double ref_cpu0 = ref_up ? proc_cpu_seconds(ref.pid, &fine_ref) : 0;
    long door_sw0 = door_up ? proc_switches(door.pid) : 0;
    long ref_sw0 = ref_up ? proc_switches(ref.pid) : 0;
    sleep_ms(idle_seconds * 1000L);
    double t1 = now_s();
    if (door_up) {
      door_cpu = 100.0 * (proc_cpu_seconds(door.pid, &fine_door) - door_cpu0) / (t1 - t0);
      door_wakeups = (double)(proc_switches(door.pid) - door_sw0) / (t1 - t0);
    }
    if (ref_up) {
      ref_cpu = 100.0 * (proc_cpu_seconds(ref.pid, &fine_ref) - ref_cpu0) / (t1 - t0);
      ref_wakeups = (double)(proc_switches(ref.pid) - ref_sw0) / (t1 - t0);
    }
    fine_cpu = fine_door || fine_ref;
  }
  /* Door and reference in turn, sample by sample, so that the machine's load at any moment
   * weighs on both alike; the pair's order alternates. */
  for (int i = 0; i < KEY_SAMPLES && door_up && ref_up; ++i) {
    double d = NAN, r = NAN;
    if (i % 2 == 0) {
      d = key_sample(&door, "x\b", "\b \b");
      r = key_sample(&ref, "a", "a");
    } else {
      r = key_sample(&ref, "a", "a");
      d = key_sample(&door, "x\b", "\b \b");
    }
    if (isnan(d) || isnan(r)) break;
    door_keys[n_door_keys++] = d;
    ref_keys[n_ref_keys++] = r;
  }
  if (door_up) {
    door_from_pause(&door, &first);
    if (!first.ok) ++door_failures;
  } else {
    ++door_failures;
    if (door.pid > 0) {
      int status;
      conn_finish(&door, now_s() + 2.0, &status);
    }
  }
  if (ref_up) {
    int status;
    long rss = conn_finish(&ref, now_s() + 5.0, &status);
    if (rss > 0) ref_rss[n_ref_rss++] = (double)rss;
  }

  /* Writes per visit: one visit on a packet socket pair. */
  double writes = NAN;
  {
    struct door_run r = {NAN, NAN, NAN, -1, 0};
    memset(&door, 0, sizeof door);
    if (door_to_pause_on(&door, door_argv, &r, SOCK_SEQPACKET) == 0) {
      door_from_pause(&door, &r);
      if (r.ok) writes = (double)door.reads;
    } else if (door.pid > 0) {
      int status;
      conn_finish(&door, now_s() + 2.0, &status);
    }
  }

  /* Start-up, Enter and memory: one visit per run, each beside a start of the reference (just
   * before it or just after, in turn), so that the two starts of a run meet the same load of
   * the machine; the start-ups are judged by the runs' own ratios. */
  printf("start-up: %d visits of the door and %d starts of the reference, in turn...\n", runs,
         runs);
  fflush(stdout);
  for (int i = 0; i < runs; ++i) {
    double ref_startup = NAN;
    if (i % 2 == 0) ref_startup = ref_start_once(&ref, ref_argv, ref_rss, &n_ref_rss);
    struct door_run r = {NAN, NAN, NAN, -1, 0};
    memset(&door, 0, sizeof door);
    if (door_to_pause(&door, door_argv, &r) == 0) {
      door_from_pause(&door, &r);
    } else if (door.pid > 0) {
      int status;
      conn_finish(&door, now_s() + 2.0, &status);
    }
    if (!r.ok) {
      ++door_failures;
      if (door_failures > 3 && n_door_start == 0) break; /* the door does not run at all */
      continue;
    }
    enter[n_enter++] = r.enter;
    if (r.rss_kb > 0) door_rss[n_door_rss++] = (double)r.rss_kb;
    if (i % 2 == 1) ref_startup = ref_start_once(&ref, ref_argv, ref_rss, &n_ref_rss);
    if (isnan(ref_startup)) continue;
    door_start[n_door_start] = r.startup;
    door_pause[n_door_start] = r.to_pause;
    ref_start[n_ref_start++] = ref_startup;
    start_ratio[n_door_start] = r.startup / ref_startup;
    pause_over[n_door_start++] = r.to_pause - ref_startup;
  }
  if (first.ok) {
    enter[n_enter++] = first.enter;
    if (first.rss_kb > 0) door_rss[n_door_rss++] = (double)first.rss_kb;
  }
  remove_door_dir();

  /* The table. */
  char a[32], b[32], g[64];
  double dk50 = percentile(door_keys, n_door_keys, 0.5) * 1e3;
  double dk99 = percentile(door_keys, n_door_keys, 0.99) * 1e3;
  double rk50 = percentile(ref_keys, n_ref_keys, 0.5) * 1e3;
  double rk99 = percentile(ref_keys, n_ref_keys, 0.99) * 1e3;
  double ds50 = percentile(door_start, n_door_start, 0.5) * 1e3;
  double dp50 = percentile(door_pause, n_door_start, 0.5) * 1e3;
  double rs50 = percentile(ref_start, n_ref_start, 0.5) * 1e3;
  double ratio50 = percentile(start_ratio, n_door_start, 0.5);
  double over50 = percentile(pause_over, n_door_start, 0.5) * 1e3;
  double en50 = percentile(enter, n_enter, 0.5) * 1e3;
  double en99 = percentile(enter, n_enter, 0.99) * 1e3;
  double drss = max_of(door_rss, n_door_rss) / 1024.0;
  double rrss = max_of(ref_rss, n_ref_rss) / 1024.0;

  printf("\n");
  row("metric", "door", "reference", "goal", "");
  row("------", "----", "---------", "----", "");
  row(fine_cpu ? "idle CPU (one core)" : "idle CPU (one core, 10ms ticks)",
      fmt(a, door_cpu, "%", 4), fmt(b, ref_cpu, "%", 4), "< 0.1 %", verdict(door_cpu, 0.1));
  row("idle wake-ups", fmt(a, door_wakeups, "/s", 3), fmt(b, ref_wakeups, "/s", 3), "<= 0.2 /s",
      verdict(door_wakeups, 0.2 + 1e-9));
  snprintf(g, sizeof g, "door - ref <= 0.2 ms (%+.3f)", dk50 - rk50);
  row("key response, median", fmt(a, dk50, "ms", 3), fmt(b, rk50, "ms", 3),
      isnan(dk50) ? "<= 0.2 ms over ref" : g, verdict(dk50 - rk50, 0.2 + 1e-9));
  snprintf(g, sizeof g, "door - ref <= 0.2 ms (%+.3f)", dk99 - rk99);
  row("key response, p99", fmt(a, dk99, "ms", 3), fmt(b, rk99, "ms", 3),
      isnan(dk99) ? "<= 0.2 ms over ref" : g, verdict(dk99 - rk99, 0.2 + 1e-9));
  row("Enter to the rules, median", fmt(a, en50, "ms", 3), "", "(one per visit)", "");
  row("Enter to the rules, p99", fmt(a, en99, "ms", 3), "", "", "");
  /* The start-ups are judged by the median of the runs' own ratios and differences. */
  snprintf(g, sizeof g, "< 1.5x ref (%.2fx)", ratio50);
  row("start-up to first byte, median", fmt(a, ds50, "ms", 3), fmt(b, rs50, "ms", 3),
      isnan(ratio50) ? "< 1.5x ref" : g, verdict(ratio50, 1.5));
  snprintf(g, sizeof g, "< ref + 100 ms (%+.1f ms)", over50);
  row("start-up to the Pause, median", fmt(a, dp50, "ms", 3), fmt(b, rs50, "ms", 3),
      isnan(over50) ? "< ref + 100 ms" : g, verdict(over50, 100.0));
  row("writes per visit", fmt(a, writes, "", 0), "", "(start to end, one visit)", "");
  row("peak memory (ru_maxrss)", fmt(a, drss, "MB", 2), fmt(b, rrss, "MB", 2), "< 4 MB",
      verdict(drss, 4.0));
  printf(
      "\nsamples, door and reference in turn: key response %d pairs; start-up %d pairs;"
      " door visits that failed: %d\n",
      n_door_keys, n_door_start, door_failures);
  return 0;
}
