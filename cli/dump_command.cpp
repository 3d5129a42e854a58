#include "cli/dump_command.h"

#include <ostream>
#include <vector>

#include "cli/csv_output.h"
#include "common/dbf/table.h"
#include "common/error.h"
#include "common/texts.h"

namespace ludaro::cli {
namespace {

bool EngineReads(char type) { return type == 'C' || type == 'N' || type == 'F' || type == 'L' || type == 'D'; }

void WriteNotes(const dbf::Table& table, std::ostream& notes) {
  for (const auto& note : table.Notes()) {
    notes << texts::Format(texts::kCliTableNote, {table.path().u8string(), note.text});
    if (note.count > 1) notes << texts::Format(texts::kCliNoteTimes, {std::to_string(note.count)});
    notes << "\n";
  }
}

}  // namespace

const CommandSyntax kDumpSyntax{{"TABLA.DBF"}, {"index"}};

void DumpTable(const std::filesystem::path& dbfFile, const std::optional<std::string>& indexTag, std::ostream& out,
               std::ostream& notes) {
  const std::filesystem::path folder = dbfFile.has_parent_path() ? dbfFile.parent_path() : ".";
  dbf::Table table(folder, dbfFile.filename().u8string());
  table.SetExclusive(false);
  table.SetReadWholeRowsOfCutShortFile(true);
  if (indexTag) table.SetIndexName(*indexTag);
  table.Open();

  // Columns go by position: two fields of one name are two columns, each
  // headed by the name the file gives it.
  std::vector<std::string> shown;
  std::vector<dbf::FieldIndex> columns;
  const auto fields = table.Fields();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto& field = fields[i];
    if (EngineReads(field.type)) {
      shown.push_back(field.name);
      columns.push_back(table.FieldAt(i));
    } else {
      notes << texts::Format(texts::kCliFieldLeftOut, {table.path().string(), field.name, std::string(1, field.type)})
            << '\n';
    }
  }
  out << CsvLine(shown);

  // A row is written whole or not at all: a value that cannot be read stops
  // the dump before any of its row is out, with its one-line message alone.
  std::vector<std::string> values(shown.size());
  std::size_t dumped = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    ++dumped;
    try {
      for (std::size_t i = 0; i < shown.size(); ++i) values[i] = FormatValue(table.Value(columns[i]));
    } catch (const Error& error) {
      throw Error(texts::Format(texts::kCliDumpRow, {error.what(), std::to_string(dumped)}), error.file());
    }
    out << CsvLine(values);
  }
  WriteNotes(table, notes);
  table.Close();
}

int RunDump(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
  DumpTable(std::filesystem::u8path(arguments.positional(0)), arguments.option("index"), out, err);
  return 0;
}

}  // namespace ludaro::cli
