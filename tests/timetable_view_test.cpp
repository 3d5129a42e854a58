// The export report's timetable: the clash rule on the cases real schools
// have (groups joined, two teachers in one class, a group split into
// subgroups), and the grids and totals the office reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/session/run_report.h"

namespace ludaro {
namespace {

struct Line {
  int day;
  std::u16string start, group, parent, subject, teacher, room;
};

std::string ExportReport(const std::vector<Line>& lines) {
  RunReport report(ReportedDirection::Export, 0);
  report.TimetableHours({u"08:00", u"08:55"});
  for (const auto& line : lines)
    report.TimetableLineWritten({line.day, line.start, line.group, line.parent, line.subject, line.teacher, line.room});
  return report.Markdown();
}

bool HasLine(const std::string& report, const std::string& line) {
  return ("\n" + report + "\n").find("\n" + line + "\n") != std::string::npos;
}

constexpr const char* kTeacherClash = "#### Profesores en dos clases a la misma hora: 1";
constexpr const char* kRoomClash = "#### Aulas con dos clases a la misma hora: 1";
constexpr const char* kGroupClash = "#### Grupos o subgrupos con dos clases a la misma hora: 1";
constexpr const char* kClean = "Ningún profesor, aula, grupo ni subgrupo está en dos clases a la vez.";

TEST(TimetableChecksTest, TellsAClashOnlyWhereOneClassCannotBe) {
  const struct {
    const char* name;
    std::vector<Line> lines;
    std::vector<std::string> expected;  // every other clash heading must be absent
  } cases[] = {
      {"a teacher in two rooms",
       {{1, u"08:00", u"G1", u"", u"M1", u"T1", u"A1"}, {1, u"08:00", u"G2", u"", u"M1", u"T1", u"A2"}},
       {kTeacherClash,
        "- Luns 08:00: **T1** grupo G1, materia M1, profesor T1, aula A1; grupo G2, materia M1, profesor T1, aula "
        "A2"}},
      {"a teacher with two subjects in one room",
       {{2, u"08:55", u"G1", u"", u"M1", u"T1", u"A1"}, {2, u"08:55", u"G2", u"", u"M2", u"T1", u"A1"}},
       {kTeacherClash, kRoomClash,
        "- Martes 08:55: **A1** grupo G1, materia M1, profesor T1, aula A1; grupo G2, materia M2, profesor T1, aula "
        "A1"}},
      {"two groups of different subjects in one room",
       {{1, u"08:00", u"G1", u"", u"M1", u"T1", u"A1"}, {1, u"08:00", u"G2", u"", u"M2", u"T2", u"A1"}},
       {kRoomClash}},
      {"a group with two subjects",
       {{1, u"08:00", u"G1", u"", u"M1", u"T1", u"A1"}, {1, u"08:00", u"G1", u"", u"M2", u"T2", u"A2"}},
       {kGroupClash}},
      {"the whole group beside one of its subgroups",
       {{1, u"08:00", u"G1", u"", u"M1", u"T1", u"A1"}, {1, u"08:00", u"G1-D", u"G1", u"M2", u"T2", u"A2"}},
       {kGroupClash,
        "- Luns 08:00: **G1** grupo G1, materia M1, profesor T1, aula A1; grupo G1-D (G1), materia M2, profesor T2, "
        "aula "
        "A2"}},
      {"groups joined: one teacher, one subject, one room",
       {{1, u"08:00", u"G1", u"", u"M1", u"T1", u"A1"}, {1, u"08:00", u"G2", u"", u"M1", u"T1", u"A1"}},
       {kClean}},
      {"two teachers in one class",
       {{1, u"08:00", u"G1", u"", u"M1", u"T1", u"A1"}, {1, u"08:00", u"G1", u"", u"M1", u"T2", u"A1"}},
       {kClean}},
      {"the subgroups of a group, each in a class of its own",
       {{1, u"08:00", u"G1-A", u"G1", u"M1", u"T1", u"A1"}, {1, u"08:00", u"G1-B", u"G1", u"M2", u"T2", u"A2"}},
       {kClean, "Horas en que varios subgrupos de un grupo tienen cada uno su clase (lo normal, no es un choque): 1"}},
      {"subgroups of one name in two groups",
       {{1, u"08:00", u"Ref", u"G1", u"M1", u"T1", u"A1"}, {1, u"08:00", u"Ref", u"G2", u"M2", u"T2", u"A2"}},
       {kClean}},
      {"lines without a room are in no room",
       {{1, u"08:00", u"G1", u"", u"M1", u"T1", u""}, {1, u"08:00", u"G2", u"", u"M2", u"T2", u""}},
       {kClean}},
      {"the same teacher at two hours or on two days",
       {{1, u"08:00", u"G1", u"", u"M1", u"T1", u"A1"},
        {1, u"08:55", u"G2", u"", u"M2", u"T1", u"A2"},
        {2, u"08:00", u"G3", u"", u"M3", u"T1", u"A3"}},
       {kClean}},
      {"a line without a start time is told, never compared",
       {{1, u"", u"G1", u"", u"M1", u"T1", u"A1"}, {1, u"", u"G2", u"", u"M2", u"T1", u"A2"}},
       {"#### Líneas sin día o sin hora de inicio: 2", "- Luns: grupo G1, materia M1, profesor T1, aula A1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string report = ExportReport(c.lines);
    for (const auto& line : c.expected) EXPECT_TRUE(HasLine(report, line)) << "missing: " << line << "\n" << report;
    for (const std::string heading : {kTeacherClash, kRoomClash, kGroupClash}) {
      if (std::find(c.expected.begin(), c.expected.end(), heading) != c.expected.end()) continue;
      // Without its count: no such heading at all.
      EXPECT_EQ(report.find(heading.substr(0, heading.size() - 3)), std::string::npos) << report;
    }
  }
}

// A synthetic school of a hundred thousand groups must not print a hundred
// thousand pages: lists and grids stop, the counts do not.
TEST(TimetableChecksTest, LongListsAndGridsStopButEveryClashIsCounted) {
  std::vector<Line> lines;
  for (int i = 0; i < 201; ++i) {
    const std::u16string start = {char16_t(u'0' + i / 60 / 10), char16_t(u'0' + i / 60 % 10), u':',
                                  char16_t(u'0' + i % 60 / 10), char16_t(u'0' + i % 60 % 10)};
    lines.push_back({1, start, u"G1", u"", u"M1", u"T1", u"A1"});
    lines.push_back({1, start, u"G2", u"", u"M1", u"T1", u"A2"});
  }
  for (int i = 0; i < 401; ++i)
    lines.push_back({2, u"08:00",
                     u"H" + std::u16string(1, char16_t(u'0' + i / 100)) +
                         std::u16string(1, char16_t(u'0' + i / 10 % 10)) + std::u16string(1, char16_t(u'0' + i % 10)),
                     u"", u"M1", u"T" + std::u16string(1, char16_t(u'A' + i % 20)), u""});
  const std::string report = ExportReport(lines);
  for (const char* line : {"#### Profesores en dos clases a la misma hora: 201", "- … y 1 más",
                           "Se muestran las primeras 400 hojas de 403, por orden alfabético."})
    EXPECT_TRUE(HasLine(report, line)) << "missing: " << line;
  EXPECT_EQ(report.find("**Grupo H400**"), std::string::npos);
}

TEST(TimetableGridTest, DaysHoursAndTotalsFollowTheLinesWritten) {
  const std::string report = ExportReport({
      {1, u"08:00", u"G1", u"", u"M1", u"T1", u"A1"},
      {1, u"08:00", u"G2", u"", u"M1", u"T1", u"A1"},
      {6, u"08:30", u"G1", u"", u"M2", u"T2", u""},
      {2, u"", u"G1", u"", u"M1", u"T1", u"A1"},
  });
  for (const char* line : {
           // Saturday only because it is used; a half hour between the template's hours.
           "**Grupo G1**",
           "| Hora | Luns | Martes | Mércores | Xoves | Venres | Sábado |",
           "| 08:00 | M1 (T1 · A1) |  |  |  |  |  |",
           "| 08:30 |  |  |  |  |  | M2 (T2 · sin aula) |",
           "| 08:55 |  |  |  |  |  |  |",
           "| Sin hora |  | M1 (T1 · A1) |  |  |  |  |",
           "Materias: M1 2 h, M2 1 h",
           // The teacher's view shows both groups of the joined class.
           "**Profesor: T1**",
           "| 08:00 | M1 (G1 · A1); M1 (G2 · A1) |  |  |  |  |  |",
           "**Aula A1**",
           // A class shared by two groups is one hour of its teacher's week.
           "| T1 | 2 |",
           "| G1 | 3 |",
           "| G2 | 1 |",
       })
    EXPECT_TRUE(HasLine(report, line)) << "missing: " << line << "\n" << report;
  EXPECT_EQ(report.find("Domingo"), std::string::npos);
  EXPECT_EQ(report.find("**Aula **"), std::string::npos) << "a line without a room has no room's grid";
}

TEST(TimetableGridTest, TheHtmlPageGivesEachGridAPageACaptionAndHeadedCells) {
  RunReport report(ReportedDirection::Export, 0);
  report.TimetableHours({u"08:00"});
  report.TimetableLineWritten({1, u"08:00", u"G<1>", u"", u"M1", u"T1", u"A1"});
  const std::string page = report.Html();
  for (const char* markup : {
           "@page horario { size: A4 landscape;",
           "<section class=\"rejilla\" id=\"horario-grupo-1\">",
           "<caption>Grupo G&lt;1&gt;</caption>",
           "<th scope=\"col\">Hora</th><th scope=\"col\">Luns</th>",
           "<tr><th scope=\"row\">08:00</th><td><div class=\"clase c0\"><b>M1</b> T1 · A1</div></td>",
           "<a href=\"#horario-grupo-1\">Grupo G&lt;1&gt;</a>",
           "Materias: <div class=\"clase c0\"><b>M1</b> 1 h</div>",
       })
    EXPECT_NE(page.find(markup), std::string::npos) << "missing: " << markup << "\n" << page;
  EXPECT_EQ(page.find("<script"), std::string::npos);
}

TEST(TimetableGridTest, TheImportReportHasNoTimetable) {
  RunReport report(ReportedDirection::Import, 0);
  EXPECT_EQ(report.Markdown().find("Horario que recibe XADE"), std::string::npos);
  EXPECT_EQ(report.Html().find("@page horario"), std::string::npos);
}

}  // namespace
}  // namespace ludaro
