#include "common/session/run_report.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

#include "common/error.h"
#include "common/texts.h"
#include "common/utf.h"
#include "common/version.h"

namespace ludaro {
namespace {

struct ReasonText {
  const char* heading;
  const char* detail;  // "%s" the value the line was left out for
  // How the XADE files are written, not a loss: told as one count in the
  // summary, singular then plural, instead of a list.
  const char* normalOne;
  const char* normalMany;
};

// In the order of LeftOutReason, which is the order the steps run in.
constexpr ReasonText kLeftOutText[] = {
    // gruposCentro.csv holds the groups of every convocatoria of the school.
    {texts::kLeftOutOtherConvocatoria, texts::kLeftOutOtherConvocatoriaDetail, texts::kLeftOutOtherConvocatoriaOne,
     texts::kLeftOutOtherConvocatoriaMany},
    {texts::kLeftOutCourseNotFound, texts::kLeftOutCourseNotFoundDetail, nullptr, nullptr},
    // The subgroups of those groups follow them; a group left out for its
    // course is listed above.
    {texts::kLeftOutParentGroup, texts::kLeftOutParentGroupDetail, texts::kLeftOutParentGroupOne,
     texts::kLeftOutParentGroupMany},
    // The general offer lists the subjects of every course taught anywhere.
    {texts::kLeftOutCourseNotImported, texts::kLeftOutCourseNotImportedDetail, texts::kLeftOutCourseNotImportedOne,
     texts::kLeftOutCourseNotImportedMany},
    {texts::kLeftOutDuplicateActivity, texts::kLeftOutDuplicateActivityDetail, nullptr, nullptr},
    // profesoresGrupoCentro.csv has a line for each group a teacher teaches.
    {texts::kLeftOutDuplicateTeacher, texts::kLeftOutDuplicateTeacherDetail, texts::kLeftOutDuplicateTeacherOne,
     texts::kLeftOutDuplicateTeacherMany},
    {texts::kLeftOutDuplicateClassroom, texts::kLeftOutDuplicateClassroomDetail, nullptr, nullptr},
    {texts::kLeftOutUnplaced, texts::kLeftOutUnplacedDetail, nullptr, nullptr},
    {texts::kLeftOutUnknownTeacher, texts::kLeftOutUnknownTeacherDetail, nullptr, nullptr},
    {texts::kLeftOutUnknownSubject, texts::kLeftOutUnknownSubjectDetail, nullptr, nullptr},
};
static_assert(std::size(kLeftOutText) == static_cast<std::size_t>(LeftOutReason::UnknownSubject) + 1);

struct WarningText {
  const char* heading;
  // The line's text: "%s" in turn the code, the value and the other line;
  // none for the header warning, which has a text of its own.
  const char* detail;
};

// In the order of DataWarning.
constexpr WarningText kWarningText[] = {
    {texts::kWarnTeacherName, texts::kWarnTeacherNameDetail},
    {texts::kWarnCourseName, texts::kWarnCourseNameDetail},
    {texts::kWarnGroupName, texts::kWarnGroupNameDetail},
    {texts::kWarnSubjectName, texts::kWarnSubjectNameDetail},
    {texts::kWarnClassroomName, texts::kWarnClassroomNameDetail},
    {texts::kWarnTeacherWithoutGroup, texts::kWarnTeacherWithoutGroupDetail},
    {texts::kWarnGroupWithoutSubject, texts::kWarnGroupWithoutSubjectDetail},
    {texts::kWarnTemplateOrder, texts::kWarnTemplateOrderDetail},
    {texts::kWarnOutsideTemplate, texts::kWarnOutsideTemplateDetail},
    {texts::kHeaderHeading, nullptr},
};
static_assert(std::size(kWarningText) == static_cast<std::size_t>(DataWarning::HeaderNotXade) + 1);

const char* DeviationText(DeviationReason reason) {
  switch (reason) {
    case DeviationReason::Taken:
      return texts::kDeviationTaken;
    case DeviationReason::TooLong:
      return texts::kDeviationTooLong;
    case DeviationReason::Empty:
      return texts::kDeviationEmpty;
    case DeviationReason::CodePage:
      return texts::kDeviationCodePage;
  }
  return "";
}

std::string FileName(std::string_view file) { return std::filesystem::u8path(std::string(file)).filename().u8string(); }

std::string Cell(const std::string& text) { return text.empty() ? texts::kBlank : text; }

std::string Counted(std::uint64_t count, const char* one, const char* many) {
  return texts::Format(count == 1 ? one : many, {std::to_string(count)});
}

std::string Timestamp(std::time_t when) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &when);
#else
  localtime_r(&when, &local);
#endif
  char text[32];
  if (std::strftime(text, sizeof text, "%d/%m/%Y %H:%M", &local) == 0) return {};
  return text;
}

bool IsNormal(std::size_t reason) { return kLeftOutText[reason].normalOne != nullptr; }

// SOLUC rows that gave no line: the timetable's checks count them by group
// and subject, where a list of record numbers would say little.
bool ByTimetable(std::size_t reason) {
  return reason == static_cast<std::size_t>(LeftOutReason::UnplacedSession) ||
         reason == static_cast<std::size_t>(LeftOutReason::UnknownTeacher) ||
         reason == static_cast<std::size_t>(LeftOutReason::UnknownSubject);
}

// Where a run stopped, in the words of what it was doing, by the step it had
// started last.
constexpr std::pair<std::string_view, const char*> kStepText[] = {
    {"LeerConvocatorias", texts::kStopConvocatorias},
    {"LeerCursos", texts::kStopCursos},
    {"DatosNivel", texts::kStopNiveles},
    {"ComprobarNiveles", texts::kStopComprobarNiveles},
    {"GuardarCodificacion", texts::kStopGuardarNiveles},
    {"LeerGrupos", texts::kStopGrupos},
    {"LeerSubgrupos", texts::kStopSubgrupos},
    {"LeerMaterias", texts::kStopMaterias},
    {"LeerProfesores", texts::kStopProfesores},
    {"LeerAulas", texts::kStopAulas},
    {"CrearAsignaciones", texts::kStopAsignaciones},
    {"PlantillaCentro", texts::kStopPlantilla},
    {"Importar2", texts::kStopSoluc},
    {"EscribirHorarioCsv", texts::kStopHorarioCsv},
};

std::string WhereStopped(const std::string& step) {
  if (step.empty()) return texts::kStopBeforeStart;
  for (const auto& [name, text] : kStepText)
    if (name == step) return text;
  return texts::kStopSomewhere;
}

// The tables compared with the previous import, by the name the import gives them.
constexpr std::pair<std::string_view, const char*> kChangedTableText[] = {
    {"GRUPOST", texts::kChangedGroups},
    {"ASIGNOMT", texts::kChangedSubjects},
    {"PROFT", texts::kChangedTeachers},
    {"AULAT", texts::kChangedClassrooms},
};

std::string ChangedTableTitle(const std::string& table) {
  for (const auto& [name, text] : kChangedTableText)
    if (name == table) return text;
  return table + ".DBF";
}

// In the order of RowChange.
constexpr const char* kRowChangeText[] = {texts::kRowsAdded, texts::kRowsRemoved, texts::kRowsRenamed,
                                          texts::kRowsReabbreviated};
static_assert(std::size(kRowChangeText) == static_cast<std::size_t>(RowChange::Reabbreviated) + 1);

std::string ChangeDetail(RowChange change, const KeyedRow& before, const KeyedRow& after) {
  const auto text = [](std::u16string_view value) { return Cell(U16ToUtf8(value)); };
  switch (change) {
    case RowChange::Added:
      return texts::Format(texts::kChangedRow, {text(after.code), text(after.abbreviation), U16ToUtf8(after.name)});
    case RowChange::Removed:
      return texts::Format(texts::kChangedRow, {text(before.code), text(before.abbreviation), U16ToUtf8(before.name)});
    case RowChange::Renamed:
      return texts::Format(texts::kRenamedRow,
                           {text(after.code), text(after.abbreviation), U16ToUtf8(before.name), U16ToUtf8(after.name)});
    case RowChange::Reabbreviated:
      return texts::Format(texts::kReabbreviatedRow, {text(after.code), U16ToUtf8(after.name),
                                                      text(before.abbreviation), text(after.abbreviation)});
  }
  return {};
}

}  // namespace

std::string OneLine(const std::u16string& text) {
  std::u16string line;
  line.reserve(text.size());
  bool inBreak = false;
  for (const char16_t c : text) {
    if (c == u'\r' || c == u'\n') {
      if (!inBreak) line.push_back(u' ');
      inBreak = true;
    } else {
      line.push_back(c);
      inBreak = false;
    }
  }
  return U16ToUtf8(line);
}

RunReport::RunReport(ReportedDirection direction, std::time_t when) : direction_(direction), when_(when) {}

void RunReport::StepStarted(std::string_view step) { step_ = step; }

void RunReport::RowsWritten(std::string_view table, std::uint64_t count) {
  // Rows come in runs of one table, so the table of the last call is tried first.
  if (lastTable_ < rowsWritten_.size() && rowsWritten_[lastTable_].first == table) {
    rowsWritten_[lastTable_].second += count;
    return;
  }
  for (lastTable_ = 0; lastTable_ < rowsWritten_.size(); ++lastTable_) {
    if (rowsWritten_[lastTable_].first == table) {
      rowsWritten_[lastTable_].second += count;
      return;
    }
  }
  rowsWritten_.emplace_back(std::string(table), count);
}

void RunReport::Add(Group& group, std::string_view file, long line, std::string detail) {
  ++group.count;
  if (group.listed.size() < kListedPerReason) group.listed.push_back({FileName(file), line, std::move(detail)});
}

void RunReport::RowLeftOut(LeftOutReason reason, std::string_view file, long line, std::u16string_view detail) {
  Group& group = leftOut_[static_cast<std::size_t>(reason)];
  // The detail of a line past the listed ones is never read: not worth its conversion.
  if (group.listed.size() >= kListedPerReason || ByTimetable(static_cast<std::size_t>(reason))) {
    ++group.count;
    return;
  }
  Add(group, file, line, U16ToUtf8(detail));
}

void RunReport::AbbreviationDeviated(std::string_view table, DeviationReason reason, std::u16string_view natural,
                                     std::u16string_view stored) {
  deviations_.push_back({std::string(table), reason, U16ToUtf8(natural), U16ToUtf8(stored)});
}

void RunReport::DataWarned(DataWarning warning, std::string_view file, long line, std::u16string_view code,
                           std::u16string_view value, std::string_view otherFile, long otherLine) {
  Group& group = warnings_[static_cast<std::size_t>(warning)];
  // Two steps read the groups file: its header is told once.
  if (warning == DataWarning::HeaderNotXade)
    for (const auto& listed : group.listed)
      if (listed.file == FileName(file)) return;
  if (group.listed.size() >= kListedPerReason) {
    ++group.count;
    return;
  }
  std::string detail;
  if (warning == DataWarning::HeaderNotXade) {
    detail = texts::Format(texts::kHeaderDetail, {U16ToUtf8(code), U16ToUtf8(value)});
  } else {
    const std::string other =
        (otherFile.empty() ? std::string() : FileName(otherFile) + ":") + std::to_string(otherLine);
    detail = texts::Format(kWarningText[static_cast<std::size_t>(warning)].detail,
                           {Cell(U16ToUtf8(code)), U16ToUtf8(value), other});
  }
  Add(group, file, line, std::move(detail));
}

void RunReport::PreviousTableFound(std::string_view table, PreviousTable state, std::string_view why) {
  for (auto& changes : changes_) {
    if (changes.table == table) {
      changes.previous = state;
      changes.why = why;
      return;
    }
  }
  changes_.push_back({std::string(table), state, std::string(why), {}});
}

void RunReport::RowChanged(std::string_view table, RowChange change, const KeyedRow& before, const KeyedRow& after) {
  auto changes = std::find_if(changes_.begin(), changes_.end(), [&](const auto& c) { return c.table == table; });
  if (changes == changes_.end())
    changes = changes_.insert(changes_.end(), {std::string(table), PreviousTable::Read, {}, {}});
  Group& group = changes->rows[static_cast<std::size_t>(change)];
  if (group.listed.size() >= kListedPerReason) {
    ++group.count;
    return;
  }
  Add(group, {}, 0, ChangeDetail(change, before, after));
}

std::uint64_t RunReport::Changed(RowChange change) const {
  std::uint64_t count = 0;
  for (const auto& changes : changes_) count += changes.rows[static_cast<std::size_t>(change)].count;
  return count;
}

bool RunReport::NeedsALook() const {
  if (stop_ || Changed(RowChange::Reabbreviated) > 0) return true;
  for (const auto& group : warnings_)
    if (group.count > 0) return true;
  for (std::size_t reason = 0; reason < leftOut_.size(); ++reason)
    if (!IsNormal(reason) && leftOut_[reason].count > 0) return true;
  return false;
}

void RunReport::Setting(std::string name, std::string value) {
  for (auto& setting : settings_) {
    if (setting.first == name) {
      setting.second = std::move(value);
      return;
    }
  }
  settings_.emplace_back(std::move(name), std::move(value));
}

void RunReport::Said(std::string line) { said_.push_back(std::move(line)); }

void RunReport::FileWritten(std::string name, std::uint64_t lines) {
  filesWritten_.emplace_back(std::move(name), lines);
}

void RunReport::Stopped(std::string why, std::vector<std::string> details) {
  stop_ = Stop{step_, std::move(why), std::move(details)};
}

void RunReport::Ended(std::int32_t resultCode, std::optional<int> exitStatus) {
  resultCode_ = resultCode;
  exitStatus_ = exitStatus;
}

ReportDocument RunReport::Document() const {
  ReportDocument document;
  const bool import = direction_ == ReportedDirection::Import;
  document.title = import ? texts::kReportImportTitle : texts::kReportExportTitle;
  document.facts.push_back({texts::kFactProgram, "", std::string("Ludaro ") + kVersion, "", {}});
  document.facts.push_back({texts::kFactDate, "", Timestamp(when_), "", {}});
  for (const auto& [name, value] : settings_) document.facts.push_back({name, "", value, "", {}});
  document.sections.push_back(SummarySection());
  document.sections.push_back(RowsSection());
  if (!timetable_.empty()) document.sections.push_back(timetable_.Section());
  if (import) document.sections.push_back(ChangesSection());
  document.sections.push_back(LeftOutSection());
  if (import) document.sections.push_back(DeviationsSection());
  document.sections.push_back(WarningsSection());
  document.sections.push_back(MessagesSection());
  document.sections.push_back(CopySection());
  document.sections.push_back(NoteSection());
  return document;
}

void RunReport::CopyFailed(std::string_view what, std::string_view why) {
  std::pair<std::string, std::string> failure{std::string(what), std::string(why)};
  if (std::find(copyFailures_.begin(), copyFailures_.end(), failure) == copyFailures_.end())
    copyFailures_.push_back(std::move(failure));
}

ReportSection RunReport::CopySection() const {
  ReportSection section;
  section.id = "copia";
  section.title = texts::kReportSectionTitle;
  if (copiesFolder_.empty()) {
    if (copyFailures_.empty()) section.paragraphs.push_back(texts::kReportNothingCopied);
  } else {
    section.paragraphs.push_back(std::string(texts::kReportFolder) + " " + copiesFolder_);
    section.paragraphs.push_back(texts::kReportHowToRestore);
  }
  if (!copyFailures_.empty()) {
    section.paragraphs.push_back(texts::kReportFailed);
    for (const auto& [what, why] : copyFailures_) section.items.push_back({what, "", why, "", {}});
  }
  if (!droppedCodings_.empty()) {
    ReportSection dropped;
    dropped.id = "codificaciones-borradas";
    dropped.title = texts::kCodingsDroppedTitle;
    dropped.count = droppedCodings_.size();
    const bool lost = std::any_of(copyFailures_.begin(), copyFailures_.end(),
                                  [](const auto& failure) { return failure.first == "CURSOST2.DBF"; });
    dropped.paragraphs.push_back(lost || copiesFolder_.empty() ? texts::kCodingsDroppedNoCopy
                                                               : texts::kCodingsDroppedInCopy);
    dropped.paragraphs.push_back(texts::kCodingsDropped);
    for (const auto& course : droppedCodings_) dropped.items.push_back({"", "", course, "", {}});
    section.subsections.push_back(std::move(dropped));
  }
  return section;
}

ReportSection RunReport::SummarySection() const {
  const bool import = direction_ == ReportedDirection::Import;
  ReportSection summary;
  summary.id = "resumen";
  summary.title = texts::kSummaryTitle;
  summary.foldable = false;
  if (stop_) {
    ReportItem result{
        texts::kSummaryResult,
        "",
        texts::Format(import ? texts::kImportStopped : texts::kExportStopped, {WhereStopped(stop_->step), stop_->why}),
        "",
        {}};
    for (const auto& detail : stop_->details) result.children.push_back({"", "", detail, "", {}});
    summary.items.push_back(std::move(result));
  } else {
    summary.items.push_back(
        {texts::kSummaryResult, "", import ? texts::kImportFinished : texts::kExportFinished, "", {}});
  }
  if (resultCode_) {
    std::string meaning = *resultCode_ == 1    ? texts::kResultOne
                          : *resultCode_ == -1 ? texts::kResultMinusOne
                                               : texts::kResultZero;
    if (import) meaning += std::string(". ") + (*resultCode_ == 1 ? texts::kHoraliaTakes : texts::kHoraliaKeeps);
    summary.items.push_back({texts::kSummaryCode, "", meaning, "", {}});
  }
  if (exitStatus_) summary.items.push_back({texts::kSummaryExitStatus, "", std::to_string(*exitStatus_), "", {}});

  std::uint64_t rows = 0;
  for (const auto& written : rowsWritten_) rows += written.second;
  std::string rowsText =
      rowsWritten_.size() == 1
          ? texts::Format(texts::kRowsInOneTable, {std::to_string(rows)})
          : texts::Format(texts::kRowsInTables, {std::to_string(rows), std::to_string(rowsWritten_.size())});
  for (const auto& [file, lines] : filesWritten_)
    rowsText += "; " + file + ": " + texts::Format(texts::kFileLines, {std::to_string(lines)});
  summary.items.push_back({texts::kRowsTitle, "", rowsText, "filas", {}});

  if (import && !changes_.empty()) {
    const bool first = std::all_of(changes_.begin(), changes_.end(),
                                   [](const auto& c) { return c.previous == PreviousTable::Missing; });
    const std::string changed =
        first ? texts::kFirstImport
              : texts::Format(
                    texts::kChangesCounts,
                    {std::to_string(Changed(RowChange::Added)), std::to_string(Changed(RowChange::Removed)),
                     std::to_string(Changed(RowChange::Renamed)), std::to_string(Changed(RowChange::Reabbreviated))});
    summary.items.push_back({texts::kChangesTitle, "", changed, "cambios", {}});
  }

  std::uint64_t leftOut = 0;
  for (std::size_t reason = 0; reason < leftOut_.size(); ++reason)
    if (!IsNormal(reason)) leftOut += leftOut_[reason].count;
  summary.items.push_back({texts::kLeftOutTitle, "", std::to_string(leftOut), "omitidas", {}});
  if (import)
    summary.items.push_back({texts::kDeviationsTitle, "", std::to_string(deviations_.size()), "abreviaturas", {}});

  std::uint64_t warned = 0;
  ReportItem warnings{texts::kWarningsTitle, "", "", "avisos", {}};
  for (std::size_t kind = 0; kind < warnings_.size(); ++kind) {
    if (warnings_[kind].count == 0) continue;
    warned += warnings_[kind].count;
    warnings.children.push_back({kWarningText[kind].heading,
                                 "",
                                 std::to_string(warnings_[kind].count),
                                 "aviso-" + std::to_string(kind + 1),
                                 {}});
  }
  warnings.text = std::to_string(warned);
  summary.items.push_back(std::move(warnings));
  if (!copiesFolder_.empty()) summary.items.push_back({texts::kSummaryCopied, "", copiesFolder_, "copia", {}});
  if (!copyFailures_.empty())
    summary.items.push_back({texts::kSummaryNotCopied, "", std::to_string(copyFailures_.size()), "copia", {}});
  if (!droppedCodings_.empty())
    summary.items.push_back(
        {texts::kCodingsDroppedTitle, "", std::to_string(droppedCodings_.size()), "codificaciones-borradas", {}});

  for (std::size_t reason = 0; reason < leftOut_.size(); ++reason) {
    if (!IsNormal(reason) || leftOut_[reason].count == 0) continue;
    summary.items.push_back(
        {"",
         "",
         Counted(leftOut_[reason].count, kLeftOutText[reason].normalOne, kLeftOutText[reason].normalMany),
         "",
         {}});
  }
  return summary;
}

ReportSection RunReport::ChangesSection() const {
  ReportSection section;
  section.id = "cambios";
  section.title = texts::kChangesTitle;
  if (std::all_of(changes_.begin(), changes_.end(),
                  [](const auto& c) { return c.previous == PreviousTable::Missing; })) {
    section.paragraphs.push_back(texts::kFirstImport);
    return section;
  }
  for (std::size_t t = 0; t < changes_.size(); ++t) {
    const TableChanges& changes = changes_[t];
    ReportSection table;
    table.id = "cambios-" + std::to_string(t + 1);
    table.title = ChangedTableTitle(changes.table);
    switch (changes.previous) {
      case PreviousTable::Missing:
        table.paragraphs.push_back(texts::kPreviousMissing);
        break;
      case PreviousTable::Unreadable:
        table.paragraphs.push_back(texts::Format(texts::kPreviousUnreadable, {changes.why}));
        break;
      case PreviousTable::Read:
        table.paragraphs.push_back(texts::kNotCompared);
        break;
      case PreviousTable::Compared:
        break;
    }
    for (std::size_t change = 0; change < changes.rows.size(); ++change) {
      const Group& rows = changes.rows[change];
      if (rows.count == 0) continue;
      ReportSection kind;
      kind.id = table.id + "-" + std::to_string(change + 1);
      kind.title = kRowChangeText[change];
      kind.count = rows.count;
      if (change == static_cast<std::size_t>(RowChange::Reabbreviated))
        kind.paragraphs.push_back(texts::kReabbreviatedNote);
      for (const auto& listed : rows.listed) kind.items.push_back({"", "", listed.detail, "", {}});
      kind.more = rows.count - rows.listed.size();
      table.subsections.push_back(std::move(kind));
    }
    if (changes.previous == PreviousTable::Compared && table.subsections.empty())
      table.paragraphs.push_back(texts::kChangesNone);
    section.subsections.push_back(std::move(table));
  }
  return section;
}

ReportSection RunReport::RowsSection() const {
  ReportSection section;
  section.id = "filas";
  section.title = texts::kRowsTitle;
  if (rowsWritten_.empty() && filesWritten_.empty()) {
    section.paragraphs.push_back(texts::kNoTableWritten);
    return section;
  }
  ReportTable table{{texts::kColumnTable, texts::kColumnRows}, {false, true}, {}};
  for (const auto& [name, rows] : rowsWritten_) table.rows.push_back({name + ".DBF", std::to_string(rows)});
  for (const auto& [file, lines] : filesWritten_)
    table.rows.push_back({file, texts::Format(texts::kFileLines, {std::to_string(lines)})});
  section.table = std::move(table);
  return section;
}

ReportSection RunReport::LeftOutSection() const {
  ReportSection section;
  section.id = "omitidas";
  section.title = texts::kLeftOutTitle;
  for (std::size_t reason = 0; reason < leftOut_.size(); ++reason) {
    if (leftOut_[reason].count == 0 || IsNormal(reason)) continue;
    section.subsections.push_back(GroupSection("omitidas-" + std::to_string(reason + 1), kLeftOutText[reason].heading,
                                               leftOut_[reason], kLeftOutText[reason].detail));
    if (ByTimetable(reason)) {
      section.subsections.back().more = 0;
      section.subsections.back().items.push_back({"", "", texts::kSkippedSeeTimetable, "horario-comprobaciones", {}});
    }
  }
  if (section.subsections.empty()) section.paragraphs.push_back(texts::kNothingLeftOut);
  return section;
}

ReportSection RunReport::GroupSection(std::string id, const char* title, const Group& group, const char* detail) {
  ReportSection section;
  section.id = std::move(id);
  section.title = title;
  section.count = group.count;
  for (const auto& listed : group.listed)
    section.items.push_back(
        {listed.file + ":" + std::to_string(listed.line), "", texts::Format(detail, {Cell(listed.detail)}), "", {}});
  section.more = group.count - group.listed.size();
  return section;
}

ReportSection RunReport::DeviationsSection() const {
  ReportSection section;
  section.id = "abreviaturas";
  section.title = texts::kDeviationsTitle;
  if (deviations_.empty()) {
    section.paragraphs.push_back(texts::kNoDeviation);
    return section;
  }
  ReportTable table{{texts::kColumnTable, texts::kColumnNatural, texts::kColumnStored, texts::kColumnReason},
                    {false, false, false, false},
                    {}};
  for (const auto& deviation : deviations_)
    table.rows.push_back(
        {deviation.table + ".DBF", Cell(deviation.natural), Cell(deviation.stored), DeviationText(deviation.reason)});
  section.table = std::move(table);
  return section;
}

ReportSection RunReport::WarningsSection() const {
  ReportSection section;
  section.id = "avisos";
  section.title = texts::kWarningsTitle;
  for (std::size_t kind = 0; kind < warnings_.size(); ++kind) {
    if (warnings_[kind].count == 0) continue;
    section.subsections.push_back(
        GroupSection("aviso-" + std::to_string(kind + 1), kWarningText[kind].heading, warnings_[kind], "%s"));
  }
  if (section.subsections.empty()) section.paragraphs.push_back(texts::kNoWarning);
  return section;
}

ReportSection RunReport::MessagesSection() const {
  ReportSection section;
  section.id = "mensajes";
  section.title = texts::kMessagesTitle;
  if (said_.empty()) section.paragraphs.push_back(texts::kNoMessage);
  for (const auto& line : said_) section.items.push_back({"", "", line, "", {}});
  return section;
}

ReportSection RunReport::NoteSection() const {
  ReportSection section;
  section.id = "nota";
  section.title = texts::kNoteTitle;
  if (direction_ == ReportedDirection::Import) {
    section.paragraphs.push_back(texts::kNoteImportUnchecked);
    section.paragraphs.push_back(texts::kNoteTeacherWithoutGroup);
    section.paragraphs.push_back(texts::kHeaderNote);
  } else {
    section.paragraphs.push_back(texts::kNoteTemplateOrder);
  }
  return section;
}

// ------------------------------------------------------------ the dialog

void ReportingDialog::Message(const std::u16string& text) {
  shown_.Message(text);
  report_.Said(OneLine(text));
}

bool ReportingDialog::Question(const std::u16string& caption, const std::u16string& text) {
  const bool answer = shown_.Question(caption, text);
  report_.Said(OneLine(caption) + ": " + OneLine(text) + " -> " +
               (answer ? texts::kCliAnswerYes : texts::kCliAnswerNo));
  return answer;
}

// ------------------------------------------------------------ the file

bool IsHtmlFile(const std::filesystem::path& file) {
  std::string extension = file.extension().u8string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".html" || extension == ".htm";
}

void WriteFileReplacing(const std::filesystem::path& file, std::string_view text) {
  std::filesystem::path temporary = file;
  temporary += ".new";
  const std::string name = file.u8string();
  {
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    if (!stream) {
      const std::filesystem::path folder = file.parent_path();
      std::error_code ignored;
      if (!folder.empty() && !std::filesystem::is_directory(folder, ignored))
        throw Error(texts::Format(texts::kNotWrittenNoFolder, {name, folder.u8string()}), name);
      throw Error(texts::Format(texts::kNotWritten, {name}), name);
    }
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.close();
    if (!stream) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw Error(texts::Format(texts::kNotWritten, {name}), name);
    }
  }
  std::error_code renameError;
  std::filesystem::rename(temporary, file, renameError);
  if (renameError) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw Error(texts::Format(texts::kReplaceFailed,
                              {name, texts::Format(texts::kSystemError, {std::to_string(renameError.value())})}),
                name);
  }
}

}  // namespace ludaro
