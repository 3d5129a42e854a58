#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "common/platform/codepage_1252.h"
#include "common/platform/ini_file.h"
#include "common/platform/platform.h"
#include "common/platform/single_byte_pages.h"
#include "common/texts.h"

namespace ludaro::platform {
namespace {

constexpr unsigned kWesternEuropean = 1252;

OpenFailure::Kind KindOfErrno(int code) {
  switch (code) {
    case ENOENT:
    case ENOTDIR:
      return OpenFailure::Kind::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return OpenFailure::Kind::AccessDenied;
    case EWOULDBLOCK:
      return OpenFailure::Kind::InUse;
    default:
      return OpenFailure::Kind::Other;
  }
}

// What went wrong, in the user's words rather than the C library's English.
std::string Reason(int code) {
  if (const char* known = ReasonOfKind(KindOfErrno(code))) return known;
  if (code == ENOSPC) return texts::kDiskFull;
  return texts::Format(texts::kSystemError, {std::to_string(code)});
}

[[noreturn]] void ThrowOpenError(const std::filesystem::path& path, int code) {
  throw OpenError(texts::Format(texts::kOpenFailed, {path.string(), Reason(code)}), path.string(),
                  OpenFailure{KindOfErrno(code), code});
}

// `pattern` names the file, then the reason.
[[noreturn]] void ThrowIoError(const char* pattern, const std::filesystem::path& path, int code) {
  throw Error(texts::Format(pattern, {path.string(), Reason(code)}), path.string());
}

off_t CheckedOffset(std::uint64_t offset, std::size_t size, const std::filesystem::path& path) {
  constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
  if (offset > kLargest || size > kLargest - offset)
    throw Error("Offset " + std::to_string(offset) + " is beyond what " + path.string() + " can hold", path.string());
  return static_cast<off_t>(offset);
}

// Windows refuses to open a file in a way its open handles' share modes
// forbid. flock(2) locks belong to the open file description, so two handles
// of the same process exclude each other just as two processes do: an
// exclusive handle takes LOCK_EX, a shared one LOCK_SH. Unlike Windows, a
// handle that lets others only read does not keep writers out; Ludaro never
// opens a file for writing while it reads it as a text file.
int LockFor(Share share) { return share == Share::None ? LOCK_EX : LOCK_SH; }

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool IsAsciiCaseInsensitiveEqual(std::string_view a, std::string_view b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// ---------------------------------------------------------------- code pages

unsigned AnsiCodePage() { return kWesternEuropean; }

namespace {

// The double-byte pages of the Far East go through the C library's iconv;
// nullptr for every other page.
const char* IconvNameOf(unsigned codePage) {
  switch (codePage) {
    case 932:
      return "CP932";
    case 936:
      return "CP936";
    case 949:
      return "CP949";
    case 950:
      return "CP950";
    default:
      return nullptr;
  }
}

class Converter {
 public:
  Converter(const char* to, const char* from, unsigned codePage) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1)) ThrowCodePageUnsupported(codePage);
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts what it can of `in` to `out`; false at a sequence it cannot.
  bool Convert(const char*& in, std::size_t& inLeft, std::string& out) {
    char buffer[256];
    while (inLeft > 0) {
      char* into = buffer;
      std::size_t room = sizeof buffer;
      const std::size_t result = iconv(handle_, const_cast<char**>(&in), &inLeft, &into, &room);
      out.append(buffer, static_cast<std::size_t>(into - buffer));
      if (result == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t handle_;
};

std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

// A byte sequence the page does not define reads as one U+FFFD per byte.
std::u16string FromDoubleBytePage(std::string_view bytes, unsigned codePage) {
  Converter converter("UTF-16LE", IconvNameOf(codePage), codePage);
  const char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  std::string utf16;
  while (!converter.Convert(in, inLeft, utf16)) {
    utf16 += "\xFD\xFF";
    ++in;
    --inLeft;
  }
  std::u16string text(utf16.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * i]) |
                                    (static_cast<unsigned char>(utf16[2 * i + 1]) << 8));
  return text;
}

// A character the page lacks becomes one '?'.
std::string ToDoubleBytePage(std::u16string_view text, unsigned codePage) {
  Converter converter(IconvNameOf(codePage), "UTF-16LE", codePage);
  const std::string utf16 = Utf16Bytes(text);
  const char* in = utf16.data();
  std::size_t inLeft = utf16.size();
  std::string bytes;
  while (!converter.Convert(in, inLeft, bytes)) {
    const auto high = static_cast<unsigned char>(in[1]);
    const std::size_t skip = high >= 0xD8 && high <= 0xDB && inLeft >= 4 ? 4 : 2;
    bytes += '?';
    in += std::min(skip, inLeft);
    inLeft -= std::min(skip, inLeft);
  }
  return bytes;
}

}  // namespace

bool CodePageSupported(unsigned codePage) {
  if (codePage == kWesternEuropean || SingleBytePageKnown(codePage)) return true;
  const char* name = IconvNameOf(codePage);
  if (!name) return false;
  const iconv_t probe = iconv_open("UTF-16LE", name);
  if (probe == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(probe);
  return true;
}

std::string ToCodePage(std::u16string_view text, unsigned codePage) {
  if (IconvNameOf(codePage)) return ToDoubleBytePage(text, codePage);
  // Never more bytes than characters.
  std::string bytes(text.size(), '\0');
  bytes.resize(ToCodePageInto(text, codePage, bytes.data(), bytes.size()));
  return bytes;
}

std::size_t ToCodePageInto(std::u16string_view text, unsigned codePage, char* into, std::size_t room) {
  if (codePage == kWesternEuropean) return ToCp1252Into(text, into, room);
  if (IconvNameOf(codePage)) {
    const std::string bytes = ToDoubleBytePage(text, codePage);
    std::copy_n(bytes.data(), std::min(bytes.size(), room), into);
    return bytes.size();
  }
  if (!SingleBytePageKnown(codePage)) ThrowCodePageUnsupported(codePage);
  return ToSingleBytePageInto(text, codePage, into, room);
}

std::u16string FromCodePage(std::string_view bytes, unsigned codePage) {
  if (codePage == kWesternEuropean) return FromCp1252(bytes);
  if (IconvNameOf(codePage)) return FromDoubleBytePage(bytes, codePage);
  if (!SingleBytePageKnown(codePage)) ThrowCodePageUnsupported(codePage);
  return FromSingleBytePage(bytes, codePage);
}

// --------------------------------------------------------------------- files

File File::Open(const std::filesystem::path& path, Access access, Share share, Disposition disposition) {
  // Creating truncates, which needs write access on Windows as well.
  int flags = O_CLOEXEC | (access == Access::ReadOnly && disposition == Disposition::OpenExisting ? O_RDONLY : O_RDWR);
  if (disposition == Disposition::CreateAlways) {
    flags |= O_CREAT;  // truncated only once the lock is ours
    BeforeFileChange({FileChange::Kind::Create, path});
  }
  int fd;
  do {
    fd = ::open(path.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) ThrowOpenError(path, errno);
  Descriptor descriptor(fd);

  struct stat info {};
  if (::fstat(fd, &info) != 0) ThrowOpenError(path, errno);
  if (S_ISDIR(info.st_mode)) ThrowOpenError(path, EISDIR);

  int locked;
  do {
    locked = ::flock(fd, LockFor(share) | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) ThrowOpenError(path, errno);

  if (disposition == Disposition::CreateAlways && ::ftruncate(fd, 0) != 0) ThrowOpenError(path, errno);
  return File(path, descriptor.release());
}

void File::Close() noexcept {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing also drops the lock
  handle_ = -1;
}

std::size_t File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size) {
  CheckedOffset(offset, size, path_);
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got =
        ::pread(static_cast<int>(handle_), bytes + done, size - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowIoError(texts::kReadFailed, path_, errno);
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void File::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  CheckedOffset(offset, size, path_);
  BeforeFileChange({FileChange::Kind::Write, path_, offset, data, size, this});
  const auto* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t put =
        ::pwrite(static_cast<int>(handle_), bytes + done, size - done, static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      ThrowIoError(texts::kWriteFailed, path_, errno);
    }
    done += static_cast<std::size_t>(put);
  }
}

std::uint64_t File::Size() {
  struct stat info {};
  if (::fstat(static_cast<int>(handle_), &info) != 0) ThrowIoError(texts::kSizeFailed, path_, errno);
  return static_cast<std::uint64_t>(info.st_size);
}

void File::Truncate(std::uint64_t size) {
  const off_t length = CheckedOffset(size, 0, path_);
  BeforeFileChange({FileChange::Kind::Resize, path_, size, nullptr, 0, this});
  if (::ftruncate(static_cast<int>(handle_), length) != 0) ThrowIoError(texts::kSizeFailed, path_, errno);
}

void File::Flush() {
  if (::fsync(static_cast<int>(handle_)) != 0) ThrowIoError(texts::kFlushFailed, path_, errno);
}

// --------------------------------------------------------------- file system

bool FileExists(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// Only the letters A to Z are folded: the names Ludaro looks for are fixed
// ASCII names, and folding other letters would need to know the encoding of
// each name on disk. When several names differ only in case and none matches
// exactly, the first in byte order wins, so the choice does not depend on the
// order of the directory.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& path) {
  if (FileExists(path)) return path;
  const std::string wanted = path.filename().string();
  if (wanted.empty()) return std::nullopt;
  const std::filesystem::path folder = path.parent_path();
  std::error_code error;
  std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
  if (error) return std::nullopt;
  std::vector<std::string> matches;
  for (const auto& entry : entries) {
    std::string name = entry.path().filename().string();
    if (IsAsciiCaseInsensitiveEqual(name, wanted) && FileExists(folder / name)) matches.push_back(std::move(name));
  }
  if (matches.empty()) return std::nullopt;
  return folder / *std::min_element(matches.begin(), matches.end());
}

// Windows cannot delete a file another handle holds open; neither do we, so a
// table in use elsewhere is never removed under its user's feet.
void DeleteFileIfExists(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) return;
  Descriptor descriptor(fd);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    throw Error(texts::Format(texts::kDeleteInUse, {path.string()}), path.string());
  BeforeFileChange({FileChange::Kind::Delete, path});
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowIoError(texts::kDeleteFailed, path, errno);
}

// As with deleting, a file another handle holds is not replaced under its
// user's feet. The lock is kept until the rename is done, so nobody takes the
// old file in between.
void ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int fd = ::open(to.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  Descriptor descriptor(fd);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    throw Error(texts::Format(texts::kReplaceInUse, {to.string()}), to.string());
  BeforeFileChange({FileChange::Kind::Replace, to});
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowIoError(texts::kReplaceFailed, to, errno);
}

std::filesystem::path CurrentDirectory() {
  std::error_code error;
  auto folder = std::filesystem::current_path(error);
  if (error) throw Error(texts::Format(texts::kCurrentFolderUnknown, {error.message()}));
  return folder;
}

void SetCurrentDirectory(const std::filesystem::path& path) {
  if (::chdir(path.c_str()) != 0) ThrowIoError(texts::kFolderFailed, path, errno);
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw Error(texts::Format(texts::kProgramFolderUnknown, {error.message()}));
  return program.parent_path();
}

std::filesystem::path HtempFolder(const std::optional<std::filesystem::path>& override) {
  if (override && !override->empty()) return *override;
  if (const char* fromEnvironment = std::getenv("LUDARO_HTEMP"); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  return "/HTEMP";
}

void WriteIniInteger(const std::filesystem::path& iniFile, std::u16string_view section, std::u16string_view key,
                     int value) {
  UpdateIniFile(iniFile, ToCp1252(section), ToCp1252(key), std::to_string(value));
}

}  // namespace ludaro::platform
