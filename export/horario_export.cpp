#include "export/horario_export.h"

#include <cmath>
#include <optional>

#include "common/error.h"
#include "common/utf.h"
#include "export/plantilla.h"

namespace ludaro {
namespace {

constexpr std::uint64_t kProgressRows = 4096;
constexpr std::size_t kHoraIniWidth = 5;

std::u16string Decimal(std::int64_t number) { return Utf8ToU16(std::to_string(number)); }

// The slot of DIASHORAST where a fractional block starts: hours count two
// slots each, and a block starting half way through an hour takes the second.
std::optional<std::int64_t> SlotOfFractionalBlock(float hora) {
  const float whole = std::trunc(hora);
  // Beyond this no timetable has slots, and the arithmetic stays exact.
  if (std::fabs(whole) > 1e9f) return std::nullopt;
  const auto wholeNumber = static_cast<std::int64_t>(whole);
  return hora == whole ? 2 * wholeNumber - 1 : 2 * wholeNumber;
}

struct Grupo {
  std::u16string texto;
  std::u16string codCurso;
  std::u16string padre;  // the group of a subgroup; empty for a group
};

// The fields the timetable's lines are made of, found once in each table.
struct Fields {
  Fields(const HorarioFuentes& fuentes, const dbf::Table& horario)
      : dia(fuentes.soluc.Field("DIA")),
        hora(fuentes.soluc.Field("HORA")),
        sesiones(fuentes.soluc.Field("SESIONES")),
        asig(fuentes.soluc.Field("ASIG")),
        aula(fuentes.soluc.Field("AULA")),
        prof(fuentes.soluc.Field("PROF")),
        codGrupo(fuentes.soluc.Field("CODGRUPO")),
        profesorNombre(fuentes.profesores.Field("NOMBRE")),
        grupoAbrev(fuentes.grupos.Field("ABREV")),
        grupoSubgrupo(fuentes.grupos.Field("NOMEABREVSUBGRUXADE")),
        grupoGrupo(fuentes.grupos.Field("NOMEABREVGRUPXADE")),
        grupoCurso(fuentes.grupos.Field("CODCURSOXADE")),
        asignaturaCod(fuentes.asignaturas.Field("COD")),
        asignaturaCurso(fuentes.asignaturas.Field("CODCURSO")),
        asignaturaXade(fuentes.asignaturas.Field("ABREVXADE")),
        diaHorasDia(fuentes.diasHoras.Field("DIA")),
        diaHorasHora(fuentes.diasHoras.Field("HORA")),
        diaHorasDesde(fuentes.diasHoras.Field("HORADESDE")),
        nlin(horario.Field("NLIN")),
        diaSem(horario.Field("DIASEM")),
        horaIni(horario.Field("HORAINI")),
        grupoSubgru(horario.Field("GRUPO_SUBGRU")),
        materia(horario.Field("MATERIA")),
        profesor(horario.Field("PROFESOR")),
        reservado(horario.Field("RESERVADO")),
        horarioAula(horario.Field("AULA")) {}
  // SOLUC
  dbf::FieldIndex dia, hora, sesiones, asig, aula, prof, codGrupo;
  // the teachers, groups, subjects and DIASHORAST
  dbf::FieldIndex profesorNombre, grupoAbrev, grupoSubgrupo, grupoGrupo, grupoCurso, asignaturaCod, asignaturaCurso,
      asignaturaXade, diaHorasDia, diaHorasHora, diaHorasDesde;
  // the timetable written
  dbf::FieldIndex nlin, diaSem, horaIni, grupoSubgru, materia, profesor, reservado, horarioAula;
};

Grupo FindGrupo(dbf::Table& grupos, const Fields& fields, const std::u16string& codGrupo) {
  if (!grupos.Locate({fields.grupoAbrev}, {codGrupo})) return {};
  std::u16string subgrupo = grupos.AsString(fields.grupoSubgrupo);
  std::u16string grupo = grupos.AsString(fields.grupoGrupo);
  if (subgrupo.empty()) return {std::move(grupo), grupos.AsString(fields.grupoCurso), {}};
  return {std::move(subgrupo), grupos.AsString(fields.grupoCurso), std::move(grupo)};
}

// How the report names the group of a row: XADE's text, or Horalia's code when GRUPOST lacks it.
std::u16string NombreGrupo(const Grupo& grupo, const std::u16string& codGrupo) {
  return grupo.texto.empty() ? codGrupo : grupo.texto;
}

// "HH:MM" (or "H:MM") as minutes after midnight; nothing for any other text.
std::optional<int> MinutesOf(const std::u16string& time) {
  const std::size_t colon = time.find(u':');
  if (colon == std::u16string::npos || colon == 0 || colon > 2 || time.size() != colon + 3) return std::nullopt;
  int minutes = 0;
  for (std::size_t i = 0; i < time.size(); ++i) {
    if (i == colon) continue;
    if (time[i] < u'0' || time[i] > u'9') return std::nullopt;
    minutes = minutes * 10 + (time[i] - u'0');
  }
  const int hours = minutes / 100;
  const int rest = minutes % 100;
  if (hours > 23 || rest > 59) return std::nullopt;
  return hours * 60 + rest;
}

}  // namespace

const dbf::TableDef& HorarioTableDef() {
  static const dbf::TableDef definition{{
                                            dbf::FieldDef::Integer("NLIN"),
                                            dbf::FieldDef::Text("DIASEM", 10),
                                            dbf::FieldDef::Text("HORAINI", kHoraIniWidth),
                                            dbf::FieldDef::Text("GRUPO_SUBGRU", 200),
                                            dbf::FieldDef::Text("MATERIA", 200),
                                            dbf::FieldDef::Text("PROFESOR", 200),
                                            dbf::FieldDef::Text("RESERVADO", 50),
                                            dbf::FieldDef::Text("AULA", 100),
                                        },
                                        {}};
  return definition;
}

std::u16string NombreDia(std::int64_t dia) {
  static const char16_t* const kNames[] = {u"Luns", u"Martes", u"Mércores", u"Xoves", u"Venres", u"Sábado", u"Domingo"};
  return dia >= 1 && dia <= 7 ? kNames[dia - 1] : u"";
}

std::vector<std::u16string> LeerHorasInicio(const std::filesystem::path& htemp, RunLog& log) {
  dbf::Table plantilla(htemp, kPlantillaTable);
  plantilla.SetIndexName(kPlantillaTag);
  plantilla.Open();
  const std::string file = plantilla.path().u8string();
  std::vector<std::u16string> horas;
  horas.reserve(plantilla.RecordCount());
  // The hour above: where it starts and ends, in minutes, and its record.
  std::optional<int> lastStart;
  std::optional<int> lastEnd;
  long lastRecord = 0;
  const dbf::FieldIndex horaIni = plantilla.Field("HORAINI");
  const dbf::FieldIndex horaFin = plantilla.Field("HORAFIN");
  const dbf::FieldIndex hora = plantilla.Field("HORA");
  for (plantilla.First(); !plantilla.Eof(); plantilla.Next()) {
    horas.push_back(plantilla.AsString(horaIni));
    const auto start = MinutesOf(horas.back());
    const auto end = MinutesOf(plantilla.AsString(horaFin));
    const auto record = static_cast<long>(plantilla.RecNo());
    if (start && ((lastStart && *start <= *lastStart) || (lastEnd && *start < *lastEnd)))
      log.DataWarned(DataWarning::TemplateOutOfOrder, file, record, plantilla.AsString(hora), horas.back(), {},
                     lastRecord);
    // An hour without a time of its own is passed over, not compared.
    if (start) {
      lastStart = start;
      lastEnd = end;
      lastRecord = record;
    }
  }
  plantilla.Close();
  log.TimetableHours(horas);
  return horas;
}

std::uint64_t LlenarHorario(HorarioFuentes& fuentes, const std::vector<std::u16string>& horasInicio,
                            dbf::Table& horario, UserDialog& dialog, RunLog& log) {
  dbf::Table& soluc = fuentes.soluc;
  const std::string solucFile = soluc.path().u8string();
  std::uint64_t lineas = 0;
  std::uint64_t filas = 0;
  std::vector<std::u16string> inicios;
  const Fields fields(fuentes, horario);
  for (soluc.First(); !soluc.Eof(); soluc.Next()) {
    if (++filas % kProgressRows == 0) dialog.Progress(u"Horario", filas);
    const std::int64_t dia = soluc.AsInteger(fields.dia);
    const std::u16string asignatura = soluc.AsString(fields.asig);
    const std::u16string codGrupo = soluc.AsString(fields.codGrupo);
    const std::u16string prof = soluc.AsString(fields.prof);
    if (dia == 0) {
      log.RowLeftOut(LeftOutReason::UnplacedSession, solucFile, static_cast<long>(soluc.RecNo()), asignatura);
      log.TimetableRowSkipped(LeftOutReason::UnplacedSession,
                              NombreGrupo(FindGrupo(fuentes.grupos, fields, codGrupo), codGrupo), asignatura, prof,
                              soluc.AsFloat(fields.sesiones));
      continue;
    }

    const std::u16string aula = soluc.AsString(fields.aula);
    const std::u16string nombreDia = NombreDia(dia);
    const std::int64_t h = soluc.AsInteger(fields.hora);

    if (!fuentes.profesores.FindKey({prof})) {
      log.RowLeftOut(LeftOutReason::UnknownTeacher, solucFile, static_cast<long>(soluc.RecNo()), prof);
      log.TimetableRowSkipped(LeftOutReason::UnknownTeacher,
                              NombreGrupo(FindGrupo(fuentes.grupos, fields, codGrupo), codGrupo), asignatura, prof,
                              soluc.AsFloat(fields.sesiones));
      continue;
    }
    const std::u16string profesor = fuentes.profesores.AsString(fields.profesorNombre);

    const std::int64_t n = soluc.AsInteger(fields.sesiones);
    const auto nDecSesiones = static_cast<float>(soluc.AsFloat(fields.sesiones));
    const auto nDecHora = static_cast<float>(soluc.AsFloat(fields.hora));

    const Grupo grupo = FindGrupo(fuentes.grupos, fields, codGrupo);
    if (!fuentes.asignaturas.Locate({fields.asignaturaCod, fields.asignaturaCurso}, {asignatura, grupo.codCurso})) {
      log.RowLeftOut(LeftOutReason::UnknownSubject, solucFile, static_cast<long>(soluc.RecNo()),
                     asignatura + u", curso " + grupo.codCurso);
      log.TimetableRowSkipped(LeftOutReason::UnknownSubject, NombreGrupo(grupo, codGrupo), asignatura, prof,
                              soluc.AsFloat(fields.sesiones));
      continue;
    }
    const std::u16string materia = fuentes.asignaturas.AsString(fields.asignaturaXade);

    inicios.clear();
    if (nDecSesiones - std::trunc(nDecSesiones) == 0.0f) {
      for (std::int64_t j = 0; j < n; ++j) {
        const std::int64_t position = h - 1 + j;
        if (position < 0 || position >= static_cast<std::int64_t>(horasInicio.size())) {
          log.DataWarned(
              DataWarning::SessionOutsideTemplate, solucFile, static_cast<long>(soluc.RecNo()), Decimal(position + 1),
              u"materia " + asignatura + u", grupo " + codGrupo + u": la plantilla no tiene esa hora", {}, 0);
          throw Error("List index out of bounds (" + std::to_string(position) + ")", soluc.path().string(),
                      static_cast<long>(filas));
        }
        inicios.push_back(horasInicio[static_cast<std::size_t>(position)]);
      }
    } else {
      std::u16string inicio;
      bool found = false;
      if (const auto slot = SlotOfFractionalBlock(nDecHora)) {
        found = fuentes.diasHoras.Locate({fields.diaHorasDia, fields.diaHorasHora}, {Decimal(dia), Decimal(*slot)});
        if (found) inicio = fuentes.diasHoras.AsString(fields.diaHorasDesde);
      }
      // Its line is written all the same, with no start time.
      if (!found)
        log.DataWarned(DataWarning::SessionOutsideTemplate, solucFile, static_cast<long>(soluc.RecNo()),
                       soluc.AsString(fields.hora),
                       u"materia " + asignatura + u", grupo " + codGrupo + u", día " + Decimal(dia) +
                           u": DIASHORAST.DBF no tiene esa media hora; la línea queda sin hora de inicio",
                       {}, 0);
      inicios.push_back(std::move(inicio));
    }

    for (const auto& inicio : inicios) {
      horario.Append();
      horario.SetInteger(fields.nlin, static_cast<std::int64_t>(++lineas));
      horario.SetString(fields.diaSem, nombreDia);
      horario.SetString(fields.horaIni, inicio);
      horario.SetString(fields.grupoSubgru, grupo.texto);
      horario.SetString(fields.materia, materia);
      horario.SetString(fields.profesor, profesor);
      horario.SetString(fields.reservado, u"");
      horario.SetString(fields.horarioAula, aula);
      horario.Post();
      log.RowWritten(kHorarioTable);
      // As HORAINI keeps it: a start time of DIASHORAST carries seconds the field has no room for.
      const std::u16string_view horaIni = std::u16string_view(inicio).substr(0, kHoraIniWidth);
      log.TimetableLineWritten({static_cast<int>(dia), horaIni, grupo.texto, grupo.padre, materia, profesor, aula});
    }
  }
  return lineas;
}

}  // namespace ludaro
