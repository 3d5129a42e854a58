#include <string>
#include <utility>

#include "common/platform/platform.h"
#include "common/texts.h"

// The parts of the file layer that do not depend on the system: moving a
// handle, closing it when it goes, and the hook tests use to inject faults.

namespace ludaro::platform {
namespace {

FileChangeHook fileChangeHook = nullptr;
FileChangeGuard* fileChangeGuard = nullptr;
bool guardBusy = false;

}  // namespace

FileChangeHook SetFileChangeHook(FileChangeHook hook) { return std::exchange(fileChangeHook, hook); }

FileChangeGuard* SetFileChangeGuard(FileChangeGuard* guard) { return std::exchange(fileChangeGuard, guard); }

FileChangeGuard* CurrentFileChangeGuard() { return fileChangeGuard; }

void BeforeFileChange(const FileChange& change) {
  // Each write through a handle passes here, so the guard hears of a handle
  // once: one flag to test per row written.
  if (fileChangeGuard && !guardBusy && !(change.file && change.file->guardTold_)) {
    guardBusy = true;
    fileChangeGuard->BeforeChange(change);
    guardBusy = false;
    if (change.file) change.file->guardTold_ = true;
  }
  if (fileChangeHook) fileChangeHook(change);
}

File::File(File&& other) noexcept
    : path_(std::move(other.path_)),
      handle_(std::exchange(other.handle_, -1)),
      guardTold_(std::exchange(other.guardTold_, false)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    path_ = std::move(other.path_);
    handle_ = std::exchange(other.handle_, -1);
    guardTold_ = std::exchange(other.guardTold_, false);
  }
  return *this;
}

File::~File() { Close(); }

const char* ReasonOfKind(OpenFailure::Kind kind) {
  switch (kind) {
    case OpenFailure::Kind::InUse:
      return texts::kInUse;
    case OpenFailure::Kind::NotFound:
      return texts::kNotFound;
    case OpenFailure::Kind::AccessDenied:
      return texts::kDenied;
    case OpenFailure::Kind::Other:
      break;
  }
  return nullptr;
}

void ThrowCodePageUnsupported(unsigned codePage) {
  throw Error(texts::Format(texts::kCodePageUnsupported, {std::to_string(codePage)}));
}

}  // namespace ludaro::platform
