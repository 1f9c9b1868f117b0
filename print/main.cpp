// THERMO01: the print module, started by thermo after it has written XXXX.XXX.
#include <csignal>
#include <cstdio>
#include <memory>

#include "common/files/file_names.h"
#include "common/process/process.h"
#include "common/screen/terminal.h"
#include "common/text/errors.h"
#include "print/print_module.h"
#include "print/print_state.h"

namespace thermo {
namespace {

// The terminal, set up when the module first shows something or waits for
// a key: by then it has read its job, and a printed job's question to the
// spooler runs while the terminal is set up and the frame drawn. Changes
// before that are shown with the first screen.
class TerminalAtFirstUse : public Backend {
 public:
  void changed(const Screen& s) override {
    if (terminal_) terminal_->changed(s);
  }
  void show(const Screen& s) override { open().show(s); }
  Key readKey(const Screen& s) override { return open().readKey(s); }
  void suspend() override { open().suspend(); }
  void resume(const Screen& s) override { open().resume(s); }
  void beep() override { open().beep(); }

 private:
  Backend& open() {
    if (!terminal_) terminal_ = openTerminal();
    return *terminal_;
  }
  std::unique_ptr<Backend> terminal_;
};

}  // namespace
}  // namespace thermo

int main() {
  using namespace thermo;
  // Started by thermo: it must not stay on the terminal when thermo has gone.
  endWithParent();
  // A file-size limit makes writes fail with an error instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  TerminalAtFirstUse terminal;
  Screen screen;
  screen.backend = &terminal;
  PrintState state(screen);
  try {
    return runPrintModuleToEnd(state);
  } catch (const ThermoError& error) {
    // Every other error is shown on the terminal: this one is that there is none.
    std::fprintf(stderr, "%s: %s\n", kPrintModuleCommand, errorReport(error).c_str());
    return 2;
  }
}
