#include "common/session/copy_store.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/error.h"
#include "common/texts.h"

namespace ludaro {
namespace {

constexpr std::size_t kStampLength = 19;  // "2026-12-13 14.38.17"

struct RunName {
  std::string stamp;
  int sameSecond = 1;
};

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYY-MM-DD HH.MM.SS[-N] kind", and nothing else.
std::optional<RunName> ParseRunName(const std::string& name) {
  if (name.size() <= kStampLength) return std::nullopt;
  const std::string stamp = name.substr(0, kStampLength);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const char expected = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? '.' : '0';
    if (expected == '0' ? !std::isdigit(static_cast<unsigned char>(stamp[i])) : stamp[i] != expected)
      return std::nullopt;
  }
  std::string_view rest = std::string_view(name).substr(kStampLength);
  RunName parsed{stamp, 1};
  if (rest.front() == '-') {
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos || !IsDigits(rest.substr(1, space - 1)) || space > 6) return std::nullopt;
    parsed.sameSecond = std::stoi(std::string(rest.substr(1, space - 1)));
    rest.remove_prefix(space);
  }
  if (rest.empty() || rest.front() != ' ') return std::nullopt;
  rest.remove_prefix(1);
  for (const char* kind : {texts::kImportRun, texts::kExportRun, texts::kRestoreRun})
    if (rest == kind) return parsed;
  return std::nullopt;
}

std::string StripCr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// A manifest line must stay one line with its tabs where they belong.
std::string Flat(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return text;
}

}  // namespace

std::filesystem::path CopiesFolder(const std::filesystem::path& htemp) {
  return htemp / std::filesystem::u8path(texts::kCopiesFolder);
}

const char* RunKindName(CopiedRunKind kind) {
  switch (kind) {
    case CopiedRunKind::Import:
      return texts::kImportRun;
    case CopiedRunKind::Export:
      return texts::kExportRun;
    case CopiedRunKind::Restore:
      return texts::kRestoreRun;
  }
  return texts::kImportRun;
}

std::string RunFolderName(std::time_t when, CopiedRunKind kind, int sameSecond) {
  const std::tm local = *std::localtime(&when);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
  std::string name = stamp;
  if (sameSecond > 1) name += "-" + std::to_string(sameSecond);
  return name + " " + RunKindName(kind);
}

bool RunNumberTaken(const std::filesystem::path& htemp, std::time_t when, int sameSecond) {
  for (const CopiedRunKind kind : {CopiedRunKind::Import, CopiedRunKind::Export, CopiedRunKind::Restore}) {
    std::error_code error;
    if (std::filesystem::exists(CopiesFolder(htemp) / std::filesystem::u8path(RunFolderName(when, kind, sameSecond)),
                                error))
      return true;
  }
  return false;
}

std::vector<std::string> KeptRuns(const std::filesystem::path& htemp) {
  std::vector<std::pair<RunName, std::string>> runs;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(CopiesFolder(htemp), error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (!entry->is_directory(ignored)) continue;
    const std::string name = entry->path().filename().u8string();
    if (auto parsed = ParseRunName(name)) runs.emplace_back(*parsed, name);
  }
  std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
    if (a.first.stamp != b.first.stamp) return a.first.stamp < b.first.stamp;
    return a.first.sameSecond < b.first.sameSecond;
  });
  std::vector<std::string> names;
  for (auto& run : runs) names.push_back(std::move(run.second));
  return names;
}

std::vector<std::string> PruneKeptRuns(const std::filesystem::path& htemp, std::size_t keep) {
  keep = std::max(keep, kMinimumKeptRuns);
  const std::vector<std::string> runs = KeptRuns(htemp);
  std::vector<std::string> failures;
  for (std::size_t i = 0; i + keep < runs.size(); ++i) {
    const auto folder = CopiesFolder(htemp) / std::filesystem::u8path(runs[i]);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) failures.push_back(folder.u8string() + ": " + error.message());
  }
  return failures;
}

namespace {

// The manifest's settings, each with its key: one list for writing and reading.
template <typename Manifest>
auto SettingsOf(Manifest& manifest) {
  return std::array{
      std::pair{std::string_view(texts::kRunKey), &manifest.run},
      std::pair{std::string_view(texts::kDateKey), &manifest.when},
      std::pair{std::string_view(texts::kVersionKey), &manifest.version},
      std::pair{std::string_view(texts::kXadeKey), &manifest.xadeFolder},
      std::pair{std::string_view(texts::kConvocatoriaKey), &manifest.convocatoria},
      std::pair{std::string_view(texts::kHtempKey), &manifest.htemp},
  };
}

}  // namespace

std::string ManifestText(const CopyManifest& manifest) {
  std::string text = std::string(texts::kManifestTitle) + "\r\n\r\n";
  for (const auto& [key, value] : SettingsOf(manifest)) text += std::string(key) + ": " + Flat(*value) + "\r\n";
  text += "\r\n" + std::string(texts::kFilesHeader) + "\r\n";
  for (const auto& file : manifest.files)
    text += Flat(file.name) + "\t" + std::to_string(file.size) + "\t" + file.sha256 + "\t" + Flat(file.origin) + "\r\n";
  for (const auto& file : manifest.notCopied)
    text += std::string(texts::kNotCopied) + "\t" + Flat(file.name) + "\t" + Flat(file.why) + "\r\n";
  return text;
}

CopyManifest ParseManifest(std::string_view text, const std::string& file) {
  CopyManifest manifest;
  const auto settings = SettingsOf(manifest);
  std::istringstream lines{std::string(text)};
  std::string line;
  long number = 0;
  bool inFiles = false;
  while (std::getline(lines, line)) {
    ++number;
    line = StripCr(line);
    if (!inFiles) {
      if (line == texts::kFilesHeader) inFiles = true;
      for (const auto& [key, value] : settings)
        if (line.rfind(std::string(key) + ": ", 0) == 0) *value = line.substr(key.size() + 2);
      continue;
    }
    if (line.empty()) continue;
    const auto fields = SplitTabs(line);
    if (fields.size() == 3 && fields[0] == texts::kNotCopied) {
      manifest.notCopied.push_back({fields[1], fields[2]});
      continue;
    }
    if (fields.size() != 4 || !IsDigits(fields[1]) || fields[2].size() != 64 || fields[0].empty())
      throw Error(file + texts::kManifestLine + std::to_string(number) + ": " + texts::kManifestBadLine, file, number);
    manifest.files.push_back({fields[0], fields[3], std::stoull(fields[1]), fields[2]});
  }
  return manifest;
}

CopyManifest ReadManifest(const std::filesystem::path& runFolder) {
  const auto path = runFolder / std::filesystem::u8path(texts::kManifestFile);
  std::ifstream stream(path, std::ios::binary);
  if (!stream) throw Error(std::string(texts::kManifestMissing) + path.u8string() + ")", path.u8string());
  std::ostringstream text;
  text << stream.rdbuf();
  return ParseManifest(text.str(), path.u8string());
}

}  // namespace ludaro
