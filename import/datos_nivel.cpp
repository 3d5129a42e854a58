#include "import/datos_nivel.h"

#include <exception>
#include <string>
#include <vector>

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

namespace {

// The saved codings of courses the chosen convocatoria does not have, as
// "CODCURSO (NOMECURSO)": what "Cancelar" drops beside the convocatoria's
// own. Only for the report, so a table that cannot be read gives none.
std::vector<std::string> CodificacionesDeOtrosCursos(dbf::Table& cursos, dbf::Table& codificacion) {
  std::vector<std::string> otros;
  try {
    AbrirCodificacion(codificacion);
    const CursoFields en(cursos);
    const CursoFields guardado(codificacion);
    for (codificacion.First(); !codificacion.Eof(); codificacion.Next()) {
      const std::u16string codCurso = codificacion.AsString(guardado.codCurso);
      if (!cursos.Locate({en.codCurso}, {codCurso}))
        otros.push_back(U16ToUtf8(codCurso + u" (" + codificacion.AsString(guardado.nomeCurso) + u")"));
    }
  } catch (const std::exception&) {
    otros.clear();
  }
  cursos.First();
  return otros;
}

}  // namespace

void RecuperarCodificacion(ImportStepContext& context, dbf::Table& cursos, dbf::Table& codificacion) {
  const auto saved = ExistingTableFile(context, kCodificacionTable);
  if (!saved) return;
  const bool recover = context.dialog.Question(Utf8ToU16(texts::kRecoveryCaption), Utf8ToU16(texts::kRecoveryQuestion));
  if (!recover) {
    context.log.CodingsDropped(CodificacionesDeOtrosCursos(cursos, codificacion));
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
