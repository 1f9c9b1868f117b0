#include "print/outputs.h"

#include "common/files/transfer_format.h"

namespace thermo {

OutputChoice chooseOutput(float reportCode, const std::string& textToDiskFlag) {
  const bool toFile = textToDiskFlag == kTextToDiskOn;
  const bool toPrinter = textToDiskFlag == kTextToDiskOff;
  if (reportCode == 4) return {Output::TemperatureDiagram, ReportTarget::Printer};
  if (toFile || toPrinter) {
    const ReportTarget target = toFile ? ReportTarget::TextFile : ReportTarget::Printer;
    if (reportCode == 1) return {Output::DinReport, target};
    if (reportCode == 2) return {Output::OrdinanceReport, target};
    if (reportCode == 3) return {Output::TemperatureReport, target};
    if (reportCode == 5) return {Output::DeclarationLetter, target};
  }
  return {Output::DinReport, ReportTarget::TextFile};
}

void selectOutput(PrintState& state) {
  const OutputChoice choice = chooseOutput(state.reportCode, state.textToDiskFlag);
  // Before the first paper message or question, so that nothing typed is
  // lost. The spooler is asked while the frame is drawn: the frame stands
  // as soon as it would without the question.
  if (choice.target == ReportTarget::Printer && choice.output != Output::TemperatureDiagram) {
    SpoolerQuestion question;
    if (state.screen.backend) state.screen.backend->show(state.screen);
    requirePrinterReady(question);
  }
  switch (choice.output) {
    case Output::DinReport:
      printDinReport(state, choice.target);
      break;
    case Output::OrdinanceReport:
      printOrdinanceReport(state, choice.target);
      break;
    case Output::TemperatureReport:
      printTemperatureReport(state, choice.target);
      break;
    case Output::DeclarationLetter:
      printDeclarationLetter(state, choice.target);
      break;
    case Output::TemperatureDiagram:
      showTemperatureDiagram(state);
      break;
  }
}

}  // namespace thermo
