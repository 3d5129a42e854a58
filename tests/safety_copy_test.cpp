// The safety copies: what a run replaces is kept byte for byte, restore puts
// it back (and can itself be undone), only the last runs are kept, and a copy
// that cannot be made changes nothing of the run but its report.

#include "common/session/safety_copy.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "common/platform/platform.h"
#include "common/session/copy_store.h"
#include "common/session/run_report.h"
#include "common/sha256.h"
#include "tests/cli_run.h"
#include "tests/test_support.h"

namespace ludaro {
namespace {

namespace fs = std::filesystem;

TEST(Sha256, KnownDigests) {
  const struct {
    std::string input;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sha256Hex(c.input), c.digest) << c.input.size() << " bytes";
    // The same bytes in uneven pieces, across the block boundaries.
    Sha256 pieces;
    for (std::size_t at = 0, step = 1; at < c.input.size(); at += step, step = step % 97 + 13)
      pieces.Add(std::string_view(c.input).substr(at, step));
    EXPECT_EQ(pieces.HexDigest(), c.digest) << c.input.size() << " bytes in pieces";
  }
}

using CliResult = test::CliRun;
using test::Cli;

using Files = std::map<std::string, std::string>;

// The files directly in `folder`, by name.
Files FilesIn(const fs::path& folder) {
  Files files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().filename().u8string()] = test::ReadBytes(entry.path());
  return files;
}

std::uint64_t BytesUnder(const fs::path& folder) {
  std::uint64_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

// The sample school in a working folder and a folder for HORARIO.CSV of
// their own.
class SafetyCopies : public ::testing::Test {
 protected:
  SafetyCopies() {
    fs::create_directory(htemp);
    fs::create_directory(out);
  }

  CliResult Import(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"import",
                                          "--xade",
                                          (samples / "school").string(),
                                          "--htemp",
                                          htemp.string(),
                                          "--coding",
                                          (samples / "school" / "coding.csv").string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Cli(arguments);
  }

  CliResult Export(std::vector<std::string> extra = {}) {
    std::vector<std::string> arguments = {"export", "--xade", out.string(), "--htemp", htemp.string()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return Cli(arguments);
  }

  void AddHoraliaSolution() {
    for (const char* table : {"SOLUC.DBF", "DIASHORAST.DBF"})
      fs::copy_file(samples / "horalia" / table, htemp / table, fs::copy_options::overwrite_existing);
  }

  std::string NewestRun() {
    const auto runs = KeptRuns(htemp);
    return runs.empty() ? std::string() : runs.back();
  }

  fs::path RunFolder(const std::string& run) { return CopiesFolder(htemp) / fs::u8path(run); }

  CliResult Restore(const std::string& run) { return Cli({"restore", "--htemp", htemp.string(), "--copy", run}); }

  const fs::path samples = test::Fixture("../../samples");
  test::TempDir root;
  const fs::path htemp = root / "HTEMP";
  const fs::path out = root / "out";
};

// "Cancelar" on the recovery question drops the codings of the other
// convocatoria; they are in the run's copy as they were, the report says so,
// and restore brings them back.
TEST_F(SafetyCopies, CancelledRecoveryLeavesTheSavedCodingInTheCopy) {
  ASSERT_EQ(Import().status, cli::kExitOk);
  const std::string savedCoding = test::ReadBytes(htemp / "CURSOST2.DBF");

  const fs::path report = root / "informe.md";
  const CliResult second = Import({"--convocatoria", "2025EXT", "--recover", "no", "--report", report.string()});
  ASSERT_EQ(second.status, cli::kExitOk) << second.err;
  ASSERT_NE(test::ReadBytes(htemp / "CURSOST2.DBF"), savedCoding);

  const std::string run = NewestRun();
  EXPECT_NE(run.find("importación"), std::string::npos) << run;
  EXPECT_EQ(test::ReadBytes(RunFolder(run) / "CURSOST2.DBF"), savedCoding);
  const std::string text = test::ReadBytes(report);
  EXPECT_NE(text.find(run), std::string::npos) << text;
  EXPECT_NE(text.find("Codificaciones borradas: 17"), std::string::npos) << text;
  EXPECT_NE(text.find("21001 (1º de Educación Secundaria Obrigatoria)"), std::string::npos) << text;
  EXPECT_NE(text.find("siguen en la copia"), std::string::npos) << text;

  const CliResult restored = Restore(run);
  ASSERT_EQ(restored.status, cli::kExitOk) << restored.err;
  EXPECT_EQ(test::ReadBytes(htemp / "CURSOST2.DBF"), savedCoding);
}

// An export with corrected start times changes PLANTILLA.DBF in place and
// replaces HORARIO.CSV; both are kept, restore puts each back where it came
// from, and a restore of that restore gives the state after the export again.
TEST_F(SafetyCopies, RestoreOfTheExportAndOfTheRestore) {
  EXPECT_EQ(Cli({"restore", "--htemp", htemp.string()}).out,
            "No hay copias de seguridad en " + CopiesFolder(htemp).u8string() + "\n");
  ASSERT_EQ(Import().status, cli::kExitOk);
  AddHoraliaSolution();
  ASSERT_EQ(Export().status, cli::kExitOk);
  const Files beforeTables = FilesIn(htemp);
  const std::string beforeTimetable = test::ReadBytes(out / "HORARIO.CSV");

  test::WriteBytes(root / "horas.csv", "HORA,HORAINI\n1,08:05\n2,09:00\n");
  const CliResult corrected = Export({"--start-times", (root / "horas.csv").string()});
  ASSERT_EQ(corrected.status, cli::kExitOk) << corrected.err;
  const Files afterTables = FilesIn(htemp);
  const std::string afterTimetable = test::ReadBytes(out / "HORARIO.CSV");
  ASSERT_NE(afterTables.at("PLANTILLA.DBF"), beforeTables.at("PLANTILLA.DBF"));
  ASSERT_NE(afterTimetable, beforeTimetable);

  const std::string run = NewestRun();
  EXPECT_NE(run.find("exportación"), std::string::npos) << run;
  const CliResult listed = Cli({"restore", "--htemp", htemp.string()});
  EXPECT_EQ(listed.status, cli::kExitOk);
  EXPECT_NE(listed.out.find(run + "\tPLANTILLA.DBF, "), std::string::npos) << listed.out;
  EXPECT_EQ(test::ReadBytes(RunFolder(run) / "PLANTILLA.DBF"), beforeTables.at("PLANTILLA.DBF"));
  EXPECT_EQ(test::ReadBytes(RunFolder(run) / "HORARIO.CSV"), beforeTimetable);

  const CliResult restored = Restore(run);
  ASSERT_EQ(restored.status, cli::kExitOk) << restored.err;
  EXPECT_EQ(FilesIn(htemp), beforeTables);
  EXPECT_EQ(test::ReadBytes(out / "HORARIO.CSV"), beforeTimetable);

  const std::string undo = NewestRun();
  EXPECT_NE(undo.find("restauración"), std::string::npos) << undo;
  EXPECT_NE(restored.out.find(undo), std::string::npos) << restored.out;
  const CliResult undone = Restore(undo);
  ASSERT_EQ(undone.status, cli::kExitOk) << undone.err;
  EXPECT_EQ(FilesIn(htemp), afterTables);
  EXPECT_EQ(test::ReadBytes(out / "HORARIO.CSV"), afterTimetable);
}

// A copy that is missing, or no longer what its manifest says, is refused
// before anything is touched.
TEST_F(SafetyCopies, RestoreRefusesAMissingOrChangedCopy) {
  ASSERT_EQ(Import().status, cli::kExitOk);
  ASSERT_EQ(Import().status, cli::kExitOk);
  const std::string run = NewestRun();
  test::WriteBytes(RunFolder(run) / "GRUPOST.DBF", "not the table it was");
  const Files before = FilesIn(htemp);
  const struct {
    std::string copy;
    const char* message;
  } cases[] = {{"2020-01-01 00.00.00 importación", "No existe la copia de seguridad"},
               {run, "La copia no coincide con su lista de archivos"}};
  for (const auto& c : cases) {
    const CliResult result = Restore(c.copy);
    EXPECT_EQ(result.status, cli::kExitStopped) << c.copy;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(FilesIn(htemp), before) << c.copy;
  }
  EXPECT_EQ(KeptRuns(htemp).size(), 1u) << "a refused restore keeps no run of its own";
}

// Twelve imports keep the last ten runs, and a run's copy takes no more
// room than the tables it replaced.
TEST_F(SafetyCopies, TwelveRunsKeepTheLastTen) {
  ASSERT_EQ(Import().status, cli::kExitOk);
  std::vector<std::string> made;
  for (int run = 2; run <= 12; ++run) {
    ASSERT_EQ(Import().status, cli::kExitOk);
    made.push_back(NewestRun());
  }
  EXPECT_EQ(KeptRuns(htemp), std::vector<std::string>(made.end() - 10, made.end()));

  std::uint64_t tables = 0;
  for (const auto& [name, bytes] : FilesIn(htemp)) tables += bytes.size();
  const std::uint64_t copies = BytesUnder(CopiesFolder(htemp));
  std::cout << "Ludaro-copias after 12 imports of the sample school: " << copies << " bytes in "
            << KeptRuns(htemp).size() << " runs; the working tables take " << tables << " bytes\n";
  for (const auto& run : KeptRuns(htemp)) {
    const std::uint64_t manifest = fs::file_size(RunFolder(run) / "Ludaro-copia.txt");
    EXPECT_LE(BytesUnder(RunFolder(run)) - manifest, tables) << run;
  }
}

// Runs sort by their time, a second run of the same second after the first;
// pruning deletes the oldest whole, keeps at least three whatever it is
// asked, and never touches a folder it did not name.
TEST(KeptRuns, SortByTimeAndPruneTheOldest) {
  test::TempDir htemp;
  const std::time_t noon = 1765627200;
  const std::vector<std::string> made = {
      RunFolderName(noon - 86400, CopiedRunKind::Restore), RunFolderName(noon, CopiedRunKind::Import),
      RunFolderName(noon, CopiedRunKind::Export, 2),       RunFolderName(noon, CopiedRunKind::Import, 10),
      RunFolderName(noon + 1, CopiedRunKind::Export),
  };
  for (auto it = made.rbegin(); it != made.rend(); ++it) {
    fs::create_directories(CopiesFolder(htemp.path()) / fs::u8path(*it));
    test::WriteBytes(CopiesFolder(htemp.path()) / fs::u8path(*it) / "CURSOST2.DBF", "x");
  }
  const fs::path foreign = CopiesFolder(htemp.path()) / "mis copias";
  fs::create_directories(foreign);
  EXPECT_EQ(KeptRuns(htemp.path()), made);

  const struct {
    std::size_t keep;
    std::size_t left;
  } cases[] = {{10, 5}, {4, 4}, {1, 3}};
  for (const auto& c : cases) {
    EXPECT_TRUE(PruneKeptRuns(htemp.path(), c.keep).empty());
    EXPECT_EQ(KeptRuns(htemp.path()), std::vector<std::string>(made.end() - c.left, made.end())) << c.keep;
  }
  EXPECT_TRUE(fs::is_directory(foreign));
}

// A run of another kind in the same second takes the next number, so the
// newest run is known (and restored, and kept) whatever the kinds' names.
TEST(KeptRuns, ASecondRunOfAnotherKindInTheSameSecondComesAfter) {
  test::TempDir htemp;
  const std::time_t noon = 1765627200;
  RunReport log(ReportedDirection::Import);
  test::WriteBytes(htemp / "CURSOST2.DBF", "antes");
  for (const CopiedRunKind kind : {CopiedRunKind::Restore, CopiedRunKind::Export, CopiedRunKind::Import}) {
    SafetyCopy copy(htemp.path(), kind, "xade", log, noon);
    EXPECT_TRUE(copy.Keep(htemp / "CURSOST2.DBF"));
  }
  EXPECT_EQ(KeptRuns(htemp.path()), (std::vector<std::string>{RunFolderName(noon, CopiedRunKind::Restore),
                                                              RunFolderName(noon, CopiedRunKind::Export, 2),
                                                              RunFolderName(noon, CopiedRunKind::Import, 3)}));
}

// A copy that cannot be made, as on a read-only folder or a full disk,
// leaves the run as it would have been and is said in its report.
platform::OpenFailure::Kind copyFault = platform::OpenFailure::Kind::AccessDenied;

void FailCopies(const platform::FileChange& change) {
  if (change.path.u8string().find("Ludaro-copias") == std::string::npos) return;
  if (copyFault == platform::OpenFailure::Kind::AccessDenied)
    throw platform::OpenError("Access denied: " + change.path.u8string(), change.path.u8string(),
                              {platform::OpenFailure::Kind::AccessDenied, 13});
  throw Error("Cannot write to " + change.path.u8string() + ": No space left on device", change.path.u8string());
}

TEST(SafetyCopyFault, ARunGoesOnAsItWouldHaveAndItsReportSaysSo) {
  const fs::path samples = test::Fixture("../../samples");
  const struct {
    const char* name;
    platform::OpenFailure::Kind fault;
    const char* why;
  } cases[] = {{"read-only", platform::OpenFailure::Kind::AccessDenied, "Access denied"},
               {"disk full", platform::OpenFailure::Kind::Other, "No space left on device"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir root;
    std::map<bool, CliResult> results;
    std::map<bool, Files> tables;
    for (const bool faulty : {false, true}) {
      const fs::path htemp = root / (faulty ? "faulty" : "sound");
      fs::create_directory(htemp);
      const std::vector<std::string> import = {"import",
                                               "--xade",
                                               (samples / "school").string(),
                                               "--htemp",
                                               htemp.string(),
                                               "--coding",
                                               (samples / "school" / "coding.csv").string()};
      ASSERT_EQ(Cli(import).status, cli::kExitOk);
      std::vector<std::string> again = import;
      again.insert(again.end(), {"--convocatoria", "2025EXT", "--recover", "no", "--report",
                                 (htemp.parent_path() / (htemp.filename().string() + ".md")).string()});
      copyFault = c.fault;
      const auto previous = platform::SetFileChangeHook(faulty ? FailCopies : nullptr);
      results[faulty] = Cli(again);
      platform::SetFileChangeHook(previous);
      tables[faulty] = FilesIn(htemp);
    }
    EXPECT_EQ(results[true].status, results[false].status);
    EXPECT_EQ(results[true].err, results[false].err);
    EXPECT_EQ(tables[true], tables[false]);
    // The folder could be made, the copies not: its manifest says which.
    const auto runs = KeptRuns(root / "faulty");
    ASSERT_EQ(runs.size(), 1u);
    const CopyManifest manifest = ReadManifest(CopiesFolder(root / "faulty") / fs::u8path(runs[0]));
    EXPECT_TRUE(manifest.files.empty());
    ASSERT_FALSE(manifest.notCopied.empty());
    EXPECT_EQ(manifest.notCopied[0].name, "CONVOCAXADE.DBF");

    const std::string report = test::ReadBytes(root / "faulty.md");
    EXPECT_NE(report.find("Archivos sin copia de seguridad"), std::string::npos) << report;
    EXPECT_NE(report.find("CURSOST2.DBF"), std::string::npos) << report;
    EXPECT_NE(report.find(c.why), std::string::npos) << report;
    EXPECT_NE(report.find("no se pudo guardar una copia de ese archivo"), std::string::npos) << report;
    EXPECT_EQ(test::ReadBytes(root / "sound.md").find("Archivos sin copia de seguridad"), std::string::npos);
  }
}

}  // namespace
}  // namespace ludaro
