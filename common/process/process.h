// Starting another program and waiting for it: the one place that forks.
#pragma once
#include <signal.h>
#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thermo {

// Where a standard stream of the child goes.
enum class ChildStream { Inherit, Capture, Discard };

struct ProcessRun {
  std::vector<std::string> argv;  // argv[0] is looked up with findProgram
  // "NAME=value" entries; none: this process's environment.
  std::optional<std::vector<std::string>> environment;
  // Fed to standard input through a pipe; none: standard input is inherited.
  std::optional<std::string> input;
  ChildStream output = ChildStream::Inherit;
  ChildStream errors = ChildStream::Inherit;
};

struct ProcessResult {
  bool started = false;    // false: the program could not be run at all
  int startError = 0;      // errno of the failed start
  int status = 0;          // wait status
  bool inputTaken = true;  // all of the input went into the pipe
  std::string output;      // what a captured stream held
  std::string errors;

  bool succeeded() const;  // started, took its input and exited with 0
};

// While it lives, the signals are as while a child runs: SIGCHLD is held
// back, as system() does; SIGTTOU too, so that this program can hand the
// terminal to a child and take it back; SIGPIPE is ignored, so that a
// child that stops reading its input fails the write instead. The ending
// signals (SIGINT, SIGQUIT, SIGTERM, SIGHUP) are held back until the child
// is known to endRunningChild(), and again once it has ended; one without
// a handler (which would end this program and leave the child) is held
// back until the child has ended.
class SignalsForChild {
 public:
  SignalsForChild();
  ~SignalsForChild();
  SignalsForChild(const SignalsForChild&) = delete;
  SignalsForChild& operator=(const SignalsForChild&) = delete;
  // In the child, between fork and exec: the signals as they were before.
  void restoreInChild() const;
  // The ending signals that have a handler through to it, or held back again.
  void letEndingSignalsThrough(bool through) const;

 private:
  struct sigaction oldPipe_ {};
  sigset_t oldMask_{};
  sigset_t handled_{};  // the ending signals with a handler
};

// Runs the program and waits for its end, under SignalsForChild; the child
// gets the signals as they were. A child that reads this program's terminal
// gets a process group of its own and the terminal while it runs, as a
// shell's job does: the keyboard's signals are its own then, a hang-up
// reaches everything it started, and stopped at the keyboard (Ctrl-Z) it
// stops this program too, which continues it when it is continued itself.
ProcessResult runProcess(const ProcessRun& run);

// The same in two steps, so that this program can go on while the child
// runs: the constructor starts the child and feeds its input, finish()
// waits for its end (the destructor, where nobody did). Meanwhile the
// signals are as under runProcess. One at a time.
class StartedProcess {
 public:
  explicit StartedProcess(const ProcessRun& run);
  ~StartedProcess();
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;
  ProcessResult finish();

 private:
  struct Child;
  std::unique_ptr<Child> child_;
  ProcessResult failed_;  // when nothing could be started
};

// For a handler of an ending signal or a crash, before it restores the
// terminal: hangs up the running child (SIGHUP to its process group), makes
// sure that it is gone (SIGKILL when it outlives the hang-up by a second)
// and takes the terminal back from it. Async-signal-safe; nothing without a
// child.
void endRunningChild();

// The directories a program is looked for in: PATH, or where it is unset or
// empty the system's default search path (never the current directory alone).
// The children's PATH and every lookup follow it.
std::string searchPath();

// The first file named `name` (without a '/') in a directory of `path`:
// an executable one, or any entry of that name.
enum class PathEntry { kExecutable, kAny };
std::optional<std::string> findOnPath(std::string_view name, std::string_view path, PathEntry entry);
// The executable file that `name` stands for: itself where it holds a '/',
// otherwise the first in a directory of searchPath(); nothing where none is.
std::optional<std::string> findProgram(const std::string& name);
// True when findProgram finds `name`.
bool programOnPath(const std::string& name);

// For a program that another starts (the print module, the viewer, the
// screen print): it gets a hang-up when the program that started it ends,
// however that ends (kill -9 included), so that it never stays behind on
// the terminal; and at once when that one has ended already. A child
// started with runProcess has this from the start.
void endWithParent();

}  // namespace thermo
