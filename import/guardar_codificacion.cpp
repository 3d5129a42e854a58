#include "import/guardar_codificacion.h"

#include "import/import_tables.h"

namespace ludaro {

// The saved coding is the user's work of earlier imports: it is changed on a
// copy that takes its place only once complete, so a failure or a run cut
// short leaves the coding of the last import whole.
void GuardarCodificacion(dbf::Table& cursos, dbf::Table& codificacion) {
  codificacion.Close();
  codificacion.OpenForReplacement(CursosTableDef());
  try {
    RequireLayout(codificacion, CursosTableDef());
    const CursoFields from(cursos);
    const CursoFields to(codificacion);
    for (cursos.First(); !cursos.Eof(); cursos.Next()) {
      if (codificacion.Locate({to.codCurso}, {cursos.AsString(from.codCurso)})) {
        codificacion.Edit();
        CopyText(cursos, from.Coding(), codificacion, to.Coding());
      } else {
        codificacion.Append();
        CopyText(cursos, from.All(), codificacion, to.All());
      }
      codificacion.Post();
    }
    codificacion.Close();
  } catch (...) {
    codificacion.Discard();
    throw;
  }
  cursos.Close();
}

}  // namespace ludaro
