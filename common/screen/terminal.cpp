#include "common/screen/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <thread>

#include "common/process/process.h"
#include "common/screen/terminal_keys.h"
#include "common/text/cp437.h"
#include "common/text/errors.h"
#include "common/text/text.h"

// Last: curses.h defines macros such as OK, ERR, refresh() and erase().
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace thermo {

namespace {

// ---- Giving the terminal back from a signal handler -----------------------
// Everything the handler touches is prepared beforehand, so that it needs
// only async-signal-safe calls: endRunningChild(), write(), tcsetattr(),
// sigaction(), sigprocmask() and raise().

struct termios gSavedTermios;
bool gHaveTermios = false;
int gTtyFd = -1;
char gRestoreSequence[512];
std::size_t gRestoreLength = 0;
volatile sig_atomic_t gCursesActive = 0;   // in curses mode, not handed to a child
volatile sig_atomic_t gTerminalTaken = 0;  // from the start of the backend to its end
bool gAtexitRegistered = false;

constexpr std::array<int, 9> kFatalSignals = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGSEGV,
                                              SIGBUS, SIGFPE,  SIGILL,  SIGABRT};
// A stack overflow must not take the crash handler down with it.
alignas(16) char gAltStack[64 * 1024];

void restoreFromSignal(int sig) {
  // A child left on the terminal would fight the shell for its keys; and
  // only once it has gone is the terminal this program's to restore.
  endRunningChild();
  if (gTerminalTaken) {
    gCursesActive = 0;
    std::size_t done = 0;
    while (done < gRestoreLength) {
      const ssize_t n = ::write(gTtyFd, gRestoreSequence + done, gRestoreLength - done);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
    if (gHaveTermios) tcsetattr(gTtyFd, TCSANOW, &gSavedTermios);
  }
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(sig);
}

// Appends a terminfo string without its "$<n>" padding marks.
void appendCapability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    if (gRestoreLength + 1 < sizeof gRestoreSequence) gRestoreSequence[gRestoreLength++] = *p;
  }
}

void prepareRestoreSequence() {
  gRestoreLength = 0;
  for (const char* cap : {"rmkx", "sgr0", "op", "cnorm", "rmcup"}) appendCapability(cap);
}

void installSignalHandlers() {
  stack_t stack{};
  stack.ss_sp = gAltStack;
  stack.ss_size = sizeof gAltStack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = restoreFromSignal;
  // One ending at a time; and restoring the terminal from the background
  // must not stop the program.
  sigemptyset(&action.sa_mask);
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTTOU}) sigaddset(&action.sa_mask, sig);
  action.sa_flags = SA_ONSTACK;
  for (int sig : kFatalSignals) {
    // A signal the caller chose to ignore (nohup) stays ignored.
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN && (sig == SIGINT || sig == SIGQUIT || sig == SIGHUP || sig == SIGTERM))
      continue;
    sigaction(sig, &action, nullptr);
  }
}

void endCursesAtExit() {
  if (gCursesActive) {
    gCursesActive = 0;
    endwin();
  }
}

// ---- Locale and colours ---------------------------------------------------

// Only the character type matters to the terminal; numbers keep the C rules.
void chooseLocale() {
  const char* name = std::setlocale(LC_CTYPE, "");
  if (name != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  for (const char* fallback : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, fallback) != nullptr) return;
}

// PC palette order (black, blue, green, cyan, red, magenta, brown, grey)
// to the curses numbers, which swap red and blue.
constexpr std::array<short, 8> kCursesColour = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

enum class ColourMode { kNone, kEight, kSixteen };

const wchar_t kTooSmall[] = L"Bitte das Fenster auf mindestens 80 × 25 Zeichen vergrößern";

[[noreturn]] void hangUp() {
  raise(SIGHUP);
  // Still here, so the hang-up is ignored (nohup); but no key can come any
  // more, and reading on would only spin.
  std::exit(128 + SIGHUP);
}

// ---- The backend ----------------------------------------------------------

class TerminalBackend : public Backend {
 public:
  explicit TerminalBackend(InterruptKey interruptKey);
  ~TerminalBackend() override;

  void changed(const Screen& screen) override;
  void show(const Screen& screen) override {
    if (gCursesActive) draw(screen);
  }
  Key readKey(const Screen& screen) override;
  void suspend() override;
  void resume(const Screen& screen) override;
  void beep() override { ::beep(); }

 private:
  bool largeEnough() const { return LINES >= kRows && COLS >= kColumns; }
  void setupColours();
  // The colour pair of a foreground and background, made when first used.
  short pairOf(int fg, int bg);
  void setUpKeys();
  void takeInterruptKey();
  attr_t attributesOf(const Cell& cell, short& pair);
  void draw(const Screen& screen);
  void drawAll(const Screen& screen);
  void showTooSmall();
  void askForLargerWindow();

  ColourMode mode_ = ColourMode::kNone;
  std::array<bool, 16 * 8> pairMade_{};
  bool keysSetUp_ = false;
  std::array<std::array<Cell, kColumns>, kRows> shown_{};
  bool shownValid_ = false;  // false: the terminal shows nothing of the model
  bool tooSmallShown_ = false;
  int cursorState_ = -1;  // what curs_set was last given
  unsigned changeCount_ = 0;
  std::chrono::steady_clock::time_point lastDraw_{};
  struct sigaction cursesStopHandler_ {};  // while a child has the terminal
  bool stopHandlerSet_ = false;
  int interruptCharacter_ = -1;  // the keyboard's interrupt key, reported as keys::kInterrupt
};

TerminalBackend::TerminalBackend(InterruptKey interruptKey) {
  // Output into a pipe or input from a file would leave the screen waiting
  // for keys or a window size that never come.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    throw ThermoError(kDeviceIoError, "Standardeingabe und -ausgabe müssen ein Terminal sein");
  chooseLocale();
  gTtyFd = isatty(STDOUT_FILENO) ? STDOUT_FILENO : STDIN_FILENO;
  gHaveTermios = tcgetattr(gTtyFd, &gSavedTermios) == 0;

  // The window's real size, not LINES and COLUMNS from the environment: a
  // stale pair (from resize(1), say) would hold the screen, and the child
  // programs, at a size that no resizing changes.
  unsetenv("LINES");
  unsetenv("COLUMNS");
  if (newterm(nullptr, stdout, stdin) == nullptr)
    throw ThermoError(kDeviceIoError, "Bildschirm kann nicht geöffnet werden");
  // Without cursor addressing (TERM=dumb) the rows would run together.
  const char* cursorAddress = tigetstr("cup");
  if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
    endwin();
    throw ThermoError(kDeviceIoError, "Bildschirm kann nicht geöffnet werden");
  }
  gCursesActive = 1;
  gTerminalTaken = 1;
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // After the other modes, which ncurses sets from its own copy.
  if (interruptKey == InterruptKey::ActsAsEscape) takeInterruptKey();
  setupColours();
  curs_set(0);
  cursorState_ = 0;

  prepareRestoreSequence();
  installSignalHandlers();
  if (!gAtexitRegistered) {
    std::atexit(endCursesAtExit);
    gAtexitRegistered = true;
  }
  // Nothing is drawn yet: the first frame is the program's own, drawn at
  // its first draw, and the keys are set up after it (see readKey).
  if (!largeEnough()) askForLargerWindow();
}

// The keypad and the extra key spellings, which only reading keys needs.
void TerminalBackend::setUpKeys() {
  if (keysSetUp_) return;
  keysSetUp_ = true;
  keypad(stdscr, TRUE);
  set_escdelay(25);
  defineCommonKeySpellings();
}

// The interrupt character (Ctrl-C) arrives as a key instead of raising
// SIGINT; the other keyboard signals (Ctrl-Z, Ctrl-\) stay. A SIGINT sent
// from outside still ends the program through the signal handler.
void TerminalBackend::takeInterruptKey() {
  struct termios modes {};
  if (tcgetattr(gTtyFd, &modes) != 0) return;
  interruptCharacter_ = modes.c_cc[VINTR] == _POSIX_VDISABLE ? 3 : modes.c_cc[VINTR];
  modes.c_cc[VINTR] = _POSIX_VDISABLE;
  if (tcsetattr(gTtyFd, TCSANOW, &modes) != 0) {
    interruptCharacter_ = -1;
    return;
  }
  // ncurses keeps its own copy of the program's modes and sets it again
  // after Ctrl-Z and a child program.
  def_prog_mode();
}

TerminalBackend::~TerminalBackend() {
  gTerminalTaken = 0;
  if (gCursesActive) {
    gCursesActive = 0;
    endwin();
  }
}

void TerminalBackend::setupColours() {
  if (!has_colors()) return;
  start_color();
  // Pair 0 is black on black, so that pair fg * 8 + bg holds for all cells.
  assume_default_colors(COLOR_BLACK, COLOR_BLACK);
  const int foregrounds = (COLORS >= 16 && COLOR_PAIRS >= 16 * 8) ? 16 : 8;
  if (COLORS < 8 || COLOR_PAIRS < 8 * 8) return;
  mode_ = foregrounds == 16 ? ColourMode::kSixteen : ColourMode::kEight;
  // The pairs themselves are made as the cells first use them (pairOf): a
  // screen uses a few of the 127.
}

short TerminalBackend::pairOf(int fg, int bg) {
  const int pair = fg * 8 + bg;
  if (pair != 0 && !pairMade_[static_cast<std::size_t>(pair)]) {
    pairMade_[static_cast<std::size_t>(pair)] = true;
    init_pair(static_cast<short>(pair), static_cast<short>(kCursesColour[fg & 7] + (fg & 8)),
              kCursesColour[bg]);
  }
  return static_cast<short>(pair);
}

attr_t TerminalBackend::attributesOf(const Cell& cell, short& pair) {
  attr_t attrs = cell.blink ? A_BLINK : A_NORMAL;
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 7;
  switch (mode_) {
    case ColourMode::kSixteen:
      pair = pairOf(fg, bg);
      break;
    case ColourMode::kEight:
      pair = pairOf(fg & 7, bg);
      if (fg & 8) attrs |= A_BOLD;
      break;
    case ColourMode::kNone:
      pair = 0;
      if (bg != 0) attrs |= A_REVERSE;
      if (fg & 8) attrs |= A_BOLD;
      break;
  }
  return attrs;
}

void TerminalBackend::draw(const Screen& screen) {
  if (!largeEnough()) {
    if (!tooSmallShown_) showTooSmall();
    return;
  }
  if (tooSmallShown_) {
    tooSmallShown_ = false;
    shownValid_ = false;
    erase();
  }
  // Neighbouring cells mostly hold the same character in the same colours:
  // its width is asked and its curses cell made once. Each run of changed
  // cells of a row goes into the window in one call, which copies cells
  // where adding them one by one would lay out each.
  wchar_t widthOf = 0;
  bool singleWidth = true;
  Cell madeFor{};
  bool made = false;
  cchar_t cc;
  cchar_t run[kColumns];
  for (int r = 0; r < kRows; ++r) {
    int runStart = 0, runLength = 0;
    const auto flush = [&] {
      if (runLength > 0) mvwadd_wchnstr(stdscr, r, runStart, run, runLength);
      runLength = 0;
    };
    for (int c = 0; c < kColumns; ++c) {
      const Cell& cell = screen.cells[r][c];
      if (shownValid_ && shown_[r][c] == cell) {
        flush();
        continue;
      }
      if (!made || !(cell == madeFor)) {
        wchar_t text[2] = {static_cast<wchar_t>(cell.ch), L'\0'};
        // Control and double-width characters would break the grid.
        if (isControlCharacter(cell.ch)) {
          text[0] = L' ';
        } else if (cell.ch >= 0x7F) {
          if (text[0] != widthOf) {
            widthOf = text[0];
            singleWidth = wcwidth(text[0]) == 1;
          }
          if (!singleWidth) text[0] = L'?';
        }
        short pair = 0;
        const attr_t attrs = attributesOf(cell, pair);
        setcchar(&cc, text, attrs, pair, nullptr);
        madeFor = cell;
        made = true;
      }
      if (runLength == 0) runStart = c;
      run[runLength++] = cc;
      shown_[r][c] = cell;
    }
    flush();
  }
  shownValid_ = true;
  const int wantCursor = screen.cursorVisible ? 1 : 0;
  if (wantCursor != cursorState_) {
    curs_set(wantCursor);
    cursorState_ = wantCursor;
  }
  if (screen.cursorVisible) {
    const int row = screen.row < 1 ? 1 : (screen.row > kRows ? kRows : screen.row);
    const int col = screen.col < 1 ? 1 : (screen.col > kColumns ? kColumns : screen.col);
    move(row - 1, col - 1);
  }
  wnoutrefresh(stdscr);
  doupdate();
  lastDraw_ = std::chrono::steady_clock::now();
}

void TerminalBackend::drawAll(const Screen& screen) {
  shownValid_ = false;
  erase();
  clearok(curscr, TRUE);
  draw(screen);
}

// Most terminal emulators resize their window on the xterm request; only a
// window that stays small gets the message asking the user to do it.
void TerminalBackend::askForLargerWindow() {
  const std::string request = "\033[8;" + std::to_string(LINES > kRows ? LINES : kRows) + ";" +
                              std::to_string(COLS > kColumns ? COLS : kColumns) + "t";
  if (::write(gTtyFd, request.data(), request.size()) != static_cast<ssize_t>(request.size())) return;
  for (int attempt = 0; attempt < 25; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    struct winsize size {};
    if (ioctl(gTtyFd, TIOCGWINSZ, &size) == 0 && size.ws_row >= kRows && size.ws_col >= kColumns) {
      resizeterm(size.ws_row, size.ws_col);
      return;
    }
  }
}

void TerminalBackend::showTooSmall() {
  erase();
  if (cursorState_ != 0) {
    curs_set(0);
    cursorState_ = 0;
  }
  short pair = 0;
  const attr_t attrs = attributesOf(Cell{}, pair);
  attr_set(attrs, pair, nullptr);
  // Word-wrapped, in case the window is narrower than the line.
  std::wstring message(kTooSmall);
  int row = 0, col = 0;
  std::size_t pos = 0;
  while (pos < message.size() && row < LINES) {
    std::size_t end = message.find(L' ', pos);
    if (end == std::wstring::npos) end = message.size();
    const int width = static_cast<int>(end - pos);
    if (col > 0 && col + 1 + width > COLS) {
      ++row;
      col = 0;
      if (row >= LINES) break;
    }
    if (col > 0) ++col;
    mvaddnwstr(row, col, message.c_str() + pos, width < COLS - col ? width : COLS - col);
    col += width;
    pos = end + 1;
  }
  attr_set(A_NORMAL, 0, nullptr);
  wnoutrefresh(stdscr);
  doupdate();
  tooSmallShown_ = true;
  shownValid_ = false;
}

void TerminalBackend::changed(const Screen& screen) {
  // Called for every character written: look at the clock only now and then.
  if ((++changeCount_ & 63) != 0 || !gCursesActive) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - lastDraw_ >= std::chrono::milliseconds(30)) draw(screen);
}

Key TerminalBackend::readKey(const Screen& screen) {
  draw(screen);
  setUpKeys();
  int failures = 0;
  for (;;) {
    errno = 0;
    const TerminalInput input = readTerminalInput(interruptCharacter_);
    if (input.kind == TerminalInput::kNothing) {
      // A terminal that is gone gives nothing but errors: treat it as a hang-up.
      if (errno != EINTR && ++failures > 100) hangUp();
      continue;
    }
    failures = 0;
    if (input.kind == TerminalInput::kResize) {
      tooSmallShown_ = false;
      drawAll(screen);
      continue;
    }
    if (!largeEnough()) continue;
    if (input.kind == TerminalInput::kKey) return input.key;
  }
}

void TerminalBackend::suspend() {
  if (!gCursesActive) return;
  def_prog_mode();
  gCursesActive = 0;
  endwin();
  // Stopped and continued with the child (Ctrl-Z, fg), ncurses' handler
  // would draw this screen over the child's; the default just stops.
  struct sigaction stop {};
  sigaction(SIGTSTP, nullptr, &stop);
  if (stop.sa_handler != SIG_IGN && stop.sa_handler != SIG_DFL) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &cursesStopHandler_);
    stopHandlerSet_ = true;
  }
}

void TerminalBackend::resume(const Screen&) {
  if (gCursesActive) return;
  if (stopHandlerSet_) {
    sigaction(SIGTSTP, &cursesStopHandler_, nullptr);
    stopHandlerSet_ = false;
  }
  reset_prog_mode();
  gCursesActive = 1;
  cursorState_ = -1;
  tooSmallShown_ = false;
  // The whole terminal is painted at the next draw, with what the program
  // has drawn by then: one paint, not the old screen and then the new one.
  shownValid_ = false;
  erase();
  clearok(curscr, TRUE);
  lastDraw_ = std::chrono::steady_clock::now();
}

}  // namespace

std::unique_ptr<Backend> openTerminal(InterruptKey interruptKey) {
  return std::make_unique<TerminalBackend>(interruptKey);
}

}  // namespace thermo
