// File names and the safe save.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thermo {

// Looks the last part of `name` up in its directory without regard to letter
// case (ASCII and ä ö ü); names on disk in code page 437 bytes match too.
// Of several spellings the first in byte order, however the name is asked
// for. Returns the path as it is on disk, or nothing.
std::optional<std::string> findFile(std::string_view name);
// The existing spelling of `name`, or `name` itself for a new file.
std::string resolveFileName(std::string_view name);

// Where a file that is read by name is looked for. The files that ship with
// the programs need not be in every folder the user works in; the user's own
// files (components, ordinance and transfer files) are the current directory's.
enum class Lookup {
  kCurrentDirectory,
  kCurrentThenProgramDirectory,
};

// A plain file open for reading, closed with its owner.
struct OpenFile {
  int fd = -1;
  struct stat status {};
  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile();
};

// Opens a file found as `lookup` says for reading; a missing file (error 53
// naming it), and a name that is no plain file (a directory, a FIFO, a
// device), is an error.
void openForReading(std::string_view name, Lookup lookup, OpenFile& file);
// Reads up to `size` bytes at `offset` (short only at the end of the file);
// errors are reported under `name`.
std::size_t readAt(const OpenFile& file, char* buffer, std::size_t size, std::uint64_t offset,
                   std::string_view name);

// findFile, and for a bare name not found there the same name in
// `programDir` (by default the directory of the running program), then in
// the shipped files' folder of an installation, `programDir`/../../share/thermo.
std::optional<std::string> findProgramFile(std::string_view name);
std::optional<std::string> findProgramFile(std::string_view name, const std::string& programDir);

// Reads a whole file found as `lookup` says; a missing file (error 53 naming
// it), and a name that is no plain file (a directory, a FIFO, a device), is an error.
std::string readFileBytes(std::string_view name, Lookup lookup = Lookup::kCurrentDirectory);
// The same for a file of a format that holds at most `maxBytes`: a longer
// file gives nothing, and is not read whole to find that out.
std::optional<std::string> readFileBytesUpTo(std::string_view name, std::size_t maxBytes,
                                             Lookup lookup = Lookup::kCurrentDirectory);

// The names in a directory ("." and ".." left out), in byte order.
std::vector<std::string> namesInDirectory(const std::string& directory);

// Which symbolic links a save follows: for a file the user names (a
// component, a report, an ordinance or materials file) a link of the
// user's own, for one the program names itself (the transfer file, the
// diagram's picture) none. A link that is not followed refuses the save
// (error 70, naming the file).
enum class Links { kOwn, kNone };

// Writes `bytes` to a new file beside the target, with the old file's
// owner, group and permissions, flushes it and the directory, then renames
// it over `name` (through the symbolic links `links` allows). A file whose owner or group the
// new file cannot get, or that has other hard links, is saved by copy
// instead: its old content kept beside it meanwhile, the new content
// written over it; where the old content cannot be put back after an
// error, its backup stays and the error names it. A target that is no
// plain file is refused. Any other error leaves the old file as it was,
// with no file left beside it, and throws. The ending signals wait until
// the save is done; new files that earlier saves of the name left behind
// (their program killed) are removed.
// A file that is read at once and written anew each time (the transfer
// file) may skip the flushes of the new file and the directory: the rename
// alone keeps readers from seeing half of it, and a crash loses nothing
// that is not made again; the new file is swapped with the old one (which
// then goes), which writes nothing out. A save by copy flushes always.
enum class Flush { kToDisk, kSkip };
void safeSave(std::string_view name, std::string_view bytes, Flush flush = Flush::kToDisk,
              Links links = Links::kOwn);

// The directory of the running program.
std::string programDirectory();

}  // namespace thermo
