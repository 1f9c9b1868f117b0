// The print module's frame: start-up, the choice of the output, the file-name
// question, the printer steps, report lines and the stop on an error.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/screen/frame.h"
#include "common/text/text.h"
#include "print/outputs.h"
#include "print/report.h"
#include "print_module_fixture.h"

namespace thermo {
namespace {

struct ChoiceCase {
  float code;
  const char* flag;
  OutputChoice expected;
};

TEST(ChooseOutput, FollowsTheTableAndFallsBackToTheDinReportIntoATextFile) {
  using enum Output;
  const ReportTarget file = ReportTarget::TextFile, printer = ReportTarget::Printer;
  const ChoiceCase cases[] = {
      {1, "an", {DinReport, file}},
      {1, "aus", {DinReport, printer}},
      {2, "an", {OrdinanceReport, file}},
      {2, "aus", {OrdinanceReport, printer}},
      {3, "an", {TemperatureReport, file}},
      {3, "aus", {TemperatureReport, printer}},
      {5, "an", {DeclarationLetter, file}},
      {5, "aus", {DeclarationLetter, printer}},
      {4, "an", {TemperatureDiagram, printer}},
      {4, "aus", {TemperatureDiagram, printer}},
      {4, "", {TemperatureDiagram, printer}},
      {0, "aus", {DinReport, file}},
      {6, "aus", {DinReport, file}},
      {2.5f, "aus", {DinReport, file}},
      {-1, "an", {DinReport, file}},
      {1, "AN", {DinReport, file}},
      {2, "AUS", {DinReport, file}},
      {3, "", {DinReport, file}},
      {5, " an", {DinReport, file}},
  };
  for (const ChoiceCase& c : cases) {
    const OutputChoice got = chooseOutput(c.code, c.flag);
    EXPECT_EQ(got.output, c.expected.output) << c.code << " \"" << c.flag << "\"";
    if (c.expected.output != TemperatureDiagram) {
      EXPECT_EQ(got.target, c.expected.target) << c.code << " \"" << c.flag << "\"";
    }
  }
}

using PrintFrame = PrintModuleTest;

TEST_F(PrintFrame, OddCodesAndFlagsWriteTheDinReportIntoATextFile) {
  const std::pair<float, const char*> cases[] = {{0, "aus"}, {6, "aus"}, {2.5f, "aus"}, {1, "AN"}, {5, ""}};
  for (const auto& [code, flag] : cases) {
    SCOPED_TRACE(std::to_string(code) + " \"" + flag + "\"");
    writeTransferFile(code, flag);
    backend.commandLines.clear();
    backend.type("din\r");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(backend.commandLines.front().substr(0, 41), "Name der Datei eingeben [########.TXT] ? ");
    EXPECT_NE(bytesOf(dir_ / "din.TXT").find("BERECHNUNG NACH DIN 4108"), std::string::npos);
    std::filesystem::remove(dir_ / "din.TXT");
  }
  EXPECT_FALSE(printerUsed());
}

// The whole module for each code and flag: the first command line it waits on
// tells the outputs apart, the report's heading tells DIN from temperatures.
TEST_F(PrintFrame, EachCodeAndFlagRunsItsOwnOutput) {
  const std::string fileName = "Name der Datei eingeben [########.TXT] ? ";
  const std::string printerOn = "Drucker einschalten, Papier einlegen !!!";
  struct Case {
    float code;
    const char* flag;
    std::string keys;       // the script; where it ends the run is broken off
    std::string firstLine;  // the command line at the first key
    const char* heading;    // in the finished report, or none
    bool onPaper;
  };
  const Case cases[] = {
      {1, "an", "r\r", fileName, "BERECHNUNG NACH DIN 4108", false},
      {1, "aus", "  ", printerOn, "BERECHNUNG NACH DIN 4108", true},
      {2, "an", "", "Umbautes Volumen des Gebäudes in qbm ? ", nullptr, false},
      {2, "aus", "", "Umbautes Volumen des Gebäudes in qbm ? ", nullptr, false},
      {3, "an", "r\r", fileName, "TEMPERATUREN UND LUFTDRÜCKE DES BAUTEILS", false},
      {3, "aus", "  ", printerOn, "TEMPERATUREN UND LUFTDRÜCKE DES BAUTEILS", true},
      {5, "an", "", fileName, nullptr, false},
      {5, "aus", "", "Ort/Datum ? ", nullptr, false},
      {4, "an", "", "Nach Anzeige der Grafik:", nullptr, false},
      {4, "aus", "", "Nach Anzeige der Grafik:", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " \"" + c.flag + "\"");
    std::filesystem::remove(bin() / "job");
    std::filesystem::remove(dir_ / "r.TXT");
    writeTransferFile(c.code, c.flag);
    backend.keys.clear();
    backend.commandLines.clear();
    backend.type(c.keys);
    try {
      EXPECT_EQ(run(), 0) << commandLine();
    } catch (const KeyScriptEnded&) {
      EXPECT_EQ(c.heading, nullptr) << "broken off before the report was done";
    }
    ASSERT_FALSE(backend.commandLines.empty());
    EXPECT_EQ(backend.commandLines.front(), padRight(c.firstLine, 80));
    if (c.heading == nullptr) continue;
    const std::string report = c.onPaper ? printedJob() : fileBytes("r.TXT");
    EXPECT_NE(report.find(c.heading), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(dir_ / "r.TXT"), !c.onPaper);
  }
}

TEST_F(PrintFrame, FileNameIsTheFirstEightCharactersOfTheAnswerAndTXT) {
  const std::pair<const char*, const char*> cases[] = {
      {"ABCDEFGHI", "ABCDEFGH.TXT"},    {"wärmedämmung", "wärmedäm.TXT"}, {"x", "x.TXT"}, {"", ".TXT"},
      {"  bericht,alt", "bericht.TXT"},
  };
  for (const auto& [answer, name] : cases) {
    SCOPED_TRACE(answer);
    writeTransferFile(1, "an");
    backend.type(std::string(answer) + "\r");
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(textFiles(), std::vector<std::string>{name});
    EXPECT_EQ(rowText(screen, kCommandLineRow),
              padRight("Name der Datei eingeben [########.TXT] ? " + std::string(answer), 80));
    std::filesystem::remove(dir_ / name);
  }
}

TEST_F(PrintFrame, AFolderInTheAnswerStaysAndOnlyTheFileNameIsCut) {
  std::filesystem::create_directory(dir_ / "berichte");
  writeTransferFile(1, "an");
  backend.type("berichte/WANDBERICHT\r");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(entries("berichte"), std::vector<std::string>{"WANDBERI.TXT"});
}

TEST_F(PrintFrame, DrawsTheFrameInTheNormalColoursOverTheScreenAsItIs) {
  writeBytes(dir_ / "THERMO.CFG", "13.5\r\n2.5\r\n15\r\n4\r\n0\r\n7\r\n1\r\n2\r\nFrei\r\n");
  writeTransferFile(1, "an");
  write(screen, "vorher");  // the module does not clear the screen, so row 25 keeps this
  locate(screen, 25, 1);
  write(screen, "unten");
  backend.type("a\r");
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(rowText(screen, 1),
            "░ Baustoffe ░ DIN 4108 / 2.WärmeschutzV ░ Diskette ░ Drucken ░ Hilfe ░ System ░░");
  EXPECT_EQ(rowText(screen, 24), "Kommandozeile " + repeat("░", 66));
  EXPECT_EQ(rowText(screen, 25).substr(0, 5), "unten");
  EXPECT_EQ(cellAt(screen, 10, 40).fg, 14);
  EXPECT_EQ(cellAt(screen, 10, 40).bg, 2);
}

TEST_F(PrintFrame, ShortTransferFileStopsAfterTheFrameBeforeAnyQuestion) {
  writeTransferFile(1, "an");
  std::string text = bytesOf(dir_ / "XXXX.XXX");
  text.erase(text.rfind("\r\n", text.size() - 3) + 2);  // only the first 23 lines
  writeBytes(dir_ / "XXXX.XXX", text);
  backend.type(" ");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(backend.keysRead, 1);
  EXPECT_EQ(rowText(screen, 24), "Kommandozeile " + repeat("░", 66));
  EXPECT_EQ(rowText(screen, kCommandLineRow).substr(0, 11), "Fehler 62: ");
  EXPECT_EQ(backend.commandLines, std::vector<std::string>{rowText(screen, kCommandLineRow)});
  EXPECT_TRUE(textFiles().empty());
  EXPECT_FALSE(printerUsed());
}

TEST_F(PrintFrame, MissingFilesStopWithFileNotFound) {
  // Without thermo.cfg nothing is drawn; without the transfer file the frame is.
  std::filesystem::remove(dir_ / "THERMO.CFG");
  backend.type(" ");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(rowText(screen, kCommandLineRow),
            padRight("Fehler 53: Die Konfigurationsdatei thermo.cfg fehlt.", 80));
  EXPECT_EQ(rowText(screen, 1), std::string(80, ' '));

  writeBytes(dir_ / "thermo.cfg", "7\r\n0\r\n15\r\n4\r\n0\r\n7\r\n1\r\n2\r\nFrei\r\n");
  backend.type(" ");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(rowText(screen, kCommandLineRow), padRight("Fehler 53: Datei nicht gefunden: XXXX.XXX", 80));
  EXPECT_EQ(rowText(screen, 24), "Kommandozeile " + repeat("░", 66));
}

TEST_F(PrintFrame, UnusableReportFileNameStops) {
  writeTransferFile(1, "an");
  backend.type("nix/da\r ");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(rowText(screen, kCommandLineRow).substr(0, 11), "Fehler 76: ");
}

// Each printed output asks the spooler first: a printer that cannot take
// the job stops the module before the paper message or the first question,
// with nothing printed or written, and the transfer file as it was.
const std::string kUnreachable = "lpoptions: " + std::string(60, 'x');
// A spooler that is not ready, and the message that stops the print module.
struct NotReady {
  const char* what;
  std::string destination;  // what lpoptions shows
  std::string errors;       // and writes to its error output
  int status;
  bool withLp;
  std::optional<std::string> printerVariable;
  std::string expected;
};
const NotReady kNotReady[] = {
    {"no destination", "", "", 0, true, std::nullopt,
     "Fehler 25: Drucker nicht bereit: kein Drucker eingerichtet"},
    {"PRINTER names none", "", "", 0, true, "laser",
     "Fehler 25: Drucker nicht bereit: Drucker laser nicht eingerichtet"},
    {"a disabled queue", "printer-is-accepting-jobs=true printer-state=5 printer-state-reasons=paused", "", 0,
     true, std::nullopt, "Fehler 25: Drucker nicht bereit: Drucker ist deaktiviert"},
    {"a queue that takes no jobs", "printer-info='Text, A4' printer-is-accepting-jobs=false printer-state=3",
     "", 0, true, std::nullopt, "Fehler 25: Drucker nicht bereit: Drucker nimmt keine Aufträge an"},
    {"lp missing", kReadyDestination, "", 0, false, std::nullopt,
     "Fehler 25: Drucker nicht bereit: lp nicht gefunden"},
    {"the spooler's message cut at column 80", "", kUnreachable + "\nzweite Zeile", 1, true, std::nullopt,
     ("Fehler 25: Drucker nicht bereit: Drucker nicht erreichbar - " + kUnreachable).substr(0, 80)},
};
// Each printed output, and how it begins when the printer is ready.
struct Printed {
  float code;
  std::string firstQuestion;  // as the module asks it when the printer is ready
};
const Printed kOutputs[] = {
    {1, "Drucker einschalten"}, {3, "Drucker einschalten"}, {2, "Umbautes Volumen"}, {5, "Ort/Datum"}};

TEST_F(PrintFrame, PrinterThatIsNotReadyStopsBeforeThePaperMessage) {
  const std::filesystem::path withoutLp = dir_ / "ohne-lp";
  for (const NotReady& c : kNotReady) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(withoutLp);
    writeLpoptions(c.withLp ? bin() : withoutLp, c.destination, c.errors, c.status);
    std::optional<PathInFront> onlyWithoutLp;
    if (!c.withLp) onlyWithoutLp.emplace(withoutLp, true);
    ScopedVariable printer("PRINTER", c.printerVariable);
    for (const Printed& output : kOutputs) {
      SCOPED_TRACE(output.code);
      writeTransferFile(output.code, "aus");
      const std::string transfer = fileBytes("XXXX.XXX");
      backend.keys.clear();
      backend.commandLines.clear();
      backend.type("   ");
      EXPECT_EQ(run(), 1);
      EXPECT_EQ(backend.commandLines, std::vector<std::string>{padRight(c.expected, 80)});
      EXPECT_EQ(fileBytes("XXXX.XXX"), transfer);
      EXPECT_FALSE(printerUsed());
      EXPECT_EQ(files(), (std::vector<std::string>{"XXXX.XXX", "ohne-lp"}));
    }
  }
  // The same outputs once the destination is ready again.
  writeLpoptions(bin(), kReadyDestination);
  for (const Printed& output : kOutputs) {
    writeTransferFile(output.code, "aus");
    backend.keys.clear();
    backend.commandLines.clear();
    try {
      run();
    } catch (const KeyScriptEnded&) {
    }
    ASSERT_FALSE(backend.commandLines.empty());
    EXPECT_EQ(backend.commandLines.front().rfind(output.firstQuestion, 0), 0u)
        << backend.commandLines.front();
  }
}

// The spooler is asked while the frame is drawn: lpoptions has started by
// the time the frame is shown, and its answer is waited for after it.
class ShownBackend : public CommandLineBackend {
 public:
  std::filesystem::path asked, shown;
  bool askedBeforeShown = false;
  void show(const Screen&) override {
    for (int i = 0; i < 1000 && !askedBeforeShown; ++i) {
      askedBeforeShown = std::filesystem::exists(asked);
      if (!askedBeforeShown) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ofstream(shown).put('x');
  }
};

TEST_F(PrintFrame, TheSpoolerIsAskedWhileTheFrameIsShown) {
  ShownBackend shownBackend;
  shownBackend.asked = dir_ / "gefragt";
  shownBackend.shown = dir_ / "gezeigt";
  screen.backend = &shownBackend;
  std::ofstream(bin() / "lpoptions") << "#!/bin/sh\n"
                                     << ": > '" << shownBackend.asked.string() << "'\n"
                                     << "while [ ! -e '" << shownBackend.shown.string()
                                     << "' ]; do sleep 0.01; done\n"
                                     << "printf '%s' \"" << kReadyDestination << "\"\n";
  writeTransferFile(1, "aus");
  shownBackend.type("   ");
  EXPECT_EQ(run(), 0);
  EXPECT_TRUE(shownBackend.askedBeforeShown);
  EXPECT_TRUE(printerUsed());
}

TEST_F(PrintFrame, AJobThatLpRefusesStopsWithLpsFirstLine) {
  writeFailingLp(bin());
  writeTransferFile(1, "aus");
  backend.type("   ");
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(backend.keysRead, 3);  // printer on, paper change, the error
  EXPECT_EQ(rowText(screen, kCommandLineRow),
            padRight("Fehler 25: Drucker nicht bereit: Auftrag nicht angenommen - lp: kein Drucker", 80));
}

TEST_F(PrintFrame, PrinterStepsShowTheirMessagesAndWaitForAnyKey) {
  PrintState state(screen);
  backend.pressExtended(keys::kF1);
  waitForPrinter(state);
  Report report;
  report.target = ReportTarget::Printer;
  backend.pressExtended(keys::kDown);
  changePaper(state, report);
  EXPECT_EQ(backend.commandLines,
            (std::vector<std::string>{padRight("Drucker einschalten, Papier einlegen !!!", 80),
                                      padRight("Neues Papier einlegen !!!", 80)}));
  EXPECT_EQ(report.text, "\f\r\n");
}

TEST_F(PrintFrame, PrintedReportIsOneLpJobWithItsFormFeeds) {
  Report report;
  report.target = ReportTarget::Printer;
  marginLine(report, {"Fläche ²"});
  formFeedLine(report);
  emptyLine(report);
  finishReport(report);
  EXPECT_EQ(recorded(bin(), "jobs"), "job\n");
  EXPECT_EQ(recorded(bin(), "args"), kTextJobArgs);
  EXPECT_EQ(printedJob(), "          Fläche ²\r\n\f\r\n\r\n");
  EXPECT_TRUE(textFiles().empty());
}

TEST_F(PrintFrame, TextFileIsWrittenInUtf8WithCrLf) {
  Report report;
  report.fileName = "bericht.TXT";
  reportLine(report, {"k = ─── ", "µ ²"});
  emptyLine(report);
  finishReport(report);
  EXPECT_EQ(bytesOf(dir_ / "bericht.TXT"),
            "k = \xE2\x94\x80\xE2\x94\x80\xE2\x94\x80 \xC2\xB5 \xC2\xB2\r\n\r\n");
  EXPECT_FALSE(printerUsed());
}

struct LineCase {
  const char* what;
  ReportTarget target;
  std::vector<std::string> pieces;
  std::string expected;
};

TEST(ReportLine, OnlyThePrinterBreaksBeforeAPieceThatWouldRunPastColumn80) {
  const std::string s70(70, 'a'), s10(10, 'b'), s11(11, 'c'), s80(80, 'd'), s81(81, 'e');
  const ReportTarget printer = ReportTarget::Printer, file = ReportTarget::TextFile;
  const LineCase cases[] = {
      {"up to column 80", printer, {s70, s10}, s70 + s10 + "\r\n"},
      {"past column 80", printer, {s70, s11}, s70 + "\r\n" + s11 + "\r\n"},
      {"umlauts count as one", printer, {s70, "äöüäöüäöüä"}, s70 + "äöüäöüäöüä\r\n"},
      {"a piece of 80 on a new line", printer, {"x", s80}, "x\r\n" + s80 + "\r\n"},
      {"a piece longer than 80 stays", printer, {"x", s81}, "x" + s81 + "\r\n"},
      {"after an overlong line", printer, {s81, "", "y"}, s81 + "\r\ny\r\n"},
      {"text file", file, {s70, s11, s81}, s70 + s11 + s81 + "\r\n"},
  };
  for (const LineCase& c : cases) {
    Report report;
    report.target = c.target;
    if (c.pieces.size() == 2)
      reportLine(report, {c.pieces[0], c.pieces[1]});
    else
      reportLine(report, {c.pieces[0], c.pieces[1], c.pieces[2]});
    EXPECT_EQ(report.text, c.expected) << c.what;
    EXPECT_EQ(report.column, 0u) << c.what;
  }
}

TEST(ReportLine, EachLineStartsAtColumnOne) {
  Report report;
  report.target = ReportTarget::Printer;
  reportLine(report, {std::string(60, 'a')});
  reportLine(report, {std::string(30, 'b')});
  EXPECT_EQ(report.text, std::string(60, 'a') + "\r\n" + std::string(30, 'b') + "\r\n");
}

}  // namespace
}  // namespace thermo
