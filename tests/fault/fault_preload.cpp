// A preload library for the fault-injection test: once armed, it counts the
// calls a save makes and makes the Nth call of one kind fail with a chosen
// errno (with N negative, every call of that kind from the -Nth on, as a
// disk that stays full), or with a negative "errno" raises that signal at
// the Nth call and then makes it. Unarmed it only passes the calls on.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

enum Call { kOpen, kFchmod, kFchown, kWrite, kFsync, kClose, kRename, kRenameat2, kCallKinds };
const char* const kCallNames[kCallKinds] = {"open",  "fchmod", "fchown", "write",
                                            "fsync", "close",  "rename", "renameat2"};

bool gArmed = false;
int gFailCall = -1;
long gFailAt = 0;
int gFailErrno = EIO;
long gCounts[kCallKinds] = {};

// True when this call is one to fail; raises the signal instead where one is asked for.
bool failNow(Call call) {
  if (!gArmed) return false;
  const long count = ++gCounts[call];
  if (call != gFailCall) return false;
  if (gFailErrno < 0) {
    if (count == gFailAt) raise(-gFailErrno);
    return false;
  }
  return gFailAt < 0 ? count >= -gFailAt : count == gFailAt;
}

template <class Function>
Function next(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (symbol == nullptr) {
    fprintf(stderr, "fault_preload: no %s\n", name);
    abort();
  }
  return reinterpret_cast<Function>(symbol);
}

mode_t modeArgument(int flags, va_list& args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

// `call` names the kind to fail ("" or an unknown name: count only).
void thermo_fault_arm(const char* call, long n, int errnoValue) {
  gFailCall = -1;
  for (int c = 0; c < kCallKinds; ++c)
    if (strcmp(call, kCallNames[c]) == 0) gFailCall = c;
  gFailAt = n;
  gFailErrno = errnoValue;
  for (long& count : gCounts) count = 0;
  gArmed = true;
}

void thermo_fault_disarm() { gArmed = false; }

// A program run whole (in a terminal, say) is armed from its start by
// THERMO_FAULT="CALL N ERRNO"; the programs it starts are not.
__attribute__((constructor)) static void thermo_fault_arm_from_environment() {
  const char* setting = getenv("THERMO_FAULT");
  if (setting == NULL) return;
  char call[16];
  long n = 0;
  int errnoValue = 0;
  if (sscanf(setting, "%15s %ld %d", call, &n, &errnoValue) == 3) thermo_fault_arm(call, n, errnoValue);
  unsetenv("THERMO_FAULT");
}

long thermo_fault_count(const char* call) {
  for (int c = 0; c < kCallKinds; ++c)
    if (strcmp(call, kCallNames[c]) == 0) return gCounts[c];
  return -1;
}

#define THERMO_FAIL(call) \
  if (failNow(call)) {    \
    errno = gFailErrno;   \
    return -1;            \
  }

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeArgument(flags, args);
  va_end(args);
  THERMO_FAIL(kOpen);
  static auto real = next<int (*)(const char*, int, ...)>("open");
  return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeArgument(flags, args);
  va_end(args);
  THERMO_FAIL(kOpen);
  static auto real = next<int (*)(const char*, int, ...)>("open64");
  return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = modeArgument(flags, args);
  va_end(args);
  THERMO_FAIL(kOpen);
  static auto real = next<int (*)(int, const char*, int, ...)>("openat");
  return real(dir, path, flags, mode);
}

// The temporary file of a save is opened inside the C library, past open().
int mkostemp(char* pattern, int flags) {
  THERMO_FAIL(kOpen);
  static auto real = next<int (*)(char*, int)>("mkostemp");
  return real(pattern, flags);
}

int mkostemps(char* pattern, int suffixLength, int flags) {
  THERMO_FAIL(kOpen);
  static auto real = next<int (*)(char*, int, int)>("mkostemps");
  return real(pattern, suffixLength, flags);
}

int mkstemp(char* pattern) {
  THERMO_FAIL(kOpen);
  static auto real = next<int (*)(char*)>("mkstemp");
  return real(pattern);
}

int fchmod(int fd, mode_t mode) {
  THERMO_FAIL(kFchmod);
  static auto real = next<int (*)(int, mode_t)>("fchmod");
  return real(fd, mode);
}

int fchown(int fd, uid_t owner, gid_t group) {
  THERMO_FAIL(kFchown);
  static auto real = next<int (*)(int, uid_t, gid_t)>("fchown");
  return real(fd, owner, group);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  THERMO_FAIL(kWrite);
  static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
  return real(fd, bytes, count);
}

int fsync(int fd) {
  THERMO_FAIL(kFsync);
  static auto real = next<int (*)(int)>("fsync");
  return real(fd);
}

// A close that fails has still closed the descriptor, as on Linux.
int close(int fd) {
  static auto real = next<int (*)(int)>("close");
  if (failNow(kClose)) {
    real(fd);
    errno = gFailErrno;
    return -1;
  }
  return real(fd);
}

int rename(const char* from, const char* to) {
  THERMO_FAIL(kRename);
  static auto real = next<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  THERMO_FAIL(kRenameat2);
  static auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  return real(fromDir, from, toDir, to, flags);
}

}  // extern "C"
