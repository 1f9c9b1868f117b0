// The print module's side of a report: its messages, its file name and
// where its lines go.
#pragma once
#include <string>

#include "common/process/spooler.h"
#include "common/report/report_lines.h"
#include "print/print_state.h"

namespace thermo {

// Shared steps of the outputs.
void waitForKey(PrintState& state);
// "Drucker einschalten, Papier einlegen !!!", then a key.
void waitForPrinter(PrintState& state);
// The form-feed line, "Neues Papier einlegen !!!" and 21 blanks, then a key.
void changePaper(PrintState& state, Report& report);
// Asks "Name der Datei eingeben [########.TXT] " and names the file.
void askReportFileName(PrintState& state, Report& report);

// The start of the three reports: the printer message and its key, or the
// question for the text file's name.
Report startReport(PrintState& state, ReportTarget target);

// A printer that cannot take a job now (no lp, no destination, a disabled
// queue) is error 25, before any paper message or question. The question
// is asked before the frame is drawn and answered here.
void requirePrinterReady(SpoolerQuestion& question);

// The printed report is one job piped to `lp` (no shell); a text file, in
// UTF-8 like the job, is written with the safe save. A job that lp does not
// take is error 25.
void finishReport(const Report& report);

}  // namespace thermo
