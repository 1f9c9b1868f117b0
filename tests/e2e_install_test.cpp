// The installer run end to end in a real terminal: its questions, the new
// directory with the whole distribution in it, and the screen it leaves.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>

#include <fstream>
#include <string>

#include "common/text/text.h"
#include "tmux_session.h"

namespace thermo {
namespace {

namespace fs = std::filesystem;

using InstallJourney = DistributionCopyTest;

// The installer asks at the cursor, not on the command line.
void reply(TmuxSession& tmux, const std::string& question, const std::string& text) {
  if (!tmux.waitFor(question))
    throw std::runtime_error("no question \"" + question + "\" on the screen:\n" + tmux.dump());
  if (!text.empty()) tmux.text(text);
  tmux.keys("Enter");
}

// The three answers: the source, no drive, the target directory.
void answerQuestions(TmuxSession& tmux, const fs::path& source, const fs::path& target) {
  reply(tmux, "Bitte Laufwerk eingeben in dem die Quell-Diskette ist [A:/B:] ?", source.string());
  reply(tmux, "werden soll [C:] ?", "");
  reply(tmux, "Bitte Verzeichnis eingeben das eingerichtet werden soll [\\NAME\\THERMO] ?", target.string());
}

std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(InstallJourney, TheThreeAnswersMakeAWorkingInstallation) {
  const fs::path target = dir_ / "ziel";
  TmuxSession tmux(dir_, "./install; echo ENDE $?");
  ASSERT_TRUE(tmux.waitFor("INSTALL-PROGRAMM 1.2ß FÜR THERMO 8.2ß", 1)) << tmux.dump();
  const auto title = tmux.colouredRow(1);
  ASSERT_FALSE(title.empty());
  EXPECT_EQ(title[0].fg, 11) << "the title in light cyan";

  answerQuestions(tmux, dir_, target);
  ASSERT_TRUE(tmux.waitFor("ENDE 0")) << tmux.dump();

  // Every file of the distribution, byte for byte, and the programs still run.
  for (const auto& entry : fs::directory_iterator(dir_)) {
    if (!entry.is_regular_file()) continue;
    const fs::path copy = target / entry.path().filename();
    ASSERT_TRUE(fs::exists(copy)) << copy;
    EXPECT_EQ(bytesOf(copy), bytesOf(entry.path())) << copy;
    EXPECT_EQ(fs::status(copy).permissions(), entry.status().permissions()) << copy;
  }
  // The screen is cleared at the end: only the shell's line is left.
  const auto rows = tmux.screen();
  EXPECT_EQ(rows[0].find("INSTALL-PROGRAMM"), std::string::npos) << tmux.dump();

  TmuxSession installed(target, "./thermo");
  EXPECT_TRUE(installed.waitFor("Kommandozeile", 24)) << installed.dump();
}

TEST_F(InstallJourney, ASecondRunStopsWithTheErrorAndCopiesNothing) {
  const fs::path target = dir_ / "ziel";
  fs::create_directory(target);
  TmuxSession tmux(dir_, "./install; echo ENDE $?");
  answerQuestions(tmux, dir_, target);
  ASSERT_TRUE(tmux.waitFor("Fehler 75")) << tmux.dump();
  EXPECT_TRUE(tmux.waitFor("ENDE ")) << tmux.dump();
  EXPECT_EQ(tmux.dump().find("ENDE 0"), std::string::npos) << tmux.dump();
  EXPECT_TRUE(fs::is_empty(target));
}

// A target that is too small: the numbered messages, the files missing on
// the last line, and a status that is no success.
TEST_F(InstallJourney, AFullTargetEndsWithAnErrorStatusAndTheMissingFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
  const fs::path small = dir_ / "klein";
  fs::create_directory(small);
  if (mount("thermo-test", small.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "no tmpfs: " << errno;
  {
    TmuxSession tmux(dir_, "./install; echo ENDE $?");
    answerQuestions(tmux, dir_, small / "ziel");
    EXPECT_TRUE(tmux.waitFor("ENDE 1")) << tmux.dump();
    // The 2 MB dew-point table can never fit.
    EXPECT_TRUE(tmux.waitFor("Fehler 61: Datenträger voll: " + (small / "ziel" / "thermo.001").string()))
        << tmux.dump();
    EXPECT_TRUE(tmux.waitFor("Die Installation ist nicht vollständig. Fehlende Dateien: ")) << tmux.dump();
    // The list of missing files may wrap at the edge of the window.
    std::string screen = tmux.dump();
    std::erase(screen, '\n');
    const std::size_t missing = screen.find("Fehlende Dateien: ");
    ASSERT_NE(missing, std::string::npos) << tmux.dump();
    EXPECT_NE(screen.find("thermo.001", missing), std::string::npos) << tmux.dump();
  }
  EXPECT_EQ(umount(small.c_str()), 0);
}

}  // namespace
}  // namespace thermo
