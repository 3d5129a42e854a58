#pragma once

// The timetable as XADE receives it, kept from the lines the export writes
// so that the office can look at it before uploading HORARIO.CSV: a weekly
// grid per group or subgroup, per teacher and per classroom, and the checks
// that find someone or something in two places at once.
//
// What counts as a clash follows real school data: lines of one subject in
// one room at one hour are one class, however many teachers give it or
// groups share it. A teacher is in two places when their lines at one hour
// name two subjects or two rooms; a room holds two classes when its lines at
// one hour name two subjects (a line without a room is in no room); a group
// or subgroup has two classes when its lines at one hour name two subjects,
// or when the whole group has a subject while one of its subgroups has
// another. The subgroups of a group, each in a class of its own at one hour,
// are the ordinary split of a group and no clash.
//
// Each line is kept as a few numbers into tables of the texts it names, so
// a timetable of a hundred thousand lines stays a few megabytes.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "common/session/run_log.h"

namespace ludaro {

struct ReportSection;

class TimetableView {
 public:
  void Hours(const std::vector<std::u16string>& starts);
  void Line(const TimetableLine& line);
  void Skipped(LeftOutReason reason, std::u16string_view group, std::u16string_view subject,
               std::u16string_view teacher, double sessions);

  // Nothing was told: the run wrote no timetable.
  bool empty() const { return lines_.empty() && skipped_.empty() && starts_.names.empty(); }

  // The section of the report: its contents, the checks, the hours a week
  // of each teacher and group, and one grid per group, teacher and room.
  ReportSection Section() const;

 private:
  // Each distinct text once, numbered in the order first seen. Looked up
  // for every line written, so an open table of numbers into `texts`
  // rather than a node per text.
  struct Names {
    std::uint32_t Id(std::u16string_view text);
    std::vector<std::string> names;  // UTF-8
    std::vector<std::u16string> texts;
    std::vector<std::uint32_t> slots;  // id + 1, or 0 when free; a power of two long
  };
  // `unit` tells a subgroup from another of the same name in another group.
  struct Entry {
    std::uint32_t group, parent, unit, subject, teacher, room, start;
    std::uint8_t day;
  };
  struct SkippedCount {
    std::uint64_t rows = 0;
    double sessions = 0;
  };
  enum class View { Group, Teacher, Room };
  struct Layout;

  ReportSection ChecksSection(const Layout& layout) const;
  ReportSection TotalsSection(const Layout& layout) const;
  ReportSection GridsSection(const Layout& layout, View view) const;
  std::string EntryText(const Entry& entry) const;
  // A group's text; a subgroup's with its group's.
  std::string UnitName(std::uint32_t unit) const;

  Names starts_, groups_, subjects_, teachers_, rooms_;
  std::uint32_t templateHours_ = 0;  // the first ids of `starts_` are the template's
  std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> unitIds_;  // (group, parent) to unit
  std::vector<std::pair<std::uint32_t, std::uint32_t>> units_;
  std::vector<Entry> lines_;
  std::map<std::tuple<int, std::u16string, std::u16string, std::u16string>, SkippedCount> skipped_;
};

}  // namespace ludaro
