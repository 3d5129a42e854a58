#include "import/leer_subgrupos.h"

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "common/dbf/table.h"
#include "common/texts.h"
#include "common/utf.h"
#include "common/xade_csv.h"
#include "import/abbreviation_deviation.h"
#include "import/group_abbreviations.h"
#include "import/import_tables.h"
#include "import/stored_text.h"
#include "import/xade_header.h"

namespace ludaro {
namespace {

// What a subgroup row takes from its parent's row.
std::array<dbf::FieldIndex, 8> CopiedFromParent(const GrupoFields& fields) {
  return {fields.turno,
          fields.nivel,
          fields.curso,
          fields.codGruXade,
          fields.codCursoXade,
          fields.nomeGrupoXade,
          fields.nomeAbrevGrupXade,
          fields.nomeCursoXade};
}

}  // namespace

void LeerSubgrupos(ImportStepContext& context) {
  if (!ExistingTableFile(context, kGruposTable)) {
    context.dialog.Message(Utf8ToU16(texts::kNoGruposTable));
    return;
  }
  const auto file = XadeFile(context, "subgruposCentro.csv");
  if (!file) {
    context.dialog.Message(Utf8ToU16(texts::kNoSubgrupos));
    return;
  }
  XadeCsvReader reader(*file);
  dbf::Table grupos(context.htemp, kGruposTable);
  grupos.SetExclusive(true);
  grupos.Open();
  RequireLayout(grupos, GruposTableDef());
  const GrupoFields fields(grupos);
  const auto copied = CopiedFromParent(fields);

  GroupAbbreviations abbreviations;
  for (grupos.First(); !grupos.Eof(); grupos.Next()) abbreviations.Reserve(grupos.AsString(fields.abrev));

  const int codeWidth = FieldWidth(GruposTableDef(), "CODGRUXADE");
  std::array<std::u16string, std::tuple_size_v<decltype(copied)>> parent;
  ReadXadeHeader(context, reader);
  XadeLine line;
  while (reader.ReadLine(line)) {
    if (reader.LineNumber() % kProgressLines == 0)
      context.dialog.Progress(u"LeerSubgrupos", static_cast<std::uint64_t>(reader.LineNumber()));
    if (!grupos.Locate({fields.codGruXade}, {StoredText(line.Field(0), codeWidth)})) {
      context.log.RowLeftOut(LeftOutReason::ParentGroupNotFound, reader.DisplayName(), reader.LineNumber(),
                             line.Field(0));
      continue;
    }
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = grupos.AsString(copied[i]);
    const std::u16string parentAbbreviation = grupos.AsString(fields.abrev);
    const std::u16string& codSubgrupo = line.Field(1);
    const std::u16string& descripcion = line.Field(2);
    const std::u16string& nomeSubgrupo = line.Field(3);
    const std::u16string& nomeAbrevSubgrupo = line.Field(4);
    const std::u16string abbreviation = abbreviations.ForSubgroup(parentAbbreviation);
    LogDeviation(context.log, kGruposTable, abbreviations.LastDeviation(), abbreviation);

    grupos.Append();
    grupos.SetString(fields.abrev, abbreviation);
    for (std::size_t i = 0; i < parent.size(); ++i) grupos.SetString(copied[i], parent[i]);
    grupos.SetString(fields.grupo, abbreviation.substr(abbreviation.size() - 1));
    grupos.SetString(fields.marco, u"0");
    grupos.SetString(fields.descrip, descripcion + u" (" + nomeSubgrupo + u")");
    grupos.SetString(fields.codSubgruXade, codSubgrupo);
    grupos.SetString(fields.nomeSubgruXade, nomeSubgrupo);
    grupos.SetString(fields.nomeAbrevSubgruXade, nomeAbrevSubgrupo);
    grupos.Post();
    context.log.RowWritten(kGruposTable);
  }
  grupos.Close();
}

}  // namespace ludaro
