#pragma once

// The working tables the first half of the import writes, each defined once:
// Horalia and the later steps read them by these exact names, field orders
// and widths.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/dbf/table.h"
#include "import/import_step.h"

namespace ludaro {

inline constexpr const char* kConvocatoriasTable = "CONVOCAXADE";
inline constexpr const char* kCursosTable = "CURSOST";
inline constexpr const char* kCodificacionTable = "CURSOST2";
inline constexpr const char* kGruposTable = "GRUPOST";
inline constexpr const char* kCodCursoTag = "CODCURSO";

// How many input lines a long step reads between two progress reports.
inline constexpr long kProgressLines = 4096;

// CONVOCATORIA, DESCRIPCION; no index.
const dbf::TableDef& ConvocatoriasTableDef();
// ABREV, TURNO, NIVEL, CURSO, NOMECURSO, CODCURSO with the tag CODCURSO:
// the course table and the saved coding share it.
const dbf::TableDef& CursosTableDef();
// The 17 text fields of the group table; no index.
const dbf::TableDef& GruposTableDef();

// The fields of a table made by CursosTableDef (the course table and the
// saved coding), found once per opening.
struct CursoFields {
  explicit CursoFields(const dbf::Table& table);
  // The coding a user gives a course: shift, level and course.
  std::array<dbf::FieldIndex, 3> Coding() const { return {turno, nivel, curso}; }
  // Every field, in the definition's order.
  std::array<dbf::FieldIndex, 6> All() const { return {abrev, turno, nivel, curso, nomeCurso, codCurso}; }
  dbf::FieldIndex abrev, turno, nivel, curso, nomeCurso, codCurso;
};

// The fields of a table made by GruposTableDef, found once per opening.
struct GrupoFields {
  explicit GrupoFields(const dbf::Table& table);
  dbf::FieldIndex abrev, turno, nivel, curso, grupo, marco, descrip, codGruXade, codSubgruXade, codCursoXade,
      nomeGrupoXade, nomeAbrevGrupXade, nomeSubgruXade, nomeAbrevSubgruXade, nomeCursoXade;
};

// Copies text fields of the current row of `source` into the row of `target`
// being edited or appended, `from[i]` into `to[i]`.
template <std::size_t N>
void CopyText(const dbf::Table& source, const std::array<dbf::FieldIndex, N>& from, dbf::Table& target,
              const std::array<dbf::FieldIndex, N>& to) {
  for (std::size_t i = 0; i < N; ++i) target.SetString(to[i], source.AsString(from[i]));
}

// Width of a text field of a definition; throws if the definition lacks it.
int FieldWidth(const dbf::TableDef& definition, std::string_view field);


// The "<table>.DBF" of the working folder, whatever the letter case of its
// name, if it exists.
std::optional<std::filesystem::path> ExistingTableFile(const ImportStepContext& context, const char* table);

// The XADE file in the chosen folder, whatever the letter case of its name.
std::optional<std::filesystem::path> XadeFile(const ImportStepContext& context, std::string_view name);

// The XADE file a step cannot go without; when it is missing, nothing, after
// the message `missing` is shown and the result code set to -1.
std::optional<std::filesystem::path> RequiredXadeFile(ImportStepContext& context, std::string_view name,
                                                      const char* missing);

// A step's own working table made anew from `definition` (older files of it
// deleted) and opened for the step alone, so its rows go out in batches;
// returns `table`.
dbf::Table& OpenNewTable(dbf::Table& table, const std::filesystem::path& htemp, std::string_view name,
                         const dbf::TableDef& definition);

// Refuses a table written by something else or by an older layout: every
// field of `definition` must be there as a text field, or the error names the
// table and the first field that is missing or of another kind.
void RequireLayout(const dbf::Table& table, const dbf::TableDef& definition);

}  // namespace ludaro
