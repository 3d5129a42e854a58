#pragma once

// Putting a kept run's files back where they came from: the tables into the
// working folder, HORARIO.CSV into the folder its manifest names. Nothing is
// touched until every copy has been checked against its manifest (size and
// SHA-256) and written beside its destination under a temporary name; the
// files there now are then kept as a run of their own, so the restore can be
// undone the same way, and each temporary file is renamed over its
// destination.

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/session/copy_store.h"
#include "common/session/run_log.h"

namespace ludaro {

struct RestoreResult {
  std::vector<std::filesystem::path> restored;
  // The run that keeps what was there before, or empty when nothing was.
  std::string undoRun;
};

// Throws ludaro::Error (in Spanish, naming the file) when the run does not
// exist, its copies do not match the manifest, a destination is in use, or
// the files there now could not be kept first; nothing is changed then.
RestoreResult RestoreRun(const std::filesystem::path& htemp, const std::string& run,
                         std::time_t when = std::time(nullptr));

}  // namespace ludaro
