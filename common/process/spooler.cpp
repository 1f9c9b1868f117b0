#include "common/process/spooler.h"

#include <cstdlib>
#include <map>

#include "common/process/process.h"
#include "common/text/text.h"

namespace thermo {

namespace {

// The first line a program wrote, as one line of text for the screen.
std::string firstLine(std::string_view bytes) {
  std::u32string line = toU32(withControlsShown(bytes.substr(0, bytes.find('\n'))));
  const std::size_t end = line.find_last_not_of(U' ');
  line.erase(end == std::u32string::npos ? 0 : end + 1);
  return toUtf8(line);
}

// lpoptions lists a destination as name=value words; a value with blanks
// stands in quotes, a backslash escapes the next character.
std::map<std::string, std::string> optionWords(std::string_view text) {
  std::map<std::string, std::string> options;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    std::string word;
    char quote = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '\\' && i + 1 < text.size()) {
        word += text[++i];
      } else if (quote != 0) {
        if (c == quote)
          quote = 0;
        else
          word += c;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == ' ' || c == '\n' || c == '\t') {
        break;
      } else {
        word += c;
      }
    }
    const std::size_t equals = word.find('=');
    options[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
  }
  return options;
}

// lp looks at LPDEST first, then PRINTER.
std::string noDestinationReason() {
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const char* name = std::getenv(variable);
    if (name != nullptr && *name != '\0') return "Drucker " + firstLine(name) + " nicht eingerichtet";
  }
  return "kein Drucker eingerichtet";
}

}  // namespace

SpoolerQuestion::SpoolerQuestion() {
  if (!programOnPath("lp")) {
    known_ = SpoolerFault{"lp nicht gefunden", ""};
    return;
  }
  // Without CUPS's lpoptions nothing can be asked in advance; lp itself will tell.
  if (!programOnPath("lpoptions")) return;
  // Without a -p, lpoptions shows the destination that lp would take.
  ProcessRun run;
  run.argv = {"lpoptions"};
  run.input = "";
  run.output = ChildStream::Capture;
  run.errors = ChildStream::Capture;
  asking_ = std::make_unique<StartedProcess>(run);
}

SpoolerQuestion::~SpoolerQuestion() = default;

std::optional<SpoolerFault> SpoolerQuestion::answer() {
  if (!asking_) return known_;
  const ProcessResult result = asking_->finish();
  if (!result.succeeded()) return SpoolerFault{"Drucker nicht erreichbar", firstLine(result.errors)};
  return destinationFault(result.output, result.errors);
}

std::optional<SpoolerFault> spoolerNotReady() { return SpoolerQuestion().answer(); }

std::optional<SpoolerFault> destinationFault(std::string_view output, std::string_view errors) {
  const std::string message = firstLine(errors);
  const std::map<std::string, std::string> options = optionWords(output);
  if (options.empty()) return SpoolerFault{noDestinationReason(), message};
  const auto value = [&](const std::string& key) {
    const auto it = options.find(key);
    return it == options.end() ? std::string() : it->second;
  };
  if (value("printer-state") == "5") return SpoolerFault{"Drucker ist deaktiviert", message};
  if (value("printer-is-accepting-jobs") == "false")
    return SpoolerFault{"Drucker nimmt keine Aufträge an", message};
  return std::nullopt;
}

std::optional<SpoolerFault> sendToSpooler(std::string_view job, const std::vector<std::string>& options) {
  ProcessRun run;
  run.argv = {"lp", "-s"};
  run.argv.insert(run.argv.end(), options.begin(), options.end());
  run.input = std::string(job);
  // lp finds the printer itself; its job number is not wanted on the screen.
  run.output = ChildStream::Discard;
  run.errors = ChildStream::Capture;
  const ProcessResult result = runProcess(run);
  if (!result.started) return SpoolerFault{"lp nicht gefunden", ""};
  if (result.succeeded()) return std::nullopt;
  return SpoolerFault{"Auftrag nicht angenommen", firstLine(result.errors)};
}

std::string faultText(const SpoolerFault& fault, std::size_t width) {
  std::string text = fault.reason;
  if (!fault.message.empty()) text += " - " + fault.message;
  return firstChars(text, width);
}

}  // namespace thermo
