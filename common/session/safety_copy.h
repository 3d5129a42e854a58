#pragma once

// One run's safety copy: before the run first changes, replaces or deletes a
// working table (a .DBF or .MDX directly in the working folder) or a file it
// was told to watch (HORARIO.CSV), the file is copied as it stands into the
// run's folder of copies (copy_store.h), once per run. The folder is made at
// the first copy, and the oldest runs beyond kKeptRuns are then deleted.
// A copy that cannot be made stops nothing: it is told to the run's log and
// written into the manifest, and the run goes on as it would have.
//
// While it exists the object is the file layer's change guard, so every step
// of a direction is covered without knowing of it.

#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/platform/platform.h"
#include "common/session/copy_store.h"
#include "common/session/run_log.h"

namespace ludaro {

class SafetyCopy : public platform::FileChangeGuard {
 public:
  SafetyCopy(std::filesystem::path htemp, CopiedRunKind kind, std::string xadeFolder, RunLog& log,
             std::time_t when = std::time(nullptr));
  ~SafetyCopy() override;
  SafetyCopy(const SafetyCopy&) = delete;
  SafetyCopy& operator=(const SafetyCopy&) = delete;

  // A file outside the working folder that the run replaces.
  void Watch(const std::filesystem::path& file);
  void SetConvocatoria(std::string convocatoria);

  // Copies `file` now if it exists and was not yet copied in this run,
  // whatever folder it is in; false when it could not be copied.
  bool Keep(const std::filesystem::path& file);

  void BeforeChange(const platform::FileChange& change) override;

  // The run's folder once a copy was made in it, else empty.
  const std::filesystem::path& folder() const { return folder_; }
  const CopyManifest& manifest() const { return manifest_; }
  // Whether `name` (a file name, any letter case) was copied in this run.
  bool Copied(std::string_view name) const;

 private:
  bool Watched(const std::filesystem::path& file) const;
  bool Copy(const std::filesystem::path& file, platform::File* handle);
  bool MakeFolder(std::string& why);
  void WriteManifest();
  void Failed(const std::filesystem::path& file, const std::string& why);

  std::filesystem::path htemp_;
  CopiedRunKind kind_;
  RunLog& log_;
  std::time_t when_;
  std::vector<std::filesystem::path> watched_;
  std::set<std::string> handled_;  // files seen in this run, copied or not
  std::filesystem::path folder_;
  CopyManifest manifest_;
  platform::FileChangeGuard* previous_ = nullptr;
};

}  // namespace ludaro
