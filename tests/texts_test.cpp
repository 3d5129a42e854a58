#include "common/texts.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "common/dbf/table.h"
#include "common/platform/platform.h"
#include "tests/child_process.h"
#include "tests/cli_run.h"
#include "tests/horalia_tables.h"
#include "tests/import_fixture.h"

namespace ludaro {
namespace {

namespace fs = std::filesystem;

using test::EnglishWords;

TEST(TextsTest, FormatFillsEachPlaceholderInOrder) {
  EXPECT_EQ(texts::Format("%s, línea %d", {"a.csv", "3"}), "a.csv, línea 3");
  EXPECT_EQ(texts::Format("100 %, %x", {"sobra"}), "100 %, %x");
  EXPECT_EQ(texts::Format("%s y %s", {"uno"}), "uno y %s");
}

TEST(TextsTest, LudarosOwnTextsAreSpanish) {
  std::set<std::string_view> names;
  for (const auto& entry : texts::Catalogue()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    if (entry.kind == texts::Kind::Own) {
      EXPECT_EQ(EnglishWords(std::string(entry.text)), std::vector<std::string>{}) << entry.text;
    }
  }
}

class HostileInputTest : public ::testing::Test, public test::ImportFixture {
 public:
  using Result = test::CliRun;
  static Result Run(const std::vector<std::string>& arguments) { return test::Cli(arguments); }

  Result ImportSchool() {
    test::WriteBytes(xade() / "coding.csv", "CODCURSO,TURNO,NIVEL,CURSO\nESO1,M,ESO,1\nBAC2,T,BAC,2\n");
    return Run({"import", "--xade", xade().string(), "--htemp", htemp().string(), "--coding",
                (xade() / "coding.csv").string()});
  }
};

// What a damaged, held or malformed input makes Ludaro say: Spanish, with
// the file it is about.
TEST_F(HostileInputTest, EveryMessageIsSpanishAndNamesTheFile) {
  const struct {
    const char* name;
    std::function<Result(HostileInputTest&)> run;
    const char* file;  // what the message must name
  } cases[] = {
      {"damaged table",
       [](HostileInputTest& t) {
         test::WriteBytes(t.htemp() / "CURSOST.DBF", std::string(40, '\x03'));
         return Run({"dump", (t.htemp() / "CURSOST.DBF").string()});
       },
       "CURSOST.DBF"},
      {"damaged index",
       [](HostileInputTest& t) {
         EXPECT_EQ(t.ImportSchool().status, cli::kExitOk);
         test::WriteBytes(t.htemp() / "CURSOST.MDX", std::string(600, '\x07'));
         return Run({"dump", (t.htemp() / "CURSOST.DBF").string(), "--index", "CODCURSO"});
       },
       "CURSOST.MDX"},
      {"a table held by another program",
       [](HostileInputTest& t) {
         EXPECT_EQ(t.ImportSchool().status, cli::kExitOk);
         test::ChildProcess holder(platform::ProgramFolder() / LUDARO_LOCK_HOLDER);
         holder.WriteLine((t.htemp() / "CONVOCAXADE.DBF").u8string());
         EXPECT_EQ(holder.ReadLine(), "locked");
         return t.ImportSchool();
       },
       "CONVOCAXADE.DBF"},
      {"HORARIO.CSV open in a spreadsheet",
       [](HostileInputTest& t) {
         test::WriteSchool(t.htemp());
         test::WriteSoluc(t.htemp(), {{u"MAT", u"P01", u"1A", u"A12", 1, 2, 1}});
         test::WriteBytes(t.xade() / "HORARIO.CSV", "antes\r\n");
         test::ChildProcess holder(platform::ProgramFolder() / LUDARO_LOCK_HOLDER);
         holder.WriteLine((t.xade() / "HORARIO.CSV").u8string());
         EXPECT_EQ(holder.ReadLine(), "locked");
         return Run({"export", "--xade", t.xade().string(), "--htemp", t.htemp().string()});
       },
       "HORARIO.CSV"},
      {"a short line",
       [](HostileInputTest& t) {
         t.WriteXade("gruposCentro.csv", {"C1,ESO1,G11,A,Un,1A", "C1"});
         return t.ImportSchool();
       },
       "gruposCentro.csv, línea 3"},
      {"a number that is none",
       [](HostileInputTest& t) {
         {
           dbf::Table table(t.htemp(), "NUMEROS");
           table.Create({{dbf::FieldDef::Integer("N")}, {}});
           table.Open();
           table.Append();
           table.SetInteger("N", 7);
           table.Post();
         }
         std::string bytes = test::ReadBytes(t.htemp() / "NUMEROS.DBF");
         const std::size_t value = bytes.rfind('7');
         bytes.replace(value - 1, 2, "zz");
         test::WriteBytes(t.htemp() / "NUMEROS.DBF", bytes);
         return Run({"dump", (t.htemp() / "NUMEROS.DBF").string()});
       },
       "NUMEROS.DBF"},
      {"a missing report folder",
       [](HostileInputTest& t) {
         return Run({"import", "--xade", t.xade().string(), "--htemp", t.htemp().string(), "--report",
                     (t.xade() / "nada" / "informe.html").string()});
       },
       "nada"},
      {"a usage error",
       [](HostileInputTest&) {
         return Run({"import", "--recover", "quizá"});
       },
       "--recover"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetHtemp();
    WriteLaterFiles();
    WriteSmallSchool();
    const Result result = c.run(*this);
    EXPECT_NE(result.status, cli::kExitOk) << result.err;
    EXPECT_NE(result.err.find(c.file), std::string::npos) << result.err;
    EXPECT_EQ(EnglishWords(result.err), std::vector<std::string>{}) << result.err;
    EXPECT_EQ(test::WordsOutsideCatalogue(result.err), std::vector<std::string>{}) << result.err;
  }
}

}  // namespace
}  // namespace ludaro
