#include "common/session/timetable_view.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numeric>

#include "common/session/run_report.h"
#include "common/texts.h"
#include "common/utf.h"

namespace ludaro {
namespace {

// The colours the report's style sheet gives the classes c0 to c11.
constexpr std::size_t kPaletteSize = 12;

// A school has a few hundred groups, teachers and rooms at most; past these
// a list or a pile of printed pages says no more than its count, and would
// cost more than the export itself.
constexpr std::size_t kListedPerCheck = 200;
constexpr std::size_t kGridsPerView = 400;

constexpr std::array<const char*, 8> kDayNames = {"",      "Luns",   "Martes", "Mércores",
                                                  "Xoves", "Venres", "Sábado", "Domingo"};

// "HH:MM" or "H:MM" as minutes, so that rows follow the clock; any other text after every time.
int MinutesOf(const std::string& time) {
  const std::size_t colon = time.find(':');
  if (colon == std::string::npos || colon == 0 || colon > 2 || time.size() < colon + 3) return INT_MAX;
  int hours = 0;
  for (std::size_t i = 0; i < colon; ++i) {
    if (time[i] < '0' || time[i] > '9') return INT_MAX;
    hours = hours * 10 + (time[i] - '0');
  }
  if (time[colon + 1] < '0' || time[colon + 1] > '9' || time[colon + 2] < '0' || time[colon + 2] > '9') return INT_MAX;
  return hours * 60 + (time[colon + 1] - '0') * 10 + (time[colon + 2] - '0');
}

std::string Sessions(double sessions) {
  const double whole = std::round(sessions);
  if (std::fabs(sessions - whole) < 1e-6) return std::to_string(static_cast<long long>(whole));
  std::string text = std::to_string(static_cast<long long>(std::round(sessions * 10)));
  if (text.size() < 2) text.insert(0, "0");
  text.insert(text.size() - 1, ",");
  return text;
}

ReportSection Titled(std::string id, std::string title) {
  ReportSection section;
  section.id = std::move(id);
  section.title = std::move(title);
  return section;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const auto& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

}  // namespace

// Where each line goes in every grid, worked out once for the whole timetable.
struct TimetableView::Layout {
  std::vector<int> rowOfStart;    // by start id; -1 for a line without a start time
  std::vector<std::string> rows;  // the start times, by the clock
  std::vector<int> columnOfDay;   // by day 0 (none or not a day) to 7; -1 when not shown
  std::vector<std::string> columns;
  std::vector<std::size_t> colourOfSubject;
};

std::uint32_t TimetableView::Names::Id(std::u16string_view text) {
  // Kept at most half full, so a probe ends soon at a free slot.
  if (2 * (texts.size() + 1) > slots.size()) {
    slots.assign(std::max<std::size_t>(64, 2 * slots.size()), 0);
    for (std::uint32_t id = 0; id < texts.size(); ++id) {
      std::size_t at = std::hash<std::u16string_view>()(texts[id]) & (slots.size() - 1);
      while (slots[at] != 0) at = (at + 1) & (slots.size() - 1);
      slots[at] = id + 1;
    }
  }
  std::size_t at = std::hash<std::u16string_view>()(text) & (slots.size() - 1);
  for (; slots[at] != 0; at = (at + 1) & (slots.size() - 1))
    if (texts[slots[at] - 1] == text) return slots[at] - 1;
  const auto id = static_cast<std::uint32_t>(texts.size());
  slots[at] = id + 1;
  texts.emplace_back(text);
  names.push_back(U16ToUtf8(text));
  return id;
}

void TimetableView::Hours(const std::vector<std::u16string>& starts) {
  for (const auto& start : starts) starts_.Id(start);
  templateHours_ = static_cast<std::uint32_t>(starts_.names.size());
}

void TimetableView::Line(const TimetableLine& line) {
  const auto day = static_cast<std::uint8_t>(line.day >= 1 && line.day <= 7 ? line.day : 0);
  const std::uint32_t group = groups_.Id(line.group);
  const std::uint32_t parent = line.parentGroup.empty() ? UINT32_MAX : groups_.Id(line.parentGroup);
  const auto [at, added] = unitIds_.emplace(std::make_pair(group, parent), static_cast<std::uint32_t>(units_.size()));
  if (added) units_.emplace_back(group, parent);
  lines_.push_back({group, parent, at->second, subjects_.Id(line.subject), teachers_.Id(line.teacher),
                    rooms_.Id(line.room), starts_.Id(line.start), day});
}

void TimetableView::Skipped(LeftOutReason reason, std::u16string_view group, std::u16string_view subject,
                            std::u16string_view teacher, double sessions) {
  // A subject's row does not say whose it is when the subject is what is missing, and vice versa.
  const bool byTeacher = reason != LeftOutReason::UnplacedSession;
  SkippedCount& count = skipped_[{static_cast<int>(reason), std::u16string(group), std::u16string(subject),
                                  byTeacher ? std::u16string(teacher) : std::u16string()}];
  ++count.rows;
  count.sessions += sessions;
}

std::string TimetableView::UnitName(std::uint32_t unit) const {
  const auto& [group, parent] = units_[unit];
  return parent == UINT32_MAX ? groups_.names[group] : groups_.names[group] + " (" + groups_.names[parent] + ")";
}

std::string TimetableView::EntryText(const Entry& entry) const {
  const std::string& room = rooms_.names[entry.room];
  return texts::Format(texts::kClashEntry, {UnitName(entry.unit), subjects_.names[entry.subject],
                                            teachers_.names[entry.teacher], room.empty() ? texts::kNoRoom : room});
}

ReportSection TimetableView::Section() const {
  Layout layout;
  // Every hour of the template is a row even when nothing is taught then;
  // a line starting at another time (a half-hour block) adds its own.
  std::vector<bool> usedStart(starts_.names.size(), false);
  for (std::uint32_t id = 0; id < templateHours_; ++id) usedStart[id] = true;
  std::array<bool, 8> usedDay{};
  for (const auto& line : lines_) {
    usedStart[line.start] = true;
    usedDay[line.day] = true;
  }
  std::vector<std::uint32_t> startIds;
  for (std::uint32_t id = 0; id < starts_.names.size(); ++id)
    if (usedStart[id] && !starts_.names[id].empty()) startIds.push_back(id);
  std::stable_sort(startIds.begin(), startIds.end(), [&](std::uint32_t a, std::uint32_t b) {
    return MinutesOf(starts_.names[a]) < MinutesOf(starts_.names[b]);
  });
  layout.rowOfStart.assign(starts_.names.size(), -1);
  for (const std::uint32_t id : startIds) {
    layout.rowOfStart[id] = static_cast<int>(layout.rows.size());
    layout.rows.push_back(starts_.names[id]);
  }
  // Monday to Friday always; the weekend and lines of no day only when used.
  layout.columnOfDay.assign(8, -1);
  for (int day = 1; day <= 7; ++day) {
    if (day > 5 && !usedDay[static_cast<std::size_t>(day)]) continue;
    layout.columnOfDay[static_cast<std::size_t>(day)] = static_cast<int>(layout.columns.size());
    layout.columns.push_back(kDayNames[static_cast<std::size_t>(day)]);
  }
  if (usedDay[0]) {
    layout.columnOfDay[0] = static_cast<int>(layout.columns.size());
    layout.columns.push_back(texts::kGridNoDay);
  }
  // A subject keeps its colour in every grid.
  std::vector<std::uint32_t> subjectOrder(subjects_.names.size());
  std::iota(subjectOrder.begin(), subjectOrder.end(), 0);
  std::sort(subjectOrder.begin(), subjectOrder.end(),
            [&](std::uint32_t a, std::uint32_t b) { return subjects_.names[a] < subjects_.names[b]; });
  layout.colourOfSubject.resize(subjects_.names.size());
  for (std::size_t rank = 0; rank < subjectOrder.size(); ++rank)
    layout.colourOfSubject[subjectOrder[rank]] = rank % kPaletteSize;

  ReportSection section;
  section.id = "horario";
  section.title = texts::kTimetableTitle;
  section.paragraphs.push_back(texts::kTimetableIntro);
  section.subsections.push_back(ChecksSection(layout));
  section.subsections.push_back(TotalsSection(layout));
  section.items.push_back({"", "", section.subsections[0].title, section.subsections[0].id, {}});
  section.items.push_back({"", "", section.subsections[1].title, section.subsections[1].id, {}});
  for (const View view : {View::Group, View::Teacher, View::Room}) {
    ReportSection grids = GridsSection(layout, view);
    ReportItem contents{grids.title, "", std::to_string(grids.grids.size()), grids.id, {}};
    for (const auto& grid : grids.grids) contents.children.push_back({"", "", grid.caption, grid.id, {}});
    section.items.push_back(std::move(contents));
    section.subsections.push_back(std::move(grids));
  }
  return section;
}

ReportSection TimetableView::ChecksSection(const Layout& layout) const {
  ReportSection section;
  section.id = "horario-comprobaciones";
  section.title = texts::kChecksTitle;
  section.paragraphs.push_back(texts::kChecksRule);

  ReportSection teacherClashes = Titled("choques-profesor", texts::kClashTeacher);
  ReportSection roomClashes = Titled("choques-aula", texts::kClashRoom);
  ReportSection groupClashes = Titled("choques-grupo", texts::kClashGroup);
  ReportSection withoutStart = Titled("sin-hora", texts::kLinesWithoutStart);
  std::uint64_t subgroupsTogether = 0;

  // The lines of one hour of one day side by side, in the order written.
  std::vector<std::uint32_t> order(lines_.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return std::tie(lines_[a].day, lines_[a].start) < std::tie(lines_[b].day, lines_[b].start);
  });
  const auto listClash = [&](ReportSection& into, const std::string& when, const std::string& who,
                             const std::vector<std::uint32_t>& at) {
    if (into.items.size() >= kListedPerCheck) {
      ++into.more;
      return;
    }
    std::vector<std::string> parts;
    for (const std::uint32_t i : at) parts.push_back(EntryText(lines_[i]));
    into.items.push_back({when, who, Joined(parts, "; "), "", {}});
  };
  // Whether the lines `at` name more than one of what `field` picks, leaving out `none`.
  const auto twoOf = [&](const std::vector<std::uint32_t>& at, std::uint32_t Entry::*field, std::uint32_t none) {
    std::uint32_t seen = UINT32_MAX;
    for (const std::uint32_t i : at) {
      const std::uint32_t value = lines_[i].*field;
      if (value == none) continue;
      if (seen != UINT32_MAX && value != seen) return true;
      seen = value;
    }
    return false;
  };
  const std::uint32_t emptyRoom = [&] {
    for (std::uint32_t id = 0; id < rooms_.names.size(); ++id)
      if (rooms_.names[id].empty()) return id;
    return UINT32_MAX;
  }();

  std::vector<std::uint32_t> hour;
  std::vector<std::uint32_t> run;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> wholeGroups;  // (group, line)
  for (std::size_t from = 0; from < order.size();) {
    const Entry& first = lines_[order[from]];
    std::size_t to = from;
    hour.clear();
    while (to < order.size() && lines_[order[to]].day == first.day && lines_[order[to]].start == first.start)
      hour.push_back(order[to++]);
    from = to;
    const std::string day = first.day == 0 ? texts::kGridNoDay : kDayNames[first.day];
    if (first.day == 0 || layout.rowOfStart[first.start] < 0) {
      for (const std::uint32_t i : hour) {
        if (withoutStart.items.size() < kListedPerCheck)
          withoutStart.items.push_back({day, "", EntryText(lines_[i]), "", {}});
        else
          ++withoutStart.more;
      }
      continue;
    }
    const std::string when = day + " " + starts_.names[first.start];
    // The lines of this hour that share `field`, run by run, each run in the order written.
    const auto eachRun = [&](std::uint32_t Entry::*field, auto&& check) {
      std::vector<std::uint32_t> byField = hour;
      std::stable_sort(byField.begin(), byField.end(),
                       [&](std::uint32_t a, std::uint32_t b) { return lines_[a].*field < lines_[b].*field; });
      for (std::size_t at = 0; at < byField.size();) {
        run.clear();
        const std::uint32_t value = lines_[byField[at]].*field;
        while (at < byField.size() && lines_[byField[at]].*field == value) run.push_back(byField[at++]);
        check(value, run);
      }
    };
    eachRun(&Entry::teacher, [&](std::uint32_t teacher, const std::vector<std::uint32_t>& at) {
      if (twoOf(at, &Entry::subject, UINT32_MAX) || twoOf(at, &Entry::room, emptyRoom))
        listClash(teacherClashes, when, teachers_.names[teacher], at);
    });
    eachRun(&Entry::room, [&](std::uint32_t room, const std::vector<std::uint32_t>& at) {
      if (room != emptyRoom && twoOf(at, &Entry::subject, UINT32_MAX))
        listClash(roomClashes, when, rooms_.names[room], at);
    });
    eachRun(&Entry::unit, [&](std::uint32_t unit, const std::vector<std::uint32_t>& at) {
      if (twoOf(at, &Entry::subject, UINT32_MAX)) listClash(groupClashes, when, UnitName(unit), at);
    });
    // A whole group and its subgroups at one hour: the subgroups apart are
    // the normal split, the whole group beside one of them in another subject is a clash.
    // The whole groups' lines of this hour, by group, then as written.
    wholeGroups.clear();
    for (const std::uint32_t i : hour)
      if (lines_[i].parent == UINT32_MAX) wholeGroups.emplace_back(lines_[i].group, i);
    std::sort(wholeGroups.begin(), wholeGroups.end());
    eachRun(&Entry::parent, [&](std::uint32_t parent, const std::vector<std::uint32_t>& subgroupLines) {
      if (parent == UINT32_MAX) return;
      if (twoOf(subgroupLines, &Entry::group, UINT32_MAX)) ++subgroupsTogether;
      const auto wholeFrom = std::lower_bound(wholeGroups.begin(), wholeGroups.end(), std::make_pair(parent, 0u));
      const auto wholeTo = std::upper_bound(wholeFrom, wholeGroups.end(), std::make_pair(parent, UINT32_MAX));
      if (wholeFrom == wholeTo) return;
      std::vector<std::uint32_t> together;
      for (auto at = wholeFrom; at != wholeTo; ++at) together.push_back(at->second);
      together.insert(together.end(), subgroupLines.begin(), subgroupLines.end());
      if (twoOf(together, &Entry::subject, UINT32_MAX)) listClash(groupClashes, when, groups_.names[parent], together);
    });
  }

  for (ReportSection* found : {&teacherClashes, &roomClashes, &groupClashes, &withoutStart}) {
    if (found->items.empty()) continue;
    found->count = found->items.size() + found->more;
    section.subsections.push_back(std::move(*found));
  }
  if (section.subsections.empty()) section.paragraphs.push_back(texts::kChecksClean);
  if (subgroupsTogether > 0)
    section.paragraphs.push_back(texts::Format(texts::kSubgroupsTogether, {std::to_string(subgroupsTogether)}));

  const struct {
    LeftOutReason reason;
    const char* id;
    const char* title;
  } kSkippedKinds[] = {
      {LeftOutReason::UnplacedSession, "sin-colocar", texts::kUnplacedTitle},
      {LeftOutReason::UnknownTeacher, "profesor-desconocido", texts::kUnknownTeacherTitle},
      {LeftOutReason::UnknownSubject, "materia-desconocida", texts::kUnknownSubjectTitle},
  };
  for (const auto& kind : kSkippedKinds) {
    ReportSection skipped = Titled(kind.id, kind.title);
    std::uint64_t rows = 0;
    for (const auto& [key, count] : skipped_) {
      if (std::get<0>(key) != static_cast<int>(kind.reason)) continue;
      rows += count.rows;
      if (skipped.items.size() >= kListedPerCheck) {
        ++skipped.more;
        continue;
      }
      const std::string subject = U16ToUtf8(std::get<2>(key));
      const std::string text =
          kind.reason == LeftOutReason::UnplacedSession
              ? texts::Format(texts::kUnplacedItem, {subject, Sessions(count.sessions), std::to_string(count.rows)})
              : texts::Format(texts::kSkippedItem, {U16ToUtf8(std::get<3>(key)), subject, Sessions(count.sessions),
                                                    std::to_string(count.rows)});
      skipped.items.push_back({U16ToUtf8(std::get<1>(key)), "", text, "", {}});
    }
    if (rows == 0) continue;
    skipped.count = rows;
    section.subsections.push_back(std::move(skipped));
  }
  return section;
}

ReportSection TimetableView::TotalsSection(const Layout& layout) const {
  // An hour counts once however many lines it has (a class shared by
  // subgroups); a line without a day or start time counts on its own.
  const auto hoursOf = [&](std::uint32_t Entry::*field, std::size_t keys) {
    std::vector<std::uint64_t> hours(keys, 0);
    std::vector<std::uint32_t> order(lines_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return std::tie(lines_[a].*field, lines_[a].day, lines_[a].start) <
             std::tie(lines_[b].*field, lines_[b].day, lines_[b].start);
    });
    for (std::size_t at = 0; at < order.size(); ++at) {
      const Entry& line = lines_[order[at]];
      const bool placed = line.day != 0 && layout.rowOfStart[line.start] >= 0;
      if (placed && at > 0) {
        const Entry& before = lines_[order[at - 1]];
        if (before.*field == line.*field && before.day == line.day && before.start == line.start) continue;
      }
      ++hours[line.*field];
    }
    return hours;
  };
  const auto table = [&](ReportSection& into, const std::vector<std::string>& names,
                         const std::vector<std::uint64_t>& hours) {
    std::vector<std::uint32_t> keys;
    for (std::uint32_t id = 0; id < hours.size(); ++id)
      if (hours[id] > 0) keys.push_back(id);
    std::sort(keys.begin(), keys.end(), [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
    ReportTable totals{{into.title, texts::kTotalsHours}, {false, true}, {}};
    for (const std::uint32_t id : keys) {
      if (totals.rows.size() < kGridsPerView)
        totals.rows.push_back({names[id], std::to_string(hours[id])});
      else
        ++into.more;
    }
    into.table = std::move(totals);
  };
  ReportSection section = Titled("horario-horas", texts::kTotalsTitle);
  ReportSection teachers = Titled("horas-profesor", texts::kTotalsTeacher);
  table(teachers, teachers_.names, hoursOf(&Entry::teacher, teachers_.names.size()));
  ReportSection groups = Titled("horas-grupo", texts::kTotalsGroup);
  std::vector<std::string> unitNames;
  for (std::uint32_t unit = 0; unit < units_.size(); ++unit) unitNames.push_back(UnitName(unit));
  table(groups, unitNames, hoursOf(&Entry::unit, units_.size()));
  section.subsections.push_back(std::move(teachers));
  section.subsections.push_back(std::move(groups));
  return section;
}

ReportSection TimetableView::GridsSection(const Layout& layout, View view) const {
  std::vector<std::string> names;
  const std::uint32_t Entry::*field = &Entry::unit;
  const char* prefix = "grupo";
  const char* title = texts::kTimetableByGroup;
  if (view == View::Group) {
    for (std::uint32_t unit = 0; unit < units_.size(); ++unit) names.push_back(UnitName(unit));
  } else if (view == View::Teacher) {
    names = teachers_.names;
    field = &Entry::teacher;
    prefix = "profesor";
    title = texts::kTimetableByTeacher;
  } else {
    names = rooms_.names;
    field = &Entry::room;
    prefix = "aula";
    title = texts::kTimetableByRoom;
  }
  const auto caption = [&](std::uint32_t key) {
    if (view == View::Teacher) return texts::Format(texts::kGridCaptionTeacher, {names[key]});
    if (view == View::Room) return texts::Format(texts::kGridCaptionRoom, {names[key]});
    const auto& [group, parent] = units_[key];
    if (parent == UINT32_MAX) return texts::Format(texts::kGridCaptionGroup, {groups_.names[group]});
    return texts::Format(texts::kGridCaptionSubgroup, {groups_.names[group], groups_.names[parent]});
  };
  ReportSection section = Titled(std::string("horario-") + prefix + (view == View::Teacher ? "es" : "s"), title);

  std::vector<std::vector<std::uint32_t>> linesOf(names.size());
  for (std::uint32_t i = 0; i < lines_.size(); ++i) linesOf[lines_[i].*field].push_back(i);
  std::vector<std::uint32_t> keys;
  for (std::uint32_t id = 0; id < names.size(); ++id)
    // A line without a room is in no room's grid.
    if (!linesOf[id].empty() && !(view == View::Room && names[id].empty())) keys.push_back(id);
  std::sort(keys.begin(), keys.end(), [&](std::uint32_t a, std::uint32_t b) { return names[a] < names[b]; });
  if (keys.size() > kGridsPerView) {
    section.paragraphs.push_back(
        texts::Format(texts::kGridsCapped, {std::to_string(kGridsPerView), std::to_string(keys.size())}));
    keys.resize(kGridsPerView);
  }

  for (const std::uint32_t key : keys) {
    ReportGrid grid;
    grid.id = std::string("horario-") + prefix + "-" + std::to_string(section.grids.size() + 1);
    grid.caption = caption(key);
    grid.corner = texts::kGridHour;
    grid.columns = layout.columns;
    grid.rows = layout.rows;
    const bool withoutStart = std::any_of(linesOf[key].begin(), linesOf[key].end(),
                                          [&](std::uint32_t i) { return layout.rowOfStart[lines_[i].start] < 0; });
    if (withoutStart) grid.rows.push_back(texts::kGridNoStart);
    grid.cells.assign(grid.rows.size(), std::vector<std::vector<ReportGridEntry>>(grid.columns.size()));
    std::vector<std::uint64_t> hoursOfSubject(subjects_.names.size(), 0);
    for (const std::uint32_t i : linesOf[key]) {
      const Entry& line = lines_[i];
      const int row = layout.rowOfStart[line.start];
      const auto column = static_cast<std::size_t>(layout.columnOfDay[line.day]);
      const std::string room = rooms_.names[line.room].empty() ? texts::kNoRoom : rooms_.names[line.room];
      const std::string detail = view == View::Group     ? teachers_.names[line.teacher] + " · " + room
                                 : view == View::Teacher ? UnitName(line.unit) + " · " + room
                                                         : UnitName(line.unit) + " · " + teachers_.names[line.teacher];
      grid.cells[row < 0 ? grid.rows.size() - 1 : static_cast<std::size_t>(row)][column].push_back(
          {subjects_.names[line.subject], detail, layout.colourOfSubject[line.subject]});
      ++hoursOfSubject[line.subject];
    }
    grid.legendTitle = texts::kGridLegend;
    for (std::uint32_t subject = 0; subject < hoursOfSubject.size(); ++subject)
      if (hoursOfSubject[subject] > 0)
        grid.legend.push_back({subjects_.names[subject],
                               texts::Format(texts::kGridHours, {std::to_string(hoursOfSubject[subject])}),
                               layout.colourOfSubject[subject]});
    std::sort(grid.legend.begin(), grid.legend.end(),
              [](const ReportGridEntry& a, const ReportGridEntry& b) { return a.code < b.code; });
    section.grids.push_back(std::move(grid));
  }
  return section;
}

}  // namespace ludaro
