#include "import/datos_nivel.h"

#include "common/platform/platform.h"
#include "common/texts.h"
#include "common/utf.h"
#include "import/import_tables.h"

namespace ludaro {

bool AbrirCursos(ImportStepContext& context, dbf::Table& cursos) {
  if (!ExistingTableFile(context, kCursosTable)) {
    context.dialog.Message(Utf8ToU16(texts::kNoCursosTable));
    context.state.nTransformado = -1;
    return false;
  }
  if (!cursos.Active()) {
    cursos.SetIndexName(kCodCursoTag);
    cursos.Open();
    RequireLayout(cursos, CursosTableDef());
  }
  cursos.First();
  return true;
}

void AbrirCodificacion(dbf::Table& codificacion) {
  if (codificacion.Active()) return;
  codificacion.Open();
  try {
    RequireLayout(codificacion, CursosTableDef());
  } catch (...) {
    codificacion.Close();
    throw;
  }
}

void RecuperarCodificacion(ImportStepContext& context, dbf::Table& cursos, dbf::Table& codificacion) {
  const auto saved = ExistingTableFile(context, kCodificacionTable);
  if (!saved) return;
  const bool recover = context.dialog.Question(Utf8ToU16(texts::kRecoveryCaption), Utf8ToU16(texts::kRecoveryQuestion));
  if (!recover) {
    // An open handle would keep the file from being deleted.
    codificacion.Close();
    platform::DeleteFileIfExists(*saved);
    return;
  }
  AbrirCodificacion(codificacion);
  const CursoFields to(cursos);
  const CursoFields from(codificacion);
  for (cursos.First(); !cursos.Eof(); cursos.Next()) {
    if (!codificacion.Locate({from.codCurso}, {cursos.AsString(to.codCurso)})) continue;
    cursos.Edit();
    CopyText(codificacion, from.Coding(), cursos, to.Coding());
    cursos.Post();
  }
  cursos.First();
}

}  // namespace ludaro
