#include "print/report.h"

#include <optional>
#include <string>
#include <vector>

#include "common/files/file_names.h"
#include "common/files/files.h"
#include "common/process/spooler.h"
#include "common/screen/frame.h"
#include "common/screen/prompt.h"
#include "common/text/errors.h"
#include "common/text/text.h"

namespace thermo {

void waitForKey(PrintState& state) { readKey(state.screen); }

void waitForPrinter(PrintState& state) {
  locate(state.screen, kCommandLineRow, 1);
  write(state.screen, "Drucker einschalten, Papier einlegen !!!");
  waitForKey(state);
}

void changePaper(PrintState& state, Report& report) {
  formFeedLine(report);
  locate(state.screen, kCommandLineRow, 1);
  // The blanks cover the rest of the longer printer message.
  write(state.screen, "Neues Papier einlegen !!!" + std::string(21, ' '));
  waitForKey(state);
}

void askReportFileName(PrintState& state, Report& report) {
  locate(state.screen, kCommandLineRow, 1);
  const std::string answer = promptText(state.screen, "Name der Datei eingeben [########.TXT] ");
  report.fileName = typedFileName(answer, kReportExtension);
}

namespace {

// 12 characters and 8 lines to the inch: a line of 80 columns and the
// longest report page (78 lines, the temperature report's first page with
// ten layers) fit one sheet of A4 or Letter on a text queue.
const std::vector<std::string> kTextJobOptions = {"-o", "cpi=12", "-o", "lpi=8"};

[[noreturn]] void printerNotReady(const SpoolerFault& fault) {
  // "Fehler 25: " and "Drucker nicht bereit: " leave the rest of the command line.
  failAbout(kPrinterNotReady, faultText(fault, 80 - 11 - 22));
}

}  // namespace

void requirePrinterReady(SpoolerQuestion& question) {
  if (const std::optional<SpoolerFault> fault = question.answer()) printerNotReady(*fault);
}

void finishReport(const Report& report) {
  if (!printed(report)) {
    safeSave(report.fileName, report.text);
    return;
  }
  if (const std::optional<SpoolerFault> fault = sendToSpooler(report.text, kTextJobOptions))
    printerNotReady(*fault);
}

Report startReport(PrintState& state, ReportTarget target) {
  Report report;
  report.target = target;
  if (printed(report))
    waitForPrinter(state);
  else
    askReportFileName(state, report);
  return report;
}

}  // namespace thermo
