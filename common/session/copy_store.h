#pragma once

// The safety copies kept in the working folder: each run that replaced a
// file has a folder `<working folder>/Ludaro-copias/<date and time> <kind>`
// holding the files as they were, under their own names, and a manifest
// (Ludaro-copia.txt) that says what ran, from which folders, and each file's
// size, SHA-256 and folder of origin. The folder names sort by time and are
// valid on Windows; Horalia never looks into a subfolder of its own.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludaro {

inline constexpr std::size_t kKeptRuns = 10;
inline constexpr std::size_t kMinimumKeptRuns = 3;

enum class CopiedRunKind { Import, Export, Restore };

struct CopiedFile {
  std::string name;    // as the file was named, UTF-8
  std::string origin;  // the folder it came from, UTF-8
  std::uint64_t size = 0;
  std::string sha256;
};

struct NotCopiedFile {
  std::string name;
  std::string why;
};

struct CopyManifest {
  std::string run;   // the kind, as the folder's name says it
  std::string when;  // "2026-12-13 14:38:17"
  std::string version;
  std::string xadeFolder;
  std::string convocatoria;
  std::string htemp;
  std::vector<CopiedFile> files;
  std::vector<NotCopiedFile> notCopied;
};

std::filesystem::path CopiesFolder(const std::filesystem::path& htemp);
const char* RunKindName(CopiedRunKind kind);

// The name of a run's folder: "2026-12-13 14.38.17 importación", with "-2",
// "-3" … after the time for a second run in the same second.
std::string RunFolderName(std::time_t when, CopiedRunKind kind, int sameSecond = 1);

// The runs kept under `htemp`, oldest first: only folders named as
// RunFolderName names them.
std::vector<std::string> KeptRuns(const std::filesystem::path& htemp);

// Whether a run of any kind already took number `sameSecond` of that
// second: runs of one second are told apart, and ordered, by that number.
bool RunNumberTaken(const std::filesystem::path& htemp, std::time_t when, int sameSecond);

// Deletes the oldest runs, each folder whole, until `keep` (never fewer than
// kMinimumKeptRuns) are left. Returns what could not be deleted, one line
// each; nothing else is touched.
std::vector<std::string> PruneKeptRuns(const std::filesystem::path& htemp, std::size_t keep = kKeptRuns);

std::string ManifestText(const CopyManifest& manifest);
// Throws ludaro::Error naming `file` when a line of the file list is not
// what ManifestText writes.
CopyManifest ParseManifest(std::string_view text, const std::string& file);
CopyManifest ReadManifest(const std::filesystem::path& runFolder);

}  // namespace ludaro
