// The print spooler `lp`: whether it can take a job now, and the job itself.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thermo {

class StartedProcess;

struct SpoolerFault {
  std::string reason;   // in German, for the user
  std::string message;  // the first line the spooler wrote itself, or empty
};

// Why no job could be printed now: lp missing, no destination (LPDEST,
// PRINTER or the default destination, as lp chooses it), a disabled queue
// or one that takes no jobs. Nothing when the spooler is ready.
std::optional<SpoolerFault> spoolerNotReady();

// The part of it that reads what `lpoptions` (asked without a destination)
// wrote on its two streams: the options of the destination lp would take,
// as name=value words (quoted or with backslashes where they hold blanks).
std::optional<SpoolerFault> destinationFault(std::string_view output, std::string_view errors);

// spoolerNotReady asked in the background: the constructor starts
// `lpoptions`, which takes a while where it asks the CUPS server, and this
// program draws meanwhile; answer() waits for it.
class SpoolerQuestion {
 public:
  SpoolerQuestion();
  ~SpoolerQuestion();
  SpoolerQuestion(const SpoolerQuestion&) = delete;
  SpoolerQuestion& operator=(const SpoolerQuestion&) = delete;
  std::optional<SpoolerFault> answer();

 private:
  std::optional<SpoolerFault> known_;       // found without asking: lp missing
  std::unique_ptr<StartedProcess> asking_;  // lpoptions, where it is there
};

// One job for `lp -s` with `options`, `job` on its standard input. Nothing
// when lp took it.
std::optional<SpoolerFault> sendToSpooler(std::string_view job, const std::vector<std::string>& options);

// The reason, then " - " and the spooler's message, cut to `width` characters.
std::string faultText(const SpoolerFault& fault, std::size_t width);

}  // namespace thermo
