#include "cli/restore_command.h"

#include <ostream>
#include <string>

#include "cli/cli.h"
#include "common/error.h"
#include "common/platform/platform.h"
#include "common/session/copy_restore.h"
#include "common/session/copy_store.h"
#include "common/texts.h"

namespace ludaro::cli {
namespace {

// One line a run: its name, then what its manifest says, tab-separated so
// that a script can take it apart.
void ListRuns(const std::filesystem::path& htemp, std::ostream& out) {
  const auto runs = KeptRuns(htemp);
  if (runs.empty()) {
    out << texts::kNoCopies << CopiesFolder(htemp).u8string() << '\n';
    return;
  }
  for (const auto& run : runs) {
    out << run;
    try {
      const CopyManifest manifest = ReadManifest(CopiesFolder(htemp) / std::filesystem::u8path(run));
      std::string files;
      for (const auto& file : manifest.files) files += (files.empty() ? "" : ", ") + file.name;
      out << '\t' << files << '\t' << manifest.xadeFolder << '\t' << manifest.convocatoria;
    } catch (const Error& error) {
      out << '\t' << error.what();
    }
    out << '\n';
  }
}

}  // namespace

const CommandSyntax kRestoreSyntax{{}, {"htemp", "copy"}};

int RunRestore(const ParsedArguments& arguments, std::ostream& out, std::ostream&) {
  const auto htemp = platform::HtempFolder(arguments.pathOption("htemp"));
  const auto run = arguments.option("copy");
  if (!run) {
    ListRuns(htemp, out);
    return kExitOk;
  }
  const RestoreResult result = RestoreRun(htemp, *run);
  for (const auto& file : result.restored) out << texts::kRestored << file.u8string() << '\n';
  if (!result.undoRun.empty()) out << texts::kStateKept << result.undoRun << '\n';
  return kExitOk;
}

}  // namespace ludaro::cli
