#pragma once

// What a direction did, told as plain facts to whoever keeps an account of
// it: rows written, input lines left out and why, abbreviations that could
// not be what their row would have made of them. The directions call it on
// every row, so an implementation must keep each call cheap; the default one
// ignores everything, which is what the window and most tests want.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ludaro {

// Why a line of an input file gave no row.
enum class LeftOutReason {
  OtherConvocatoria,    // a group of a convocatoria other than the chosen one
  CourseNotFound,       // a group whose course the course table lacks
  ParentGroupNotFound,  // a subgroup whose group was not imported
  CourseNotImported,    // a subject of the general offer for a course not imported, and no task
  DuplicateActivity,    // an activity whose code a subject or an earlier activity holds
  DuplicateTeacher,     // a teacher whose employee code an earlier line had
  DuplicateClassroom,   // a classroom whose code an earlier line had
  UnplacedSession,      // a SOLUC row of day 0: Horalia did not place it
  UnknownTeacher,       // a SOLUC row whose teacher PROFT lacks
  UnknownSubject,       // a SOLUC row whose subject ASIGNOMT2 lacks for the group's course
};

// Something in the input that a user must look at, though the run goes on
// and writes what it would have written anyway.
enum class DataWarning {
  TeacherNameDiffers,      // an employee code seen before with another name; this one is not stored
  CourseNameDiffers,       // a course code of the chosen convocatoria seen before with another name
  GroupNameDiffers,        // a group code of the chosen convocatoria seen before with another name
  SubjectNameDiffers,      // a subject key seen before with another name; ASIGNOMT keeps the first
  ClassroomNameDiffers,    // a classroom code seen before with another name; this one is not stored
  TeacherWithoutGroup,     // no line of the teacher names a group
  GroupWithoutSubject,     // a group whose course the subject offer does not list
  TemplateOutOfOrder,      // an hour of the template starts before the one above it ends or starts
  SessionOutsideTemplate,  // a SOLUC row placed at an hour the template (or DIASHORAST) lacks
  HeaderNotXade,  // a XADE file's header is not XADE's (a spreadsheet saved it): `code` the cause, `value` the header
};

// Why a stored abbreviation differs from the one its row would naturally have.
enum class DeviationReason {
  Taken,     // another row had it already (letter case aside)
  TooLong,   // cut to the width of the field
  Empty,     // nothing to build it from
  CodePage,  // a character the ANSI code page lacks became '?'
};

// One line of the timetable as XADE receives it, in XADE's texts: `day` 1
// (Luns) to 7, the start time (empty when it has none), the group or
// subgroup and, for a subgroup, the group it belongs to (else empty).
struct TimetableLine {
  int day = 0;
  std::u16string_view start;
  std::u16string_view group;
  std::u16string_view parentGroup;
  std::u16string_view subject;
  std::u16string_view teacher;
  std::u16string_view room;
};

// How a row keyed by its XADE code differs from the previous import's.
enum class RowChange {
  Added,          // a code the previous table lacked
  Removed,        // a code the new table lacks
  Renamed,        // the same code with another name
  Reabbreviated,  // the same code with another abbreviation, which Horalia's timetable refers to
};

// A row of a table as the comparison with the previous import sees it.
struct KeyedRow {
  std::u16string_view code;
  std::u16string_view abbreviation;
  std::u16string_view name;
};

// What became of the previous import's table in the comparison with the new one.
enum class PreviousTable {
  Read,        // read before the run replaced it
  Missing,     // there was none
  Unreadable,  // damaged or of an unknown layout (or the new one could not be read back): not compared
  Compared,    // the new table is complete and every change of it was told
};

class RunLog {
 public:
  virtual ~RunLog() = default;

  // A step of the direction begins; an error from here on happened in it.
  virtual void StepStarted(std::string_view) {}
  // `count` more rows posted to the working table `table` (its name without
  // extension).
  virtual void RowsWritten(std::string_view /*table*/, std::uint64_t /*count*/) {}
  void RowWritten(std::string_view table) { RowsWritten(table, 1); }
  // Line (or, for a table, record number) `line` of `file` gave no row.
  // `detail` is the value the decision turned on: the convocatoria, course,
  // group, code or key it names.
  virtual void RowLeftOut(LeftOutReason, std::string_view /*file*/, long /*line*/, std::u16string_view /*detail*/) {}
  virtual void AbbreviationDeviated(std::string_view /*table*/, DeviationReason, std::u16string_view /*natural*/,
                                    std::u16string_view /*stored*/) {}
  // Line (or record) `line` of `file` deserves a look. `code` is what it is
  // about (an employee, course, group, subject or classroom code, an hour),
  // `value` what this line says of it (the other name, a start time), and
  // `otherLine` the line or record it disagrees with, or 0, in `otherFile`
  // when that is not empty, else in `file`.
  virtual void DataWarned(DataWarning, std::string_view /*file*/, long /*line*/, std::u16string_view /*code*/,
                          std::u16string_view /*value*/, std::string_view /*otherFile*/, long /*otherLine*/) {}
  // The start times of the hour template, in its order: the rows of the
  // timetable's weekly grids.
  virtual void TimetableHours(const std::vector<std::u16string>& /*starts*/) {}
  // A line written to the timetable XADE receives.
  virtual void TimetableLineWritten(const TimetableLine&) {}
  // A SOLUC row that gave no line (day 0, or a teacher or subject unknown),
  // by its group (XADE's text where known) and Horalia's abbreviations of
  // subject and teacher; `sessions` is the hours it stood for.
  virtual void TimetableRowSkipped(LeftOutReason, std::u16string_view /*group*/, std::u16string_view /*subject*/,
                                   std::u16string_view /*teacher*/, double /*sessions*/) {}
  // The previous import's `table` (without extension) before the run
  // rebuilt it; `why` says what was wrong with an unreadable one.
  virtual void PreviousTableFound(std::string_view /*table*/, PreviousTable, std::string_view /*why*/) {}
  // A row of `table` differs from the previous import's of the same code;
  // `before` is empty for an added row, `after` for a removed one.
  virtual void RowChanged(std::string_view /*table*/, RowChange, const KeyedRow& /*before*/,
                          const KeyedRow& /*after*/) {}
  // The files the run replaces are copied first into `folder` (UTF-8).
  virtual void CopiesKeptIn(std::string_view /*folder*/) {}
  // Something of the safety copy (a file, an old copy) could not be done:
  // `why`, in the user's words. The run goes on.
  virtual void CopyFailed(std::string_view /*what*/, std::string_view /*why*/) {}
  // "Cancelar" on the recovery question dropped the saved coding of these
  // courses, which the chosen convocatoria does not have.
  virtual void CodingsDropped(const std::vector<std::string>& /*courses*/) {}
};

// The log that keeps nothing.
inline RunLog& NullRunLog() {
  static RunLog log;
  return log;
}

}  // namespace ludaro
