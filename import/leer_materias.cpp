#include "import/leer_materias.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/dbf/table.h"
#include "common/texts.h"
#include "common/xade_csv.h"
#include "import/abbreviation_deviation.h"
#include "import/abbreviation_schemes.h"
#include "import/first_names.h"
#include "import/timetable_tables.h"
#include "import/import_tables.h"
#include "import/stored_text.h"
#include "import/text_set.h"
#include "import/used_abbreviations.h"
#include "import/xade_header.h"

namespace ludaro {
namespace {

// "0" in the task column means the line has no task.
std::u16string TaskCode(const std::u16string& field) { return field == u"0" ? std::u16string() : field; }

class SubjectWriter {
 public:
  explicit SubjectWriter(ImportStepContext& context)
      : context_(context),
        materias_(context.htemp, kMateriasTable),
        oferta_(context.htemp, kOfertaMateriasTable),
        materia_(OpenNewTable(materias_, context.htemp, kMateriasTable, MateriasTableDef())),
        ofertada_(OpenNewTable(oferta_, context.htemp, kOfertaMateriasTable, OfertaMateriasTableDef())),
        abbreviations_(SubjectCandidate) {}

  void SubjectLine(const XadeLine& line) {
    // Every field is read before anything is written, so a short line stores
    // nothing of itself.
    const std::u16string& keyText = line.Field(3);
    const std::u16string& name = line.Field(4);
    const std::u16string& codMateria = line.Field(0);
    const std::u16string& codCurso = line.Field(1);
    const std::u16string codTarea = TaskCode(line.Field(2));
    const std::u16string& abrevXade = line.Field(5);

    // Keyed on the whole key text: the table's CODLARGO2 holds only its first
    // 50 characters, and every line of a subject must reach its abbreviation.
    WarnOfOtherName(line, keyText, name);
    auto subject = subjectKeys_.Find(keyText);
    if (!subject) {
      const std::u16string base = SubjectBase(keyText, name);
      subjectAbbreviations_.push_back(abbreviations_.Assign(base, base));
      subject = subjectKeys_.Add(keyText);
      LogDeviation(context_.log, kMateriasTable, abbreviations_.LastDeviation(), subjectAbbreviations_.back());
      AppendMateria({subjectAbbreviations_.back(), keyText, name, false, codTarea});
    }
    AppendOferta({subjectAbbreviations_[*subject], keyText, name, false, codTarea}, codMateria, codCurso, abrevXade);
  }

  // An activity whose code a subject or an earlier activity already holds,
  // in the same letter case, is left out.
  void ActivityLine(const XadeLine& line) {
    const std::u16string& code = line.Field(0);
    const std::u16string& keyText = line.Field(1);
    const std::u16string& name = line.Field(2);
    const std::u16string stored = StoredText(code, kAbbreviationWidth);
    if (materias_.Locate({materia_.cod}, {stored})) {
      context_.log.RowLeftOut(LeftOutReason::DuplicateActivity, line.file(), line.lineNumber(), code);
      return;
    }
    if (const auto reason = StoringDeviation(code, stored, kAbbreviationWidth))
      context_.log.AbbreviationDeviated(kMateriasTable, *reason, code, stored);

    const Materia activity{code, keyText, name, true, code};
    AppendMateria(activity);
    AppendOferta(activity, {}, {}, {});
  }

  // ASIGNOMT keeps the name of a subject's first line; another name on a
  // later line (of either offer) is worth a look.
  void WarnOfOtherName(const XadeLine& line, const std::u16string& keyText, const std::u16string& name) {
    // Lines are numbered across the offers, each file's from its own
    // offset, so one number tells which file and line came first.
    if (files_.empty() || files_.back().first != line.file()) {
      const long offset = files_.empty() ? 0 : files_.back().second + lastLine_;
      files_.emplace_back(line.file(), offset);
    }
    lastLine_ = line.lineNumber();
    const long otherLine = names_.See(keyText, name, files_.back().second + line.lineNumber());
    if (otherLine == 0) return;
    auto first = files_.begin();
    while (first + 1 != files_.end() && (first + 1)->second < otherLine) ++first;
    context_.log.DataWarned(DataWarning::SubjectNameDiffers, line.file(), line.lineNumber(), keyText, name,
                            first->first == line.file() ? std::string() : first->first, otherLine - first->second);
  }

  void Close() {
    oferta_.Close();
    materias_.Close();
  }

  void ReportProgress(const XadeCsvReader& reader) {
    if (reader.LineNumber() % kProgressLines == 0)
      context_.dialog.Progress(u"LeerMaterias", static_cast<std::uint64_t>(reader.LineNumber()));
  }

 private:
  // What the two subject tables hold alike of a subject or an activity.
  struct Materia {
    const std::u16string& cod;
    const std::u16string& keyText;
    const std::u16string& name;
    bool esTarea;
    const std::u16string& codTarea;
  };

  void AppendMateria(const Materia& materia) {
    materias_.Append();
    materias_.SetString(materia_.cod, materia.cod);
    materias_.SetString(materia_.codLargo, materia.keyText);
    materias_.SetString(materia_.nombre, materia.name);
    materias_.SetBoolean(materia_.esTarea, materia.esTarea);
    materias_.SetString(materia_.codTarea, materia.codTarea);
    materias_.SetString(materia_.codLargo2, materia.keyText);
    materias_.Post();
    context_.log.RowWritten(kMateriasTable);
  }

  void AppendOferta(const Materia& materia, std::u16string_view codMateria, std::u16string_view codCurso,
                    std::u16string_view abrevXade) {
    oferta_.Append();
    oferta_.SetString(ofertada_.cod, materia.cod);
    oferta_.SetString(ofertada_.codLargo, materia.keyText);
    oferta_.SetString(ofertada_.nombre, materia.name);
    oferta_.SetString(ofertada_.codMateria, codMateria);
    oferta_.SetString(ofertada_.codCurso, codCurso);
    oferta_.SetBoolean(ofertada_.esTarea, materia.esTarea);
    oferta_.SetString(ofertada_.codTarea, materia.codTarea);
    oferta_.SetString(ofertada_.abrevXade, abrevXade);
    oferta_.Post();
    context_.log.RowWritten(kOfertaMateriasTable);
  }

  ImportStepContext& context_;
  dbf::Table materias_;
  dbf::Table oferta_;
  MateriaFields materia_;
  OfertaMateriaFields ofertada_;
  UsedAbbreviations abbreviations_;
  // Each subject key's abbreviation, by the key's number in subjectKeys_.
  TextSet subjectKeys_;
  std::vector<std::u16string> subjectAbbreviations_;
  // Each subject key's first name, and the files read so far with the
  // offset of their line numbers.
  HashedFirstNames names_;
  std::vector<std::pair<std::string, long>> files_;
  long lastLine_ = 0;
};

void ReadCentro(ImportStepContext& context, SubjectWriter& writer, XadeCsvReader& reader) {
  ReadXadeHeader(context, reader);
  XadeLine line;
  while (reader.ReadLine(line)) {
    writer.ReportProgress(reader);
    writer.SubjectLine(line);
  }
}

// The general offer lists every school's subjects: only those of the
// imported courses, and those of a task, belong to this school.
void ReadXeral(ImportStepContext& context, SubjectWriter& writer, const std::filesystem::path& file) {
  XadeCsvReader reader(file);
  dbf::Table cursos(context.htemp, kCursosTable);
  cursos.Open();
  RequireLayout(cursos, CursosTableDef());
  const int codeWidth = FieldWidth(CursosTableDef(), "CODCURSO");
  const dbf::FieldIndex codCurso = cursos.Field("CODCURSO");

  ReadXadeHeader(context, reader);
  XadeLine line;
  while (reader.ReadLine(line)) {
    writer.ReportProgress(reader);
    const bool imported = cursos.Locate({codCurso}, {StoredText(line.Field(1), codeWidth)});
    if (imported || line.Field(2) != u"0") {
      writer.SubjectLine(line);
    } else {
      context.log.RowLeftOut(LeftOutReason::CourseNotImported, reader.DisplayName(), reader.LineNumber(),
                             line.Field(1));
    }
  }
  cursos.Close();
}

void ReadActividades(ImportStepContext& context, SubjectWriter& writer, const std::filesystem::path& file) {
  XadeCsvReader reader(file);
  ReadXadeHeader(context, reader);
  XadeLine line;
  while (reader.ReadLine(line)) {
    writer.ReportProgress(reader);
    writer.ActivityLine(line);
  }
}

}  // namespace

void LeerMaterias(ImportStepContext& context) {
  const auto centro = RequiredXadeFile(context, "materiasHorarioOfertaCentro.csv", texts::kNoMateriasCentro);
  if (!centro) return;
  // Opened before the tables are touched: an unreadable offer leaves the
  // tables of an earlier import as they were.
  XadeCsvReader centroReader(*centro);
  SubjectWriter writer(context);
  ReadCentro(context, writer, centroReader);

  const auto xeral = RequiredXadeFile(context, "materiasHorarioOfertaXeral.csv", texts::kNoMateriasXeral);
  if (!xeral) {
    writer.Close();
    return;
  }
  ReadXeral(context, writer, *xeral);

  const auto actividades = RequiredXadeFile(context, "actividadesProfesor.csv", texts::kNoActividades);
  if (!actividades) {
    writer.Close();
    return;
  }
  ReadActividades(context, writer, *actividades);
  writer.Close();
}

}  // namespace ludaro
