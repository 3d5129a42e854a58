#include "common/session/copy_restore.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "common/error.h"
#include "common/platform/platform.h"
#include "common/texts.h"
#include "common/session/safety_copy.h"
#include "common/sha256.h"

namespace ludaro {
namespace {

std::string Folded(const std::string& path) {
  std::filesystem::path normal = std::filesystem::u8path(path).lexically_normal();
  if (!normal.has_filename()) normal = normal.parent_path();
  std::string key = normal.u8string();
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream bytes;
  if (stream) bytes << stream.rdbuf();
  if (!stream)
    throw Error(std::string(texts::kCopyDamaged) + file.u8string() + " no se puede leer", file.u8string());
  return bytes.str();
}

struct Planned {
  std::filesystem::path destination;
  std::filesystem::path temporary;
  std::string bytes;
};

// Windows would refuse the rename of a file another program holds; finding
// that out first keeps the restore from stopping halfway.
void RequireNotInUse(const std::filesystem::path& file) {
  if (!platform::FileExists(file)) return;
  try {
    platform::File::Open(file, platform::Access::ReadOnly, platform::Share::None);
  } catch (const platform::OpenError&) {
    throw Error(std::string(texts::kRestoreInUse) + file.u8string() + texts::kRestoreInUseAfter,
                file.u8string());
  }
}

void RemoveTemporaries(const std::vector<Planned>& plan) {
  for (const auto& file : plan) {
    std::error_code ignored;
    std::filesystem::remove(file.temporary, ignored);
  }
}

}  // namespace

RestoreResult RestoreRun(const std::filesystem::path& htemp, const std::string& run, std::time_t when) {
  const auto runFolder = CopiesFolder(htemp) / std::filesystem::u8path(run);
  std::error_code error;
  if (run.empty() || !std::filesystem::is_directory(runFolder, error))
    throw Error(std::string(texts::kNoSuchCopy) + runFolder.u8string(), runFolder.u8string());
  const CopyManifest manifest = ReadManifest(runFolder);

  std::vector<Planned> plan;
  for (const auto& file : manifest.files) {
    const auto copy = runFolder / std::filesystem::u8path(file.name);
    std::string bytes = ReadWhole(copy);
    if (bytes.size() != file.size || Sha256Hex(bytes) != file.sha256)
      throw Error(std::string(texts::kCopyDamaged) + copy.u8string(), copy.u8string());
    const std::filesystem::path folder =
        Folded(file.origin) == Folded(manifest.htemp) ? htemp : std::filesystem::u8path(file.origin);
    const auto wanted = folder / std::filesystem::u8path(file.name);
    const auto destination = platform::FindFileIgnoringCase(wanted).value_or(wanted);
    auto temporary = destination;
    temporary.replace_filename("." + destination.filename().u8string() + ".restaurar");
    plan.push_back({destination, temporary, std::move(bytes)});
  }
  for (const auto& file : plan) RequireNotInUse(file.destination);

  try {
    for (auto& file : plan) {
      auto out = platform::File::Open(file.temporary, platform::Access::ReadWrite, platform::Share::None,
                                      platform::Disposition::CreateAlways);
      out.WriteAt(0, file.bytes.data(), file.bytes.size());
      out.Flush();
      file.bytes = {};
    }
  } catch (const std::exception& failure) {
    RemoveTemporaries(plan);
    throw Error(std::string(texts::kRestoreNotPrepared) + failure.what());
  }

  RestoreResult result;
  {
    struct Failures : RunLog {
      std::vector<std::string> lines;
      void CopyFailed(std::string_view what, std::string_view why) override {
        lines.push_back(std::string(what) + ": " + std::string(why));
      }
    } failures;
    SafetyCopy undo(htemp, CopiedRunKind::Restore, manifest.xadeFolder, failures, when);
    undo.SetConvocatoria(manifest.convocatoria);
    for (const auto& file : plan) undo.Keep(file.destination);
    if (!failures.lines.empty()) {
      RemoveTemporaries(plan);
      throw Error(std::string(texts::kUndoNotKept) + failures.lines.front());
    }
    if (!undo.folder().empty()) result.undoRun = undo.folder().filename().u8string();
    for (std::size_t i = 0; i < plan.size(); ++i) {
      try {
        platform::ReplaceFile(plan[i].temporary, plan[i].destination);
      } catch (const std::exception& failure) {
        RemoveTemporaries(std::vector<Planned>(plan.begin() + static_cast<std::ptrdiff_t>(i), plan.end()));
        throw Error(std::string(texts::kRestoreHalfway) + result.undoRun + ": " + failure.what());
      }
      result.restored.push_back(plan[i].destination);
    }
  }
  return result;
}

}  // namespace ludaro
