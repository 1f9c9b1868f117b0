#include "common/process/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace thermo {

namespace {

// The running child, for endRunningChild(): its process id, and whether
// it leads a process group of its own that holds the terminal.
std::atomic<pid_t> currentChild{0};
std::atomic<bool> childOwnsTerminal{false};
static_assert(std::atomic<pid_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read by a signal handler");

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
  return set;
}

// Holds the descriptors of one run and closes them whatever happens.
struct Descriptors {
  int inputRead = -1, inputWrite = -1;
  int output = -1, errors = -1;
  int report[2] = {-1, -1};  // the child's exec error; a successful exec closes it

  ~Descriptors() {
    for (int fd : {inputRead, inputWrite, output, errors, report[0], report[1]})
      if (fd >= 0) close(fd);
  }
  static void release(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

// A stream the child writes into: kept in memory so that it never blocks
// the child while the parent is busy feeding its input.
int streamFor(ChildStream stream) {
  switch (stream) {
    case ChildStream::Capture:
      return memfd_create("thermo-child", MFD_CLOEXEC);
    case ChildStream::Discard:
      return open("/dev/null", O_WRONLY | O_CLOEXEC);
    case ChildStream::Inherit:
      break;
  }
  return -1;
}

std::string contentOf(int fd) {
  std::string text;
  if (fd < 0 || lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// In the child: `fd` becomes `target`, without close-on-exec.
void joinStream(int fd, int target) {
  if (fd < 0) return;
  if (fd == target)
    fcntl(fd, F_SETFD, 0);
  else
    dup2(fd, target);
}

// Writes the whole input; false when the child stopped reading.
bool feed(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;  // EPIPE: the child has ended or closed its input
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// True when the child is to get a process group of its own and the
// terminal: it reads the terminal, and this program holds it.
bool childTakesTerminal(const ProcessRun& run) {
  return !run.input && isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

// Only from the child's group: a shell that has put this program in the
// background keeps the terminal. SIGTTOU is held back, so this works from
// the background.
void takeTerminalBack(pid_t child) {
  if (tcgetpgrp(STDIN_FILENO) == child) tcsetpgrp(STDIN_FILENO, getpgrp());
}

// The child of its own group was stopped at the keyboard: this program
// stops too, so that the shell that started it gets the terminal, and once
// continued it passes the continue on, and the terminal if it holds it
// again (continued in the background, it does not). Where stopping is not
// for this program (SIGTSTP ignored, an orphaned group), the child is
// continued at once.
void passStopOn(pid_t pid) {
  takeTerminalBack(pid);
  raise(SIGTSTP);
  if (tcgetpgrp(STDIN_FILENO) == getpgrp()) tcsetpgrp(STDIN_FILENO, pid);
  kill(-pid, SIGCONT);
}

// Waits until the child has ended, and leaves it unreaped, so that it stays
// known to endRunningChild() up to the moment that it is taken off.
void waitForEnd(pid_t pid, bool ownGroup) {
  for (;;) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (ownGroup ? WSTOPPED : 0)) != 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (info.si_code != CLD_STOPPED) return;
    int status = 0;
    waitpid(pid, &status, WUNTRACED | WNOHANG);  // takes the stop off
    // A stop of job control; SIGSTOP (a debugger, say) is the child's alone.
    if (info.si_status != SIGSTOP) passStopOn(pid);
  }
}

// Reaps the child if it has ended; true once nothing of `target` (the child,
// or its process group) is left.
bool gone(pid_t pid, pid_t target) {
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return kill(target, 0) != 0 && errno == ESRCH;
}

bool goneWithin(pid_t pid, pid_t target, int milliseconds) {
  const struct timespec step = {0, 10 * 1000 * 1000};
  for (int waited = 0; waited < milliseconds; waited += 10) {
    if (gone(pid, target)) return true;
    nanosleep(&step, nullptr);
  }
  return gone(pid, target);
}

}  // namespace

SignalsForChild::SignalsForChild() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &oldPipe_);
  sigemptyset(&handled_);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    struct sigaction current {};
    sigaction(sig, nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) != 0 ||
        (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN))
      sigaddset(&handled_, sig);
  }
  sigset_t block = endingSignals();
  sigaddset(&block, SIGCHLD);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &oldMask_);
}

SignalsForChild::~SignalsForChild() {
  sigaction(SIGPIPE, &oldPipe_, nullptr);
  sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
}

void SignalsForChild::restoreInChild() const {
  if (oldPipe_.sa_handler != SIG_IGN) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGPIPE, &dfl, nullptr);
  }
  sigprocmask(SIG_SETMASK, &oldMask_, nullptr);
}

void SignalsForChild::letEndingSignalsThrough(bool through) const {
  sigprocmask(through ? SIG_UNBLOCK : SIG_BLOCK, &handled_, nullptr);
}

bool ProcessResult::succeeded() const {
  return started && inputTaken && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// The strings as the null-ended array of pointers that exec takes.
std::vector<char*> execArray(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& text : strings) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// The pipes and streams of the run; false, with the errno, when one fails.
bool openDescriptors(const ProcessRun& run, Descriptors& fds, int& error) {
  if (run.input) {
    int input[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
      error = errno;
      return false;
    }
    fds.inputRead = input[0];
    fds.inputWrite = input[1];
  }
  fds.output = streamFor(run.output);
  fds.errors = streamFor(run.errors);
  if ((run.output != ChildStream::Inherit && fds.output < 0) ||
      (run.errors != ChildStream::Inherit && fds.errors < 0) || pipe2(fds.report, O_CLOEXEC) != 0) {
    error = errno;
    return false;
  }
  return true;
}

// Every signal this program catches back to its default, before the child
// unblocks any: the child shares this program's memory until it has
// exec'd, where a handler of this program must not run. The exec would
// make them default anyway.
void defaultHandlersInChild() {
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction current {};
    if (sigaction(sig, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) == 0 &&
        (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN))
      continue;
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
  }
}

// In the child, which shares this program's memory until its exec (vfork):
// its group, signals and streams, then the program, with system calls
// alone. An exec that fails reports its errno through the report pipe.
[[noreturn]] void startInChild(const ProcessRun& run, const Descriptors& fds, const SignalsForChild& signals,
                               bool ownGroup, pid_t parent, const std::string& program,
                               std::vector<char*>& argv, std::vector<char*>& envp) {
  // A child outlives this program only as long as it takes to hear of its end.
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  if (getppid() != parent) _exit(128 + SIGHUP);
  if (ownGroup) {
    setpgid(0, 0);
    tcsetpgrp(STDIN_FILENO, getpid());
  }
  defaultHandlersInChild();
  signals.restoreInChild();
  joinStream(fds.inputRead, STDIN_FILENO);
  joinStream(fds.output, STDOUT_FILENO);
  joinStream(fds.errors, STDERR_FILENO);
  execve(program.c_str(), argv.data(), run.environment ? envp.data() : environ);
  const int error = errno;
  (void)!::write(fds.report[1], &error, sizeof error);
  _exit(127);
}

// True when the exec went through (the report pipe closed without a word);
// otherwise `startError` is the child's errno.
bool childStarted(int reportFd, int& startError) {
  int childError = 0;
  ssize_t got;
  do {
    got = read(reportFd, &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  if (got > 0) startError = childError;
  return got <= 0;
}

}  // namespace

struct StartedProcess::Child {
  const bool ownGroup;
  SignalsForChild signals;
  Descriptors fds;
  pid_t pid = -1;
  ProcessResult result;
  bool finished = false;

  explicit Child(bool takesTerminal) : ownGroup(takesTerminal) {}
};

StartedProcess::StartedProcess(const ProcessRun& run) {
  if (run.argv.empty()) {
    failed_.startError = EINVAL;
    return;
  }
  // Looked up here, once: the child execs the file found, with no tries that fail.
  const std::optional<std::string> program = findProgram(run.argv[0]);
  if (!program) {
    failed_.startError = ENOENT;
    return;
  }
  std::vector<char*> argv = execArray(run.argv);
  std::vector<char*> envp;
  if (run.environment) envp = execArray(*run.environment);

  child_ = std::make_unique<Child>(childTakesTerminal(run));
  Child& c = *child_;
  if (!openDescriptors(run, c.fds, c.result.startError)) return;
  const pid_t parent = getpid();
  // vfork: the child borrows this program's memory until its exec, which
  // spares copying the page tables of a program that holds a screen and
  // its tables, a fifth of a millisecond for each child.
  const pid_t pid = vfork();
  if (pid < 0) {
    c.result.startError = errno;
    return;
  }
  if (pid == 0) startInChild(run, c.fds, c.signals, c.ownGroup, parent, *program, argv, envp);
  c.pid = pid;
  // Here as well as in the child, so that the group stands whichever runs first.
  if (c.ownGroup) setpgid(pid, pid);
  childOwnsTerminal.store(c.ownGroup);
  currentChild.store(pid);
  c.signals.letEndingSignalsThrough(true);
  Descriptors::release(c.fds.report[1]);
  Descriptors::release(c.fds.inputRead);
  c.result.started = childStarted(c.fds.report[0], c.result.startError);
  if (run.input && c.result.started) c.result.inputTaken = feed(c.fds.inputWrite, *run.input);
  Descriptors::release(c.fds.inputWrite);
}

StartedProcess::~StartedProcess() {
  if (child_ && !child_->finished) finish();
}

ProcessResult StartedProcess::finish() {
  if (!child_) return failed_;
  Child& c = *child_;
  if (!c.finished && c.pid > 0) {
    waitForEnd(c.pid, c.ownGroup);
    c.signals.letEndingSignalsThrough(false);
    currentChild.store(0);
    while (waitpid(c.pid, &c.result.status, 0) < 0 && errno == EINTR) {
    }
    if (c.ownGroup) takeTerminalBack(c.pid);
    c.result.output = contentOf(c.fds.output);
    c.result.errors = contentOf(c.fds.errors);
  }
  c.finished = true;
  return c.result;
}

ProcessResult runProcess(const ProcessRun& run) { return StartedProcess(run).finish(); }

void endRunningChild() {
  const pid_t pid = currentChild.load();
  if (pid <= 0) return;
  const int savedErrno = errno;
  const bool ownGroup = childOwnsTerminal.load();
  const pid_t target = ownGroup ? -pid : pid;
  // The continue lets a stopped child take the hang-up, as at a real one.
  kill(target, SIGHUP);
  kill(target, SIGCONT);
  if (!goneWithin(pid, target, 1000)) {
    kill(target, SIGKILL);
    goneWithin(pid, target, 1000);
  }
  if (ownGroup) {
    sigset_t ttou, old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &old);
    takeTerminalBack(pid);
    sigprocmask(SIG_SETMASK, &old, nullptr);
  }
  errno = savedErrno;
}

std::string searchPath() {
  if (const char* value = std::getenv("PATH"); value != nullptr && *value != '\0') return value;
  // Without PATH (or with an empty one) the system's default search path:
  // an empty PATH would otherwise mean the current directory alone.
  std::string path;
  const std::size_t n = confstr(_CS_PATH, nullptr, 0);
  if (n > 0) {
    path.resize(n);
    confstr(_CS_PATH, path.data(), n);
    path.resize(n - 1);
  }
  return path.empty() ? std::string("/bin:/usr/bin") : path;
}

std::optional<std::string> findOnPath(std::string_view name, std::string_view path, PathEntry entry) {
  auto fits = [entry](const std::string& candidate) {
    struct stat st;
    if (stat(candidate.c_str(), &st) != 0) return false;
    return entry == PathEntry::kAny || (S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0);
  };
  if (name.empty()) return std::nullopt;
  for (;;) {
    const std::size_t colon = path.find(':');
    const std::string_view directory = path.substr(0, colon);
    // An empty entry is the current directory, as for exec.
    std::string candidate = directory.empty() ? std::string(".") : std::string(directory);
    candidate.append(1, '/').append(name);
    if (fits(candidate)) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    path.remove_prefix(colon + 1);
  }
}

std::optional<std::string> findProgram(const std::string& name) {
  if (name.find('/') == std::string::npos) return findOnPath(name, searchPath(), PathEntry::kExecutable);
  struct stat st;
  if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(name.c_str(), X_OK) == 0) return name;
  return std::nullopt;
}

bool programOnPath(const std::string& name) { return findProgram(name).has_value(); }

void endWithParent() {
  const pid_t parent = getppid();
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  // The parent may have gone before the hang-up was asked for: then it never comes.
  if (getppid() != parent) raise(SIGHUP);
}

}  // namespace thermo
