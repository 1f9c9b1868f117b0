// Runs one kind of save of the real programs (thermo's menus, or the print
// module) on a scripted keyboard, first without a fault, then with the Nth
// call of one kind failing (fault_preload.so does that). Prints what it
// found; exits 1 when a save lost or mixed up data.
//
//   save_driver BASE KIND OWNER count              prints the calls of the save
//   save_driver BASE KIND OWNER CALL N ERRNO       one faulted run against a clean one
//
// N negative: every call of the kind from the -Nth on fails (a disk that stays
// full); then a save by copy may keep its backup of the old content, which
// the error must name. ERRNO negative: that signal comes at the Nth call;
// the run ends with the program, and the file is the old or the new one,
// with nothing left beside it.
//
// OWNER: "self" (the old file is the user's own), "other" (as root: the old
// file is nobody's), "copy" (as root: the save runs as nobody on root's
// group-writable file, so it is saved by copy).
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/component/component.h"
#include "app/materials/material_file.h"
#include "app/shell/menu.h"
#include "app/shell/startup.h"
#include "app/state.h"
#include "common/files/config.h"
#include "common/files/transfer_format.h"
#include "common/text/cp437.h"
#include "print/print_module.h"
#include "print/print_state.h"
#include "tests/core_components.h"
#include "tests/memory_backend.h"

extern "C" {
void thermo_fault_arm(const char* call, long n, int errnoValue) __attribute__((weak));
void thermo_fault_disarm() __attribute__((weak));
long thermo_fault_count(const char* call) __attribute__((weak));
}

namespace thermo {
namespace {

namespace fs = std::filesystem;

const char* const kCalls[] = {"open", "fchmod", "fchown", "write", "fsync", "close", "rename", "renameat2"};
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

Key right() { return extendedKey(keys::kRight); }
Key down() { return extendedKey(keys::kDown); }
Key enter() { return charKey(keys::kEnter); }
Key escape() { return charKey(keys::kEscape); }

void add(std::vector<Key>& keys, std::string_view utf8) {
  MemoryBackend typed;
  typed.type(utf8);
  keys.insert(keys.end(), typed.keys.begin(), typed.keys.end());
}
void add(std::vector<Key>& keys, std::initializer_list<Key> more) { keys.insert(keys.end(), more); }

std::vector<Key> openEntry(int menu, int item) {
  std::vector<Key> keys(static_cast<std::size_t>(menu), right());
  keys.insert(keys.end(), static_cast<std::size_t>(item), down());
  keys.push_back(enter());
  return keys;
}

struct Kind {
  const char* name;
  const char* file;  // the file the save replaces
  std::string oldContent;
  bool printModule;  // the print module's run instead of thermo's menus
  std::vector<Key> keys;
  std::size_t armBefore;  // the faults start before this key is read
  bool moreAfterSave;     // steps after the save that may fail on their own
};

std::string fillerRecords() {
  std::string out;
  for (int i = 1; i <= 200; ++i) out += "Stoff " + std::to_string(i) + ", 1 , 1 , 1 \r\n";
  return out;
}

// With results, so that the transfer file has something to print.
Component wall() {
  Component c = sandLimeWall();
  c.kValue = 0.5f;
  c.ordinanceKey = 1;
  c.boundaryTemperature[1] = 18;
  c.boundaryTemperature[2] = 5;
  c.boundaryTemperature[3] = -9;
  c.saturationPressure[1] = 2000;
  c.saturationPressure[2] = 800;
  c.saturationPressure[3] = 300;
  return c;
}

std::vector<Kind> kinds() {
  std::vector<Kind> all;
  auto menuKind = [&](const char* name, const char* file, std::vector<Key> keys, bool more = false) {
    all.push_back({name, file, "alt\r\n", false, keys, keys.size() - 1, more});
  };
  std::vector<Key> keys = openEntry(3, 1);
  add(keys, "sWAND\r");
  menuKind("component", "WAND.BAU", keys);
  keys = openEntry(2, 6);
  add(keys, "TEIL\r");
  menuKind("ordinance", "TEIL.WSV", keys);
  keys = openEntry(2, 5);
  add(keys, "FENSTER\r2.8\r12\r20\r-15\r");
  menuKind("window", "FENSTER.wsv", keys);
  keys = openEntry(1, 2);
  add(keys, "10\r");
  add(keys, {enter()});
  add(keys, "l");
  add(keys, {escape()});
  all.push_back({"materials", "BENUTZER.STO", fillerRecords(), false, keys, keys.size() - 1, false});
  // The print: the transfer file is written, the print module (a stand-in that
  // does nothing here) runs, and the file is read back.
  menuKind("transfer", "XXXX.XXX", openEntry(4, 1), true);

  keys.clear();
  add(keys, "BERICHT\r ");
  all.push_back({"report", "BERICHT.TXT", "alter Bericht\r\n", true, keys, keys.size() - 2, false});
  keys.clear();
  add(keys, "  d\r ");
  // After the picture, the screen-print program runs.
  all.push_back({"diagram", "THERMO02.PNG", "alt", true, keys, keys.size() - 3, true});
  return all;
}

// Arms the faults just before the chosen key is handed out.
class ArmingBackend : public MemoryBackend {
 public:
  std::size_t armBefore = 0;
  std::function<void()> onArm;
  Key readKey(const Screen& s) override {
    if (!keys.empty() && static_cast<std::size_t>(keysRead) == armBefore && onArm) onArm();
    return MemoryBackend::readKey(s);
  }
};

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

void prepare(const fs::path& dir, const Kind& kind, const std::string& owner) {
  fs::create_directories(dir);
  fs::permissions(dir, fs::perms::all);
  writeBytes(dir / "THERMO.CFG", "7\r\n0\r\n14\r\n0\r\n0\r\n7\r\n300\r\n600\r\nReserve\r\n");
  writeBytes(dir / "BENUTZER.STO", fillerRecords());
  if (kind.printModule) {
    const float code = std::string(kind.name) == "diagram" ? 4 : 1;
    writeBytes(dir / "XXXX.XXX", encodeCp437(transferFileText(code, "an", wall())));
  }
  const fs::path target = dir / kind.file;
  writeBytes(target, kind.oldContent);
  if (owner == "other" && chown(target.c_str(), kNobody, kNogroup) != 0) std::exit(3);
  if (owner == "copy" && chown(target.c_str(), 0, kNogroup) != 0) std::exit(3);
  if (owner != "self") chmod(target.c_str(), 0664);
}

std::string fingerprint(const AppState& state) {
  return transferFileText(state.reportCode, state.textToDisk ? kTextToDiskOn : kTextToDiskOff,
                          state.component) +
         materialFileText(state.materialTable);
}

struct Outcome {
  bool errorShown = false;
  std::string commandLine;
  std::string file;
  std::vector<std::string> leftovers;  // temporary files left in the directory
  std::string data;                    // the main program's data afterwards
  bool tableModified = false;
  uid_t owner = 0;
  gid_t group = 0;
  long counts[7] = {};
};

Outcome runKind(const fs::path& dir, const Kind& kind, const char* call, long n, int errnoValue) {
  fs::current_path(dir);
  ArmingBackend backend;
  backend.keys.assign(kind.keys.begin(), kind.keys.end());
  backend.armBefore = kind.armBefore;
  backend.onArm = [&] { thermo_fault_arm(call, n, errnoValue); };
  Screen screen;
  screen.backend = &backend;
  Outcome outcome;
  if (kind.printModule) {
    PrintState state(screen);
    int status = 0;
    try {
      status = runPrintModuleToEnd(state);
    } catch (const KeyScriptEnded&) {
    }
    thermo_fault_disarm();
    outcome.errorShown = status == 1 || rowText(screen, kCommandLineRow).rfind("Fehler ", 0) == 0;
    outcome.commandLine = rowText(screen, kCommandLineRow);
  } else {
    AppState state(screen);
    state.component = wall();
    startUp(state, readConfiguration("THERMO.CFG"));
    try {
      runProgram(state);
    } catch (const KeyScriptEnded&) {
    }
    thermo_fault_disarm();
    // The error box, with the cause on the command line below it.
    for (int row = 1; row <= kRows; ++row)
      if (rowText(screen, row).find("Bedienungsfehler") != std::string::npos) outcome.errorShown = true;
    if (outcome.errorShown && rowText(screen, kCommandLineRow).rfind("Fehler ", 0) != 0) std::exit(4);
    outcome.commandLine = rowText(screen, kCommandLineRow);
    outcome.data = fingerprint(state);
    outcome.tableModified = state.tableModified;
  }
  for (int c = 0; c < 7; ++c) outcome.counts[c] = thermo_fault_count(kCalls[c]);
  outcome.file = bytesOf(dir / kind.file);
  struct stat st {};
  stat((dir / kind.file).c_str(), &st);
  outcome.owner = st.st_uid;
  outcome.group = st.st_gid;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".~", 0) == 0) outcome.leftovers.push_back(name);
  }
  return outcome;
}

int fault(const char* why) {
  std::printf("FAIL %s\n", why);
  return 1;
}

// The run with a signal at the Nth call, in a child that the signal ends:
// afterwards the file is the old one or the new one, and nothing is left
// beside it.
int signalRun(const fs::path& dir, const Kind& kind, const char* call, long n, int signal,
              const Outcome& clean) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return 3;
  if (pid == 0) {
    runKind(dir, kind, call, n, -signal);
    _exit(0);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return 3;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".~", 0) == 0) return fault(("a file was left beside it: " + name).c_str());
  }
  const std::string file = bytesOf(dir / kind.file);
  if (file != kind.oldContent && file != clean.file)
    return fault("the file is neither the old nor the new one");
  std::printf(WIFSIGNALED(status) && WTERMSIG(status) == signal ? "ended\n" : "not reached\n");
  return 0;
}

}  // namespace
}  // namespace thermo

int main(int argc, char** argv) {
  using namespace thermo;
  if (argc != 5 && argc != 7) {
    std::fprintf(stderr, "usage: save_driver BASE KIND OWNER count | CALL N ERRNO\n");
    return 2;
  }
  if (!thermo_fault_arm) {
    std::fprintf(stderr, "save_driver: run it with fault_preload.so preloaded\n");
    return 2;
  }
  const fs::path base = argv[1];
  const std::string owner = argv[3];
  const Kind* kind = nullptr;
  static const std::vector<Kind> all = kinds();
  for (const Kind& k : all)
    if (k.name == std::string(argv[2])) kind = &k;
  if (!kind) return 2;
  // Stand-ins for the print module and the screen print that return at once
  // (beside the driver there are none).
  const fs::path bin = base / "bin";
  fs::create_directories(bin);
  for (const char* program : {"THERMO01", "thermo02"}) {
    writeBytes(bin / program, "#!/bin/sh\n");
    fs::permissions(bin / program, fs::perms::all);
  }
  setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);

  const uid_t expectedOwner = owner == "other" ? kNobody : owner == "copy" ? 0 : getuid();
  const gid_t expectedGroup = owner == "self" ? getgid() : kNogroup;
  auto ownerKept = [&](const Outcome& o) { return o.owner == expectedOwner && o.group == expectedGroup; };
  prepare(base / "clean", *kind, owner);
  if (argc == 7) prepare(base / "faulted", *kind, owner);
  if (owner == "copy" && (setgroups(0, nullptr) != 0 || setgid(kNogroup) != 0 || setuid(kNobody) != 0))
    return 3;

  const Outcome clean = runKind(base / "clean", *kind, "", 0, 0);
  if (clean.errorShown) return fault("the save fails without a fault");
  if (!clean.leftovers.empty()) return fault("a clean save left a temporary file");
  if (!ownerKept(clean)) return fault("a clean save changed the owner or group");
  if (argc == 5) {
    for (int c = 0; c < 7; ++c) std::printf("%s %ld\n", kCalls[c], clean.counts[c]);
    return 0;
  }

  const long n = std::atol(argv[5]);
  const int errnoValue = std::atoi(argv[6]);
  if (errnoValue < 0) return signalRun(base / "faulted", *kind, argv[4], n, -errnoValue, clean);
  const Outcome run = runKind(base / "faulted", *kind, argv[4], n, errnoValue);
  // Only a backup of the old content that the error names may stay.
  for (const std::string& name : run.leftovers) {
    const bool namedBackup = name.back() == '~' && run.commandLine.find(name) != std::string::npos &&
                             bytesOf(base / "faulted" / name) == kind->oldContent;
    if (!namedBackup) return fault(("a temporary file was left: " + name).c_str());
  }
  if (!run.leftovers.empty()) {
    if (n >= 0) return fault("a backup was kept after a single failing call");
    std::printf("backup kept\n");
    return 0;
  }
  if (!ownerKept(run)) return fault("the owner or group changed");
  if (!run.errorShown) {
    if (run.file != clean.file)
      return fault("the save went through without an error but the file is not the new one");
    std::printf("saved\n");
    return 0;
  }
  if (run.file != kind->oldContent && !(kind->moreAfterSave && run.file == clean.file))
    return fault("the old file was not kept after an error");
  if (run.file != kind->oldContent) {
    std::printf("error after the save\n");
    return 0;
  }
  if (!kind->printModule) {
    if (run.data != clean.data) return fault("the program's data changed with the failed save");
    if (std::string(kind->name) == "materials" && !run.tableModified)
      return fault("a failed materials save forgot the edit");
  }
  std::printf("error\n");
  return 0;
}
