#include "import/import_changes.h"

#include <algorithm>
#include <exception>
#include <tuple>

#include "common/dbf/table.h"
#include "common/platform/platform.h"
#include "import/import_tables.h"
#include "import/timetable_tables.h"

namespace ludaro {
namespace {

KeyedRow View(const KeyedRowText& row) { return {row.code, row.abbreviation, row.name}; }

bool CodeBefore(const KeyedRowText& a, const KeyedRowText& b) {
  return std::tie(a.code, a.abbreviation, a.name) < std::tie(b.code, b.abbreviation, b.name);
}

}  // namespace

const std::vector<KeyedTable>& ComparedTables() {
  // A subgroup's row holds its group's code and its own.
  static const std::vector<KeyedTable> tables{
      {kGruposTable, {"CODGRUXADE", "CODSUBGRUXADE"}, "ABREV", "DESCRIP"},
      {kMateriasTable, {"CODLARGO2"}, "COD", "NOMBRE"},
      {kProfesoresTable, {"X_EMPLEADO"}, "ABREV", "NOMBRE"},
      {kAulasTable, {"CODAULA"}, "ABREV", "NOMBRE"},
  };
  return tables;
}

std::vector<KeyedRowText> ReadKeyedRows(const std::filesystem::path& folder, const KeyedTable& keyed) {
  dbf::Table table(folder, keyed.table);
  table.Open();
  std::vector<dbf::FieldIndex> code;
  for (const char* field : keyed.code) code.push_back(table.Field(field));
  const dbf::FieldIndex abbreviation = table.Field(keyed.abbreviation);
  const dbf::FieldIndex name = table.Field(keyed.name);
  std::vector<KeyedRowText> rows;
  rows.reserve(table.RecordCount());
  for (table.First(); !table.Eof(); table.Next()) {
    KeyedRowText row{{}, table.AsString(abbreviation), table.AsString(name)};
    for (std::size_t i = 0; i < code.size(); ++i) {
      const std::u16string part = table.AsString(code[i]);
      if (i > 0 && !part.empty()) row.code += u" / ";
      row.code += part;
    }
    rows.push_back(std::move(row));
  }
  table.Close();
  std::sort(rows.begin(), rows.end(), CodeBefore);
  return rows;
}

void CompareKeyedRows(std::string_view table, const std::vector<KeyedRowText>& before,
                      const std::vector<KeyedRowText>& after, RunLog& log) {
  const KeyedRow none{};
  auto old = before.begin();
  auto now = after.begin();
  while (old != before.end() || now != after.end()) {
    if (now == after.end() || (old != before.end() && old->code < now->code)) {
      log.RowChanged(table, RowChange::Removed, View(*old++), none);
    } else if (old == before.end() || now->code < old->code) {
      log.RowChanged(table, RowChange::Added, none, View(*now++));
    } else {
      if (old->name != now->name) log.RowChanged(table, RowChange::Renamed, View(*old), View(*now));
      if (old->abbreviation != now->abbreviation)
        log.RowChanged(table, RowChange::Reabbreviated, View(*old), View(*now));
      ++old;
      ++now;
    }
  }
}

ImportChanges::ImportChanges(std::filesystem::path htemp, RunLog& log) : htemp_(std::move(htemp)), log_(log) {
  for (const KeyedTable& table : ComparedTables()) {
    if (!platform::FindFileIgnoringCase(htemp_ / (std::string(table.table) + ".DBF"))) {
      log_.PreviousTableFound(table.table, PreviousTable::Missing, {});
      continue;
    }
    try {
      previous_.push_back({&table, ReadKeyedRows(htemp_, table)});
      log_.PreviousTableFound(table.table, PreviousTable::Read, {});
    } catch (const std::exception& error) {
      log_.PreviousTableFound(table.table, PreviousTable::Unreadable, error.what());
    }
  }
}

void ImportChanges::TableDone(std::string_view table) {
  const auto found = std::find_if(previous_.begin(), previous_.end(),
                                  [&](const Previous& previous) { return previous.table->table == table; });
  if (found == previous_.end()) return;
  const Previous previous = std::move(*found);
  previous_.erase(found);
  // The import is done with the table whatever this finds: a table that
  // cannot be read back is told, not a reason to stop.
  std::vector<KeyedRowText> rows;
  try {
    rows = ReadKeyedRows(htemp_, *previous.table);
  } catch (const std::exception& error) {
    log_.PreviousTableFound(table, PreviousTable::Unreadable, error.what());
    return;
  }
  CompareKeyedRows(table, previous.rows, rows, log_);
  log_.PreviousTableFound(table, PreviousTable::Compared, {});
}

}  // namespace ludaro
