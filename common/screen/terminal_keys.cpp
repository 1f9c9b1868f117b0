#include "common/screen/terminal_keys.h"

#include <optional>

#include "common/text/cp437.h"

// Last: curses.h defines macros such as OK, ERR, refresh() and erase().
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace thermo {

namespace {

// Stands for a byte sequence that is no UTF-8 character; no prompt takes it.
constexpr wint_t kBrokenCharacter = 0xFFFD;

// One key code (KEY_CODE_YES) or character (OK) from the terminal, like
// wget_wch. wget_wch takes a byte that starts no UTF-8 character for the
// start of one and swallows up to 16 more bytes, typed keys among them; so
// the bytes are put together here, and a broken character gives
// kBrokenCharacter and leaves the byte after it for the next read.
int readInput(wint_t& ch) {
  const int first = wgetch(stdscr);
  if (first == ERR) return ERR;
  ch = static_cast<wint_t>(first);
  if (first >= KEY_MIN) return KEY_CODE_YES;
  const int more = first < 0x80                     ? 0
                   : first >= 0xC2 && first <= 0xDF ? 1
                   : first >= 0xE0 && first <= 0xEF ? 2
                   : first >= 0xF0 && first <= 0xF4 ? 3
                                                    : -1;
  if (more < 0) {
    ch = kBrokenCharacter;
    return OK;
  }
  // The lead byte's own bits: 5, 4 or 3 of them.
  wint_t code = static_cast<wint_t>(more == 0 ? first : first & (0x3F >> more));
  // Where the second byte may lie: no longer form of a shorter character
  // (E0 80 83 would be Ctrl-C), no surrogate, nothing beyond U+10FFFF.
  const int lowest = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
  const int highest = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
  for (int i = 0; i < more; ++i) {
    const int next = wgetch(stdscr);
    if (next == ERR || next >= KEY_MIN || (next & 0xC0) != 0x80 ||
        (i == 0 && (next < lowest || next > highest))) {
      if (next != ERR) ungetch(next);
      ch = kBrokenCharacter;
      return OK;
    }
    code = (code << 6) | static_cast<wint_t>(next & 0x3F);
  }
  ch = code;
  return OK;
}

// After an Escape: true when a character came with it, as a terminal sends
// an Alt combination or a key its terminfo entry does not know. Such input
// is read to its end and dropped; taken as Escape followed by typed
// characters it would clear a typed answer, leave the browser or, with
// Alt-J, answer the quit question. An Escape or a known key right behind
// stays for the next read.
bool droppedEscapeCombination() {
  wint_t ch = 0;
  // The next character if one is waiting; an Escape or a known key is put
  // back for the next read.
  auto nextCharacter = [&ch]() {
    const int kind = readInput(ch);
    if (kind == ERR) return false;
    if (kind == KEY_CODE_YES || ch == 27) {
      ungetch(static_cast<int>(ch));
      return false;
    }
    return true;
  };
  const bool waited = !is_nodelay(stdscr);
  nodelay(stdscr, TRUE);
  const bool dropped = nextCharacter();
  if (dropped && ch == U'O') {
    nextCharacter();  // SS3: one final character
  } else if (dropped && ch == U'[') {
    // CSI: parameters up to the final byte; the Linux console's F1 to F5
    // (ESC [ [ A to ESC [ [ E) have a second "[" first.
    bool first = true;
    while (nextCharacter()) {
      const bool secondBracket = first && ch == U'[';
      first = false;
      if (!secondBracket && (ch < 0x20 || ch > 0x3F)) break;
    }
  }
  nodelay(stdscr, !waited);
  return dropped;
}

// The terminal's key codes and the keys of the model they are.
struct CodeKey {
  int code;
  Key key;
};

const CodeKey kCodeKeys[] = {
    {KEY_UP, extendedKey(keys::kUp)},        {KEY_DOWN, extendedKey(keys::kDown)},
    {KEY_LEFT, extendedKey(keys::kLeft)},    {KEY_RIGHT, extendedKey(keys::kRight)},
    {KEY_PPAGE, extendedKey(keys::kPageUp)}, {KEY_NPAGE, extendedKey(keys::kPageDown)},
    {KEY_HOME, extendedKey(keys::kHome)},    {KEY_END, extendedKey(keys::kEnd)},
    {KEY_IC, extendedKey(keys::kInsert)},    {KEY_DC, extendedKey(keys::kDelete)},
    {KEY_ENTER, charKey(keys::kEnter)},      {KEY_BACKSPACE, charKey(keys::kBackspace)},
};

// The key a key code stands for; none for a code the programs do not take.
std::optional<Key> keyOfCode(wint_t code) {
  for (const CodeKey& entry : kCodeKeys)
    if (code == static_cast<wint_t>(entry.code)) return entry.key;
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(10)))
    return extendedKey(keys::kF1 + static_cast<int>(code - KEY_F(1)));
  return std::nullopt;
}

// The key a typed character is; none for one the programs do not take.
std::optional<Key> keyOfCharacter(char32_t c, int interruptCharacter) {
  if (interruptCharacter >= 0 && c == static_cast<char32_t>(interruptCharacter))
    return charKey(keys::kInterrupt);
  switch (c) {
    case U'\n':
    case U'\r':
      return charKey(keys::kEnter);
    case 127:
    case 8:
      return charKey(keys::kBackspace);
    case 9:
      return charKey(U'\t');
    case 27:
      if (droppedEscapeCombination()) return std::nullopt;
      return charKey(keys::kEscape);
    default:
      break;
  }
  if (inCp437(c)) return charKey(c);
  return std::nullopt;
}

}  // namespace

void defineCommonKeySpellings() {
  // Home and End as xterm, rxvt and the VT keypad send them.
  for (const char* home : {"\033[H", "\033[1~", "\033OH", "\033[7~"}) define_key(home, KEY_HOME);
  for (const char* end : {"\033[F", "\033[4~", "\033OF", "\033[8~"}) define_key(end, KEY_END);
  // The page and editing keys as nearly every terminal sends them, for
  // entries such as vt100 that have none.
  define_key("\033[5~", KEY_PPAGE);
  define_key("\033[6~", KEY_NPAGE);
  define_key("\033[2~", KEY_IC);
  define_key("\033[3~", KEY_DC);
  // Cursor keys in both modes, for terminals that ignore the keypad switch.
  const int arrows[] = {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT};
  for (int i = 0; i < 4; ++i) {
    const char csi[] = {'\033', '[', static_cast<char>('A' + i), '\0'};
    const char ss3[] = {'\033', 'O', static_cast<char>('A' + i), '\0'};
    define_key(csi, arrows[i]);
    define_key(ss3, arrows[i]);
  }
}

TerminalInput readTerminalInput(int interruptCharacter) {
  wint_t ch = 0;
  const int kind = readInput(ch);
  if (kind == ERR) return {};
  if (kind == KEY_CODE_YES && ch == KEY_RESIZE) return {TerminalInput::kResize, {}};
  const std::optional<Key> key =
      kind == KEY_CODE_YES ? keyOfCode(ch) : keyOfCharacter(static_cast<char32_t>(ch), interruptCharacter);
  if (!key) return {TerminalInput::kNoKey, {}};
  return {TerminalInput::kKey, *key};
}

}  // namespace thermo
