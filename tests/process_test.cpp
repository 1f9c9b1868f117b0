// Starting a program directly: its streams, its input, its end, and the
// parent's signals while it runs.
#include "common/process/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "recording_lp.h"
#include "scratch_directory.h"

namespace thermo {
namespace {

ProcessRun shell(const std::string& script) {
  ProcessRun run;
  run.argv = {"/bin/sh", "-c", script};
  run.output = ChildStream::Capture;
  run.errors = ChildStream::Capture;
  return run;
}

TEST(RunProcess, StreamsInputAndExitStatus) {
  struct Case {
    const char* what;
    ProcessRun run;
    std::string output, errors;
    int exitStatus;
  };
  ProcessRun fed = shell("tr a-z A-Z; echo fertig >&2");
  fed.input = "zeile eins\nzeile zwei\n";
  ProcessRun discarded = shell("echo weg; echo bleibt >&2");
  discarded.output = ChildStream::Discard;
  ProcessRun ownEnvironment = shell("echo \"$THERMO_PROBE|$HOME\"");
  ownEnvironment.environment = std::vector<std::string>{"THERMO_PROBE=eigen"};
  ProcessRun emptyInput = shell("wc -c");
  emptyInput.input = "";
  const Case cases[] = {
      {"input fed, both streams kept", fed, "ZEILE EINS\nZEILE ZWEI\n", "fertig\n", 0},
      {"output discarded", discarded, "", "bleibt\n", 0},
      {"an environment of its own", ownEnvironment, "eigen|\n", "", 0},
      {"empty input is at its end at once", emptyInput, "0\n", "", 0},
      {"the exit status", shell("echo x; exit 3"), "x\n", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessResult r = runProcess(c.run);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.errors, c.errors);
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), c.exitStatus);
    EXPECT_EQ(r.succeeded(), c.exitStatus == 0);
  }
}

TEST(RunProcess, AProgramThatCannotStartIsNoRunAtAll) {
  ProcessRun run;
  run.argv = {"thermo-no-such-program"};
  run.input = "x";
  const ProcessResult r = runProcess(run);
  EXPECT_FALSE(r.started);
  EXPECT_EQ(r.startError, ENOENT);
  EXPECT_FALSE(r.succeeded());
  EXPECT_FALSE(runProcess(ProcessRun{}).started);
}

// Started, the child runs while this program goes on; finish() gives what
// runProcess would. The child here waits for a file that is made only
// after the start has returned.
using StartedProcessTest = ScratchDirectoryTest;

TEST_F(StartedProcessTest, RunsWhileTheProgramGoesOnAndFinishesWithItsResult) {
  const std::filesystem::path go = dir_ / "weiter";
  ProcessRun run = shell("while [ ! -e '" + go.string() + "' ]; do sleep 0.01; done; cat; exit 3");
  run.input = "eingabe";
  StartedProcess started(run);
  std::ofstream(go).put('x');
  const ProcessResult r = started.finish();
  ASSERT_TRUE(r.started);
  EXPECT_EQ(r.output, "eingabe");
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(WEXITSTATUS(r.status), 3);
  // Asked again, the same result; a program that cannot start, no run.
  EXPECT_EQ(started.finish().output, "eingabe");
  ProcessRun missing;
  missing.argv = {"thermo-no-such-program"};
  EXPECT_EQ(StartedProcess(missing).finish().startError, ENOENT);
}

TEST(RunProcess, AChildThatStopsReadingEndsTheInputNotTheParent) {
  ProcessRun run = shell("head -c 1 >/dev/null");
  run.input = std::string(1 << 22, 'x');  // far beyond what a pipe holds
  const ProcessResult r = runProcess(run);
  ASSERT_TRUE(r.started);
  EXPECT_FALSE(r.inputTaken);
  EXPECT_FALSE(r.succeeded());
}

// What a signal handler does before the program ends: the child goes, on
// the hang-up or, when it stays on, killed; and runProcess returns.
TEST(RunProcess, EndRunningChildLeavesNoChild) {
  struct Case {
    const char* what;
    const char* script;
  };
  const Case cases[] = {
      {"ends on the hang-up", "exec sleep 100"},
      {"ignores the hang-up", "trap '' HUP; exec sleep 100"},
      {"stopped", "kill -STOP $$; exec sleep 100"},
  };
  // The child tells its process id through a file.
  const std::string pidFile =
      (std::filesystem::temp_directory_path() / ("thermo-child-" + std::to_string(getpid()))).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(pidFile);
    const std::string script = "echo $$ > '" + pidFile + "'; " + c.script;
    auto run = std::async(std::launch::async, [&script] { return runProcess(shell(script)); });
    pid_t child = 0;
    for (int attempt = 0; attempt < 1000 && child == 0; ++attempt) {
      std::ifstream in(pidFile);
      std::string line;
      if (std::getline(in, line) && !line.empty()) child = static_cast<pid_t>(std::stoi(line));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_GT(child, 0);
    endRunningChild();
    EXPECT_TRUE(kill(child, 0) != 0 && errno == ESRCH);
    ASSERT_EQ(run.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_TRUE(run.get().started);
  }
  std::filesystem::remove(pidFile);
}

using ProgramOnPath = ScratchDirectoryTest;

TEST_F(ProgramOnPath, FindsOnlyExecutableFiles) {
  writeBytes(dir_ / "prog", "#!/bin/sh\n");
  chmod((dir_ / "prog").c_str(), 0755);
  writeBytes(dir_ / "data", "");
  std::filesystem::create_directory(dir_ / "dir");
  const PathInFront path(dir_, true);
  EXPECT_TRUE(programOnPath("prog"));
  EXPECT_FALSE(programOnPath("data"));
  EXPECT_FALSE(programOnPath("dir"));
  EXPECT_FALSE(programOnPath("sh"));  // not in the only PATH entry
  EXPECT_FALSE(programOnPath(""));
  EXPECT_TRUE(programOnPath("/bin/sh"));
}

// One rule for every lookup: PATH unset or empty is the system's default
// search path (where sh is), not the current directory; a child started by
// name is found so, in the current directory only through an empty entry.
TEST_F(ProgramOnPath, AnUnsetOrEmptyPathIsTheSystemsDefault) {
  writeBytes(dir_ / "sh", "#!/bin/sh\necho falsch\n");
  chmod((dir_ / "sh").c_str(), 0755);
  struct Case {
    const char* what;
    std::optional<std::string> path;
    std::string found;
  };
  const Case cases[] = {
      {"unset", std::nullopt, "/bin/sh"},
      {"empty", "", "/bin/sh"},
      {"an empty entry", ":/bin", "./sh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScopedVariable path("PATH", c.path);
    EXPECT_TRUE(programOnPath("sh"));
    EXPECT_EQ(findProgram("sh").value_or(""), c.found);
    ProcessRun run;
    run.argv = {"sh", "-c", "echo richtig"};
    run.output = ChildStream::Capture;
    const ProcessResult r = runProcess(run);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.output, c.found == "./sh" ? "falsch\n" : "richtig\n");
  }
}

}  // namespace
}  // namespace thermo
