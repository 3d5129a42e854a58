#include "common/session/safety_copy.h"

#include <fstream>
#include <system_error>

#include "common/error.h"
#include "common/session/run_report.h"
#include "common/sha256.h"
#include "common/texts.h"
#include "common/version.h"

namespace ludaro {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 16;
constexpr int kMostRunsInOneSecond = 99;

std::string FoldedKey(const std::filesystem::path& path) {
  std::filesystem::path normal = path.lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  std::string key = normal.u8string();
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

std::string Folder(const std::filesystem::path& path) { return FoldedKey(path); }

// Restore puts a file back by the folder its manifest names, whatever the
// current folder is then.
std::string AbsoluteText(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  return (error ? folder : absolute).u8string();
}

std::string When(std::time_t when) {
  const std::tm local = *std::localtime(&when);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

SafetyCopy::SafetyCopy(std::filesystem::path htemp, CopiedRunKind kind, std::string xadeFolder, RunLog& log,
                       std::time_t when)
    : htemp_(std::move(htemp)), kind_(kind), log_(log), when_(when) {
  manifest_.run = RunKindName(kind);
  manifest_.when = When(when);
  manifest_.version = kVersion;
  manifest_.xadeFolder = xadeFolder.empty() ? xadeFolder : AbsoluteText(std::filesystem::u8path(xadeFolder));
  manifest_.htemp = AbsoluteText(htemp_);
  previous_ = platform::SetFileChangeGuard(this);
}

SafetyCopy::~SafetyCopy() {
  if (platform::CurrentFileChangeGuard() == this) platform::SetFileChangeGuard(previous_);
}

void SafetyCopy::Watch(const std::filesystem::path& file) { watched_.push_back(file); }

void SafetyCopy::SetConvocatoria(std::string convocatoria) {
  if (manifest_.convocatoria == convocatoria) return;
  manifest_.convocatoria = std::move(convocatoria);
  if (!folder_.empty()) WriteManifest();
}

bool SafetyCopy::Copied(std::string_view name) const {
  const std::string wanted = FoldedKey(std::filesystem::u8path(name));
  for (const auto& file : manifest_.files)
    if (FoldedKey(std::filesystem::u8path(file.name)) == wanted) return true;
  return false;
}

bool SafetyCopy::Watched(const std::filesystem::path& file) const {
  const std::string key = FoldedKey(file);
  for (const auto& watched : watched_)
    if (FoldedKey(watched) == key) return true;
  std::string extension = file.extension().u8string();
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return (extension == ".DBF" || extension == ".MDX") && Folder(file.parent_path()) == Folder(htemp_);
}

void SafetyCopy::BeforeChange(const platform::FileChange& change) {
  try {
    if (!Watched(change.path) || !handled_.insert(FoldedKey(change.path)).second) return;
    Copy(change.path, change.file);
  } catch (const std::exception& error) {
    Failed(change.path, error.what());
  }
}

bool SafetyCopy::Keep(const std::filesystem::path& file) {
  if (!handled_.insert(FoldedKey(file)).second) return true;
  try {
    return Copy(file, nullptr);
  } catch (const std::exception& error) {
    Failed(file, error.what());
    return false;
  }
}

bool SafetyCopy::MakeFolder(std::string& why) {
  if (!folder_.empty()) return true;
  for (int sameSecond = 1; sameSecond <= kMostRunsInOneSecond; ++sameSecond) {
    if (RunNumberTaken(htemp_, when_, sameSecond)) continue;
    const auto candidate = CopiesFolder(htemp_) / std::filesystem::u8path(RunFolderName(when_, kind_, sameSecond));
    std::error_code error;
    std::filesystem::create_directories(candidate, error);
    if (error) {
      why = candidate.u8string() + ": " + error.message();
      return false;
    }
    folder_ = candidate;
    for (const auto& failure : PruneKeptRuns(htemp_)) log_.CopyFailed(failure, texts::kOldRunNotDeleted);
    log_.CopiesKeptIn(folder_.u8string());
    return true;
  }
  why = texts::kTooManyRunsInOneSecond;
  return false;
}

// Read through the handle that is about to write, where there is one: the
// file may be held for exclusive use, even against this process.
bool SafetyCopy::Copy(const std::filesystem::path& file, platform::File* handle) {
  std::ifstream stream;
  if (!handle) {
    if (!platform::FileExists(file)) return true;
    stream.open(file, std::ios::binary);
    if (!stream) {
      Failed(file, texts::kFileUnreadable);
      return false;
    }
  }
  std::string why;
  if (!MakeFolder(why)) {
    Failed(file, why);
    return false;
  }
  const auto target = folder_ / file.filename();
  Sha256 hash;
  std::uint64_t size = 0;
  try {
    auto copy = platform::File::Open(target, platform::Access::ReadWrite, platform::Share::None,
                                     platform::Disposition::CreateAlways);
    std::string block(kCopyBlock, '\0');
    for (;;) {
      std::size_t got = 0;
      if (handle) {
        got = handle->ReadAt(size, block.data(), block.size());
      } else {
        stream.read(block.data(), static_cast<std::streamsize>(block.size()));
        got = static_cast<std::size_t>(stream.gcount());
        if (stream.bad()) throw Error(texts::kFileUnreadable, file.u8string());
      }
      if (got == 0) break;
      copy.WriteAt(size, block.data(), got);
      hash.Add(block.data(), got);
      size += got;
    }
    copy.Flush();
  } catch (const std::exception& error) {
    std::error_code ignored;
    std::filesystem::remove(target, ignored);
    Failed(file, error.what());
    return false;
  }
  manifest_.files.push_back({file.filename().u8string(), AbsoluteText(file.parent_path()), size, hash.HexDigest()});
  WriteManifest();
  return true;
}

void SafetyCopy::WriteManifest() {
  try {
    WriteFileReplacing(folder_ / std::filesystem::u8path(texts::kManifestFile), ManifestText(manifest_));
  } catch (const std::exception& error) {
    log_.CopyFailed(texts::kManifestFile, error.what());
  }
}

void SafetyCopy::Failed(const std::filesystem::path& file, const std::string& why) {
  const std::string name = file.filename().u8string();
  log_.CopyFailed(name, why);
  manifest_.notCopied.push_back({name, why});
  if (!folder_.empty()) WriteManifest();
}

}  // namespace ludaro
