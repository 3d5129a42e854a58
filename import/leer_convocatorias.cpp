#include "import/leer_convocatorias.h"

#include "common/dbf/table.h"
#include "common/texts.h"
#include "common/xade_csv.h"
#include "import/crear_convocatorias.h"
#include "import/import_tables.h"
#include "import/xade_header.h"

namespace ludaro {

bool LeerConvocatorias(ImportStepContext& context) {
  CrearConvocatorias(context);
  dbf::Table table(context.htemp, kConvocatoriasTable);

  const auto file = RequiredXadeFile(context, "convocatoriasCentro.csv", texts::kNoConvocatorias);
  if (!file) return false;
  XadeCsvReader reader(*file);
  table.Open();
  const dbf::FieldIndex convocatoriaField = table.Field("CONVOCATORIA");
  const dbf::FieldIndex descripcionField = table.Field("DESCRIPCION");
  ReadXadeHeader(context, reader);
  XadeLine line;
  while (reader.ReadLine(line)) {
    const std::u16string& code = line.Field(0);
    const std::u16string& description = line.Field(1);
    table.Append();
    table.SetString(convocatoriaField, code);
    table.SetString(descripcionField, description);
    table.Post();
    context.log.RowWritten(kConvocatoriasTable);
  }
  table.Close();
  return true;
}

}  // namespace ludaro
