#include "import/xade_header.h"

#include <gtest/gtest.h>

#include "common/utf.h"

namespace ludaro {
namespace {

TEST(XadeHeaderTest, TellsWhyAHeaderIsNotXades) {
  const struct {
    const char* file;
    std::string header;
    const char* problem;  // a part of the cause, or nullptr for none
  } cases[] = {
      {"gruposCentro.csv",
       "\xEF\xBB\xBF"
       "convocatoria,codCurso,codGrupo,nomeGrupo,nomeCurso,nomeAbreviadoGrupo",
       nullptr},
      {"GRUPOSCENTRO.CSV", "CONVOCATORIA,codcurso,codGrupo,nomeGrupo,nomeCurso,\"nomeAbreviadoGrupo\"", nullptr},
      {"aulasCentro.csv", "codAula;nome", u8"con «;»"},
      {"aulasCentro.csv", "codAula\tnome", "tabuladores"},
      {"aulasCentro.csv", "codAula,nome\xF3", "UTF-8"},
      // Other names or more columns may be another version of XADE: no
      // warning that could be false; fewer columns are another file.
      {"aulasCentro.csv", "codAula,nome,planta", nullptr},
      {"aulasCentro.csv", "codigo,descricion", nullptr},
      {"gruposCentro.csv", "convocatoria,codCurso", "convocatoria,codCurso,codGrupo"},
      {"aulasCentro.csv", "", "codAula,nome"},
      {"coding.csv", "anything;at;all", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.header);
    const auto problem = XadeHeaderProblem(c.file, c.header);
    if (!c.problem) {
      EXPECT_FALSE(problem) << U16ToUtf8(*problem);
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_NE(U16ToUtf8(*problem).find(c.problem), std::string::npos) << U16ToUtf8(*problem);
  }
}

}  // namespace
}  // namespace ludaro
