// Every kind of save, with the Nth open, fchmod, fchown, write, fsync, close
// or rename failing (ENOSPC, EIO), for every N the save makes: the old file
// stays byte for byte, the error is shown, no temporary file is left and the
// program keeps its data. The driver runs the real commands under a preload
// library that makes the call fail, and compares with a run without a fault.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "scratch_directory.h"
#include "tmux_session.h"

namespace thermo {
namespace {

struct DriverRun {
  int status = -1;
  std::string output;
};

class FaultInjectionTest : public ScratchDirectoryTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, const char*>> {
 protected:
  // The save by copy runs as nobody, who must reach the directories, the
  // driver and the preload library (which every program the driver starts
  // loads too): copies of both in the scratch directory, so that the build
  // tree's parents may be closed to other users.
  void SetUp() override {
    ScratchDirectoryTest::SetUp();
    namespace fs = std::filesystem;
    fs::permissions(dir_, fs::perms::all);
    fs::create_directory(dir_ / "programs");
    fs::copy_file(THERMO_FAULT_PRELOAD, preload());
    fs::copy_file(THERMO_SAVE_DRIVER, driver());
    // Whatever the umask the build had.
    for (const fs::path& path : {dir_ / "programs", preload(), driver()})
      fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  }

  // One run of the driver in a fresh directory below the scratch directory.
  DriverRun drive(const std::string& arguments) {
    const std::string base = (dir_ / ("run" + std::to_string(++runs_))).string();
    std::filesystem::create_directory(base);
    std::filesystem::permissions(base, std::filesystem::perms::all);
    const std::string command = "LD_PRELOAD=" + shellQuote(preload().string()) + " " +
                                shellQuote(driver().string()) + " " + shellQuote(base) + " " + arguments +
                                " 2>&1";
    DriverRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::filesystem::remove_all(base);
    return run;
  }

 private:
  int runs_ = 0;
  std::filesystem::path preload() const { return dir_ / "programs" / "fault_preload.so"; }
  std::filesystem::path driver() const { return dir_ / "programs" / "save_driver"; }
};

TEST_P(FaultInjectionTest, EveryFailingCallKeepsTheOldFile) {
  const auto [kind, owner] = GetParam();
  if (std::string(owner) != "self" && geteuid() != 0)
    GTEST_SKIP() << "needs root to give files to another user";
  const std::string prefix = std::string(kind) + " " + owner + " ";
  const DriverRun counted = drive(prefix + "count");
  ASSERT_EQ(counted.status, 0) << counted.output;
  std::map<std::string, long> counts;
  std::istringstream lines(counted.output);
  std::string call;
  long count = 0;
  while (lines >> call >> count) counts[call] = count;
  ASSERT_GT(counts["write"], 0) << counted.output;

  for (const auto& [failingCall, calls] : counts) {
    for (long n = 1; n <= calls; ++n) {
      for (int errnoValue : {ENOSPC, EIO}) {
        const std::string what = failingCall + " " + std::to_string(n) + " " + std::to_string(errnoValue);
        const DriverRun run = drive(prefix + what);
        EXPECT_EQ(run.status, 0) << what << ": " << run.output;
        // The save's own write never fails unseen.
        if ((failingCall == "write" && n == 1) || failingCall == "rename" || failingCall == "renameat2") {
          EXPECT_EQ(run.output, "error\n") << what;
        }
      }
      // A disk that stays full from this call on: the old file stays, or
      // where it cannot be put back its backup, named in the error.
      const std::string persistent = failingCall + " -" + std::to_string(n) + " " + std::to_string(ENOSPC);
      const DriverRun full = drive(prefix + persistent);
      EXPECT_EQ(full.status, 0) << persistent << ": " << full.output;
      // An ending signal at this call: the program ends with the old file
      // or the new one, and nothing beside it.
      const std::string signal = failingCall + " " + std::to_string(n) + " -" + std::to_string(SIGTERM);
      const DriverRun ended = drive(prefix + signal);
      EXPECT_EQ(ended.status, 0) << signal << ": " << ended.output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Saves, FaultInjectionTest,
                         ::testing::Combine(::testing::Values("component", "ordinance", "window", "materials",
                                                              "transfer", "report", "diagram"),
                                            ::testing::Values("self", "other", "copy")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param);
                         });

}  // namespace
}  // namespace thermo
