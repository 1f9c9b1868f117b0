#include "common/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "common/text/cp437.h"
#include "common/text/errors.h"
#include "common/text/text.h"

namespace thermo {

namespace {

char32_t foldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
  if (c == U'Ä') return U'ä';
  if (c == U'Ö') return U'ö';
  if (c == U'Ü') return U'ü';
  return c;
}

std::u32string folded(std::u32string text) {
  for (char32_t& c : text) c = foldCase(c);
  return text;
}

// A name on disk is UTF-8, or else code page 437 bytes from an old floppy.
std::u32string diskNameChars(std::string_view bytes) {
  return isValidUtf8(bytes) ? toU32(bytes) : toU32(decodeCp437(bytes));
}

struct SplitName {
  std::string directory;  // with its trailing '/', or empty for the current directory
  std::string base;
};

SplitName splitName(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) return {"", std::string(name)};
  return {std::string(name.substr(0, slash + 1)), std::string(name.substr(slash + 1))};
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a save of `path` replaces: where `path` is a symbolic link that
// may be followed, the file it points to, so that the link stays a link. In
// a shared folder a link may have been planted by another user to make the
// save overwrite a file of theirs choosing: only a link of the user's own
// is followed (the kernel's protected-symlinks rule), and for a name the
// program chose itself none at all. Any other link refuses the save.
std::string saveTarget(std::string_view name, const std::string& path, Links links) {
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    if (links == Links::kNone || st.st_uid != geteuid()) failFromErrno(EACCES, std::string(name));
    std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = readlink(current.c_str(), buffer.data(), buffer.size());
    if (n < 0) return current;
    std::string target(buffer.data(), static_cast<std::size_t>(n));
    if (target.empty() || target[0] != '/') {
      const std::size_t slash = current.rfind('/');
      if (slash != std::string::npos) target = current.substr(0, slash + 1) + target;
    }
    current = target;
  }
  return current;
}

// Flushes a directory's entries; 0, or the errno of a real failure. File
// systems that cannot flush a directory (or refuse to open one) count as done.
int syncDirectory(const std::string& directory) {
  const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  int error = 0;
  if (fsync(dirFd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) error = errno;
  close(dirFd);
  return error;
}

// What readAll gives for a file longer than its limit.
constexpr int kLongerThanLimit = -1;

// Reads to the end of an open file of `expected` bytes, straight into `out`
// in reads as large as the file; one byte more is asked for, so that a
// file that grew meanwhile is read on. 0, the errno of a failed read, or
// kLongerThanLimit for a file of more than `limit` bytes, which is never read
// further than one byte past the limit.
int readAll(int fd, std::string& out, std::size_t expected, std::size_t limit = SIZE_MAX) {
  if (expected > limit) return kLongerThanLimit;
  const std::size_t start = out.size();
  std::size_t size = start;
  out.resize(start + expected + 1);
  for (;;) {
    if (size - start > limit) return kLongerThanLimit;
    if (size == out.size())
      out.resize(limit == SIZE_MAX ? out.size() * 2 : std::min(out.size() * 2, start + limit + 1));
    const std::size_t asked = out.size() - size;
    const ssize_t n = read(fd, out.data() + size, asked);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      out.resize(size);
      return errno;
    }
    size += static_cast<std::size_t>(n);
    // Short where fstat said the file ends: that read was the only one.
    if (static_cast<std::size_t>(n) < asked && size - start == expected) break;
  }
  out.resize(size);
  return 0;
}

// The same for a file of a size not known yet.
int readAll(int fd, std::string& out) {
  struct stat st;
  return readAll(fd, out, fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
}

mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The spelling of an ASCII name in capitals, which comes first in byte order
// of all spellings that fold to the same name; nothing for other names (a
// code page 437 spelling may come before a UTF-8 one).
std::optional<std::string> firstSpelling(std::string_view base) {
  std::string upper(base);
  for (char& c : upper) {
    if (static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// ---- Directory listings, kept while the directory stays the same ---------
//
// A name not found in its capitals spelling is looked up in a listing of
// its directory. The listing is read once and kept as long as the
// directory keeps its device, inode and times: any entry made, removed or
// renamed changes its modification and change times. A listing read so
// soon after the directory changed that a later change could leave the
// times as they were (timestamps are as coarse as a clock tick, or 2 s on
// FAT) is used once and read again at the next lookup.

bool isAscii(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The folded name that a name matches under: ASCII names in small letters,
// others folded character by character, as UTF-8.
std::string foldedKey(std::string_view name, bool onDisk) {
  std::string key(name);
  if (isAscii(name)) {
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return key;
  }
  return toUtf8(folded(onDisk ? diskNameChars(name) : toU32(name)));
}

// The hash of a folded key; of an ASCII name's key without making it.
std::uint32_t hashOf(std::string_view key, bool lowerAscii = false) {
  std::uint32_t h = 2166136261u;
  for (char c : key) {
    if (lowerAscii && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return h;
}

struct DirectoryIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  timespec changed{};
};

DirectoryIdentity identityOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_mtim, st.st_ctim}; }

bool operator==(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameDirectory(const DirectoryIdentity& a, const DirectoryIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.modified == b.modified && a.changed == b.changed;
}

// Whether a change after `now` must show in the times: they lie far enough
// back for their granularity. Times without digits below 10 ms come from a
// file system that keeps whole seconds (or FAT's 2 s).
bool settledBefore(const DirectoryIdentity& identity, const timespec& now) {
  bool coarse = false;
  std::int64_t latest = 0;  // in nanoseconds
  for (const timespec& t : {identity.modified, identity.changed}) {
    coarse = coarse || t.tv_nsec % 10'000'000 == 0;
    latest = std::max(latest, static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec);
  }
  const std::int64_t margin = coarse ? 3'000'000'000 : 100'000'000;
  return latest + margin < static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct Listing {
  std::string directory;  // as the names give it: empty for the current directory
  DirectoryIdentity identity;
  bool settled = false;  // may be kept for later lookups
  // Every entry's name, each ended by a zero; for a name that is not ASCII
  // its folded key follows it, ended by a zero too.
  std::string text;
  struct Entry {
    std::uint32_t name;
    std::uint32_t key;  // kAsciiName: the name in small letters
    std::uint32_t keySize;
  };
  static constexpr std::uint32_t kAsciiName = UINT32_MAX;
  std::vector<Entry> entries;
  // The first lookups go through the entries; after these many the keys are
  // put in a table, which a listing read for one or two names never needs.
  static constexpr int kLookupsBeforeTable = 8;
  int lookups = 0;
  // Open addressing by folded key: 1 + the index of the entry of the first
  // spelling in byte order, or 0.
  std::vector<std::uint32_t> slots;

  std::string_view nameOf(const Entry& e) const { return std::string_view(text.c_str() + e.name); }
  std::string_view keyOf(const Entry& e) const {
    return std::string_view(text.c_str() + (e.key == kAsciiName ? e.name : e.key), e.keySize);
  }
  bool matches(const Entry& e, std::string_view key, bool asciiKey) const {
    if (e.keySize != key.size() || (e.key == kAsciiName) != asciiKey) return false;
    return asciiKey ? equalIgnoringAsciiCase(nameOf(e), key) : keyOf(e) == key;
  }
  std::uint32_t hashOfEntry(const Entry& e) const { return hashOf(keyOf(e), e.key == kAsciiName); }

  void add(std::string_view name) {
    Entry e{static_cast<std::uint32_t>(text.size()), kAsciiName, static_cast<std::uint32_t>(name.size())};
    text.append(name).push_back('\0');
    if (!isAscii(name)) {
      const std::string key = foldedKey(name, true);
      e.key = static_cast<std::uint32_t>(text.size());
      e.keySize = static_cast<std::uint32_t>(key.size());
      text.append(key).push_back('\0');
    }
    entries.push_back(e);
  }

  // Of several spellings of the key the first in byte order, however the
  // name is asked for, so that every reader and writer of a name meets the
  // same file.
  void makeTable() {
    std::size_t size = 64;
    while (size < 2 * entries.size()) size *= 2;
    slots.assign(size, 0);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
      for (std::size_t at = hashOfEntry(entries[i]) & (size - 1);; at = (at + 1) & (size - 1)) {
        std::uint32_t& slot = slots[at];
        if (slot == 0) {
          slot = i + 1;
          break;
        }
        const Entry& other = entries[slot - 1];
        if (matches(other, keyOf(entries[i]), entries[i].key == kAsciiName)) {
          if (nameOf(entries[i]) < nameOf(other)) slot = i + 1;
          break;
        }
      }
    }
  }

  std::optional<std::string_view> find(std::string_view key, bool asciiKey) {
    if (slots.empty() && ++lookups > kLookupsBeforeTable) makeTable();
    if (slots.empty()) {
      std::optional<std::string_view> first;
      for (const Entry& e : entries)
        if (matches(e, key, asciiKey) && (!first || nameOf(e) < *first)) first = nameOf(e);
      return first;
    }
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = hashOf(key) & mask; slots[at] != 0; at = (at + 1) & mask)
      if (matches(entries[slots[at] - 1], key, asciiKey)) return nameOf(entries[slots[at] - 1]);
    return std::nullopt;
  }
};

// Reads the directory's entries into `listing`; false when it cannot be listed.
bool readListing(Listing& listing) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const char* path = listing.directory.empty() ? "." : listing.directory.c_str();
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  DIR* dir = fstat(fd, &st) == 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    close(fd);
    return false;
  }
  listing.identity = identityOf(st);
  listing.settled = settledBefore(listing.identity, now);
  listing.text.clear();
  listing.entries.clear();
  listing.slots.clear();
  listing.lookups = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    // Offsets are 32 bits: a folded key takes up to three bytes for each byte of a name.
    if (listing.text.size() + 4 * name.size() + 2 > Listing::kAsciiName) break;
    listing.add(name);
  }
  closedir(dir);
  return true;
}

// The few directories looked in lately, the last used first. The programs
// look files up from one thread.
std::vector<Listing>& listings() {
  static std::vector<Listing> kept;
  return kept;
}
constexpr std::size_t kListingsKept = 4;

// The listing of `directory` as it is now, or null where it cannot be listed.
Listing* currentListing(const std::string& directory) {
  std::vector<Listing>& kept = listings();
  auto it =
      std::find_if(kept.begin(), kept.end(), [&](const Listing& l) { return l.directory == directory; });
  if (it != kept.end()) {
    std::rotate(kept.begin(), it, it + 1);
    struct stat st;
    if (kept.front().settled && stat(directory.empty() ? "." : directory.c_str(), &st) == 0 &&
        sameDirectory(kept.front().identity, identityOf(st)))
      return &kept.front();
  } else {
    if (kept.size() == kListingsKept) kept.pop_back();
    kept.insert(kept.begin(), Listing{});
    kept.front().directory = directory;
  }
  if (readListing(kept.front())) return &kept.front();
  kept.erase(kept.begin());
  return nullptr;
}

// findFile after the capitals spelling: the directory's listing, and the
// exact name where the listing cannot show it.
std::optional<std::string> findListed(const SplitName& split) {
  Listing* listing = currentListing(split.directory);
  if (listing) {
    const bool ascii = isAscii(split.base);
    if (const auto found = listing->find(foldedKey(split.base, false), ascii))
      return split.directory + std::string(*found);
  }
  // A directory that may be searched but not listed still has the exact
  // name, and so does a name that is no UTF-8.
  if (!listing || !isValidUtf8(split.base)) {
    const std::string exact = split.directory + split.base;
    struct stat st;
    if (lstat(exact.c_str(), &st) == 0) return exact;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> findFile(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const SplitName split = splitName(name);
  // Where that spelling exists it is the answer, and no listing is needed.
  if (const auto first = firstSpelling(split.base)) {
    const std::string path = split.directory + *first;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) return path;
  }
  return findListed(split);
}

std::string resolveFileName(std::string_view name) {
  if (auto found = findFile(name)) return *found;
  return std::string(name);
}

// Installed (cmake --install): the programs in PREFIX/lib/thermo, the shipped files in PREFIX/share/thermo.
std::string installedDataDirectory(const std::string& programDir) {
  return (std::filesystem::path(programDir) / "../../share/thermo").lexically_normal();
}

std::optional<std::string> findProgramFile(std::string_view name, const std::string& programDir) {
  if (auto found = findFile(name)) return found;
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  if (auto found = findFile(programDir + "/" + std::string(name))) return found;
  return findFile(installedDataDirectory(programDir) + "/" + std::string(name));
}

std::optional<std::string> findProgramFile(std::string_view name) {
  return findProgramFile(name, programDirectory());
}

OpenFile::~OpenFile() {
  if (fd >= 0) close(fd);
}

namespace {

// Without O_NONBLOCK a FIFO would wait here for a writer that never comes.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

// findFile, except that the capitals spelling is opened at once where it
// exists: `fd` is then the open file.
std::optional<std::string> findOrOpen(std::string_view path, std::string_view name, int& fd) {
  const SplitName split = splitName(path);
  if (const auto first = firstSpelling(split.base)) {
    const std::string capitals = split.directory + *first;
    fd = open(capitals.c_str(), kReadFlags);
    if (fd >= 0) return capitals;
    // There but not to be opened: that is the file's error, not another spelling's.
    const int error = errno;
    struct stat st;
    if (error != ENOENT && error != ENOTDIR && lstat(capitals.c_str(), &st) == 0) {
      // A socket cannot be opened at all: it is no plain file, like a FIFO.
      if (stat(capitals.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) failAbout(kPathFileAccessError, name);
      failFromErrno(error, std::string(name));
    }
  }
  return findListed(split);
}

}  // namespace

void openForReading(std::string_view name, Lookup lookup, OpenFile& file) {
  if (name.empty()) failAbout(kBadFileName);
  std::optional<std::string> found = findOrOpen(name, name, file.fd);
  if (!found && lookup == Lookup::kCurrentThenProgramDirectory && name.find('/') == std::string_view::npos) {
    const std::string& programDir = programDirectory();
    found = findOrOpen(programDir + "/" + std::string(name), name, file.fd);
    if (!found)
      found = findOrOpen(installedDataDirectory(programDir) + "/" + std::string(name), name, file.fd);
  }
  if (!found) {
    // A missing directory is a bad path, not a missing file.
    const std::string directory = splitName(name).directory;
    struct stat st;
    if (!directory.empty() && (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
      failAbout(kPathNotFound, name);
    failAbout(kFileNotFound, name);
  }
  // Only plain files hold data: a directory, a FIFO or a device (which may
  // never end) is refused, and so is a socket, which cannot even be opened.
  const auto notPlain = [&] { failAbout(kPathFileAccessError, name); };
  if (file.fd < 0) file.fd = open(found->c_str(), kReadFlags);
  if (file.fd < 0) {
    const int error = errno;
    struct stat st;
    if (stat(found->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) notPlain();
    failFromErrno(error, std::string(name));
  }
  if (fstat(file.fd, &file.status) != 0 || !S_ISREG(file.status.st_mode)) notPlain();
}

std::size_t readAt(const OpenFile& file, char* buffer, std::size_t size, std::uint64_t offset,
                   std::string_view name) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = pread(file.fd, buffer + done, size - done, static_cast<off_t>(offset + done));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      failFromErrno(errno, std::string(name));
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

std::optional<std::string> readFileBytesUpTo(std::string_view name, std::size_t maxBytes, Lookup lookup) {
  OpenFile file;
  openForReading(name, lookup, file);
  std::string bytes;
  const int error = readAll(file.fd, bytes, static_cast<std::size_t>(file.status.st_size), maxBytes);
  if (error == kLongerThanLimit) return std::nullopt;
  if (error != 0) failFromErrno(error, std::string(name));
  return bytes;
}

std::string readFileBytes(std::string_view name, Lookup lookup) {
  return *readFileBytesUpTo(name, SIZE_MAX, lookup);
}

std::vector<std::string> namesInDirectory(const std::string& directory) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) failFromErrno(errno, directory);
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Writes all of `bytes` from the file's start and cuts the file there, then
// flushes it (unless told to skip that); 0, or the errno of the step that failed.
int writeContent(int fd, std::string_view bytes, Flush flush = Flush::kToDisk) {
  if (lseek(fd, 0, SEEK_SET) < 0) return errno;
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += static_cast<std::size_t>(n);
  }
  if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) return errno;
  if (flush == Flush::kToDisk && fsync(fd) != 0) return errno;
  return 0;
}

// The whole content of a file; 0, or the errno of the step that failed.
// The target of a save is no link (saveTarget): one that has become a link
// since is not followed.
int readContent(const std::string& path, std::string& out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno;
  const int error = readAll(fd, out);
  if (close(fd) != 0 && error == 0) return errno;
  return error;
}

bool putBack(const std::string& target, std::string_view oldBytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool written = writeContent(fd, oldBytes) == 0;
  return close(fd) == 0 && written;
}

// The hidden names beside the target start with `hidden` (".~NAME", in the
// target's directory): ".~NAME.XXXXXX" the new file of a save, which a save
// of the same name that finds one left behind (its program was killed)
// removes; ".~NAME.XXXXXX~" the old content that a save by copy keeps
// meanwhile, which may be the only whole copy of it and is never removed
// unasked. `suffix` is "" or "~"; `path` becomes the name.
int createHidden(std::string_view name, const std::string& hidden, const char* suffix, std::string& path) {
  path = hidden + ".XXXXXX" + suffix;
  const int fd = mkostemps(path.data(), static_cast<int>(std::strlen(suffix)), O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) failAbout(kPathNotFound, name);
    failFromErrno(errno, std::string(name));
  }
  return fd;
}

bool isTemplateFill(std::string_view text) {
  if (text.size() != 6) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Removes the new files of earlier saves of `base` that their program left
// behind: only the user's own, and only those that no running save holds
// (a save locks its new file while it runs).
void removeLeftNewFiles(const std::string& directory, const std::string& base) {
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return;
  const std::string prefix = ".~" + base + ".";
  while (const dirent* entry = readdir(dir)) {
    const std::string_view entryName = entry->d_name;
    if (entryName.size() != prefix.size() + 6 || entryName.substr(0, prefix.size()) != prefix ||
        !isTemplateFill(entryName.substr(prefix.size())))
      continue;
    const int fd = openat(dirfd(dir), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dirfd(dir), entry->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

// Saving by copy, for a file whose owner or group a new file cannot get and
// for one with other hard links (which a rename would part from it): the
// old content goes to a backup file beside it first, then the new content
// is written over the file itself. Any error puts the old content back; the
// backup is removed once the file holds one content or the other in full.
// Where the old content cannot be put back, the backup keeps it and the
// error names it.
void saveByCopy(const std::string& target, const std::string& name, std::string_view bytes,
                const std::string& hidden, const std::string& directory) {
  std::string backup;
  const int backupFd = createHidden(name, hidden, "~", backup);
  std::string oldBytes;
  int error = readContent(target, oldBytes);
  if (error == 0) error = writeContent(backupFd, oldBytes);
  if (close(backupFd) != 0 && error == 0) error = errno;
  if (error == 0) error = syncDirectory(directory);
  if (error != 0) {
    unlink(backup.c_str());
    failFromErrno(error, name);
  }
  const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = errno;
    unlink(backup.c_str());
    failFromErrno(error, name);
  }
  error = writeContent(fd, bytes);
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    if (!putBack(target, oldBytes)) failFromErrno(error, name + " (Sicherung: " + backup + ")");
    unlink(backup.c_str());
    failFromErrno(error, name);
  }
  unlink(backup.c_str());
  syncDirectory(directory);
}

// The target as it stands, or nothing where there is none yet; a target that
// the rename must not replace is refused.
std::optional<struct stat> existingTarget(std::string_view name, const std::string& target) {
  // The rename would replace a file the user protected; writing it in place
  // would be refused, so the save is refused too.
  if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0)
    failFromErrno(errno, std::string(name));
  struct stat old;
  if (stat(target.c_str(), &old) != 0) return std::nullopt;
  // The rename would put a plain file in place of a directory, a FIFO or a
  // device (a link to /dev/null, say): such a target is refused.
  if (!S_ISREG(old.st_mode)) failAbout(kPathFileAccessError, name);
  return old;
}

// The new file of a save, while the save runs: its name, the descriptor it
// is written through, and a second one that holds the file's lock until the
// save is over, after the first is closed.
struct NewFile {
  std::string path;
  int fd = -1;
  int lockFd = -1;
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;
  ~NewFile() {
    if (lockFd >= 0) close(lockFd);
  }
};

void createNewFile(std::string_view name, const std::string& hidden, NewFile& file) {
  file.fd = createHidden(name, hidden, "", file.path);
  flock(file.fd, LOCK_EX | LOCK_NB);
  file.lockFd = fcntl(file.fd, F_DUPFD_CLOEXEC, 0);
}

// For a file that needs not reach the disk: swaps the new file with the
// old one and removes the old one. A rename over a file makes ext4 write
// the new one out at once (auto_da_alloc), half a millisecond for the few
// lines of the transfer file at every print; a swap does not, and it too
// leaves the name holding one whole file or the other. False where there
// is no old file or the file system cannot swap: the rename does it then.
bool swappedIntoPlace(std::string_view name, const std::string& temp, const std::string& target) {
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == ENOENT || errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return false;
    const int error = errno;
    unlink(temp.c_str());
    failFromErrno(error, std::string(name));
  }
  // The old file, now under the new one's name; left behind, the next save removes it.
  unlink(temp.c_str());
  return true;
}

// Renames the written new file over the target.
void renameIntoPlace(std::string_view name, const std::string& temp, const std::string& target,
                     const std::string& directory, Flush flush) {
  if (flush == Flush::kSkip && swappedIntoPlace(name, temp, target)) return;
  // The directory is flushed before the rename, so that the new file is on
  // disk under its own name first, and again after it, for the rename itself.
  const int beforeRename = flush == Flush::kToDisk ? syncDirectory(directory) : 0;
  if (beforeRename != 0) {
    unlink(temp.c_str());
    failFromErrno(beforeRename, std::string(name));
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    const int error = errno;
    unlink(temp.c_str());
    failFromErrno(error, std::string(name));
  }
  if (flush == Flush::kToDisk) syncDirectory(directory);
}

// The ending signals wait while a save runs, so that it ends as a whole (the
// new file in place, or the old one kept with nothing beside it) and the
// program after it. A save takes no longer than its writes and flushes.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &old_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t old_{};
};

}  // namespace

void safeSave(std::string_view name, std::string_view bytes, Flush flush, Links links) {
  if (name.empty()) failAbout(kBadFileName);
  const EndingSignalsHeld held;
  const std::string target = saveTarget(name, resolveFileName(name), links);
  const std::optional<struct stat> old = existingTarget(name, target);
  const std::string directory = directoryOf(target);
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  const std::string hidden = (slash == std::string::npos ? std::string() : directory + "/") + ".~" + base;
  removeLeftNewFiles(directory, base);
  if (old && old->st_nlink > 1) return saveByCopy(target, std::string(name), bytes, hidden, directory);
  NewFile file;
  createNewFile(name, hidden, file);
  const int fd = file.fd;
  auto abandon = [&](int error) {
    close(fd);
    unlink(file.path.c_str());
    failFromErrno(error, std::string(name));
  };
  // The new file keeps the old one's owner and group, so that a save in a
  // shared folder does not lock its owner out; where it cannot get them,
  // the file is saved by copy.
  struct stat created;
  if (fstat(fd, &created) != 0) abandon(errno);
  if (old && (created.st_uid != old->st_uid || created.st_gid != old->st_gid) &&
      fchown(fd, old->st_uid, old->st_gid) != 0) {
    if (errno != EPERM) abandon(errno);
    close(fd);
    unlink(file.path.c_str());
    return saveByCopy(target, std::string(name), bytes, hidden, directory);
  }
  // After the owner: a change of owner may clear set-id bits.
  if (fchmod(fd, old ? (old->st_mode & 07777) : newFileMode()) != 0) abandon(errno);
  const int writeError = writeContent(fd, bytes, flush);
  if (writeError != 0) abandon(writeError);
  if (close(fd) != 0) {
    const int error = errno;
    unlink(file.path.c_str());
    failFromErrno(error, std::string(name));
  }
  renameIntoPlace(name, file.path, target, directory, flush);
}

}  // namespace thermo
