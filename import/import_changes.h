#pragma once

// What a second import changes in the tables Horalia's timetable refers to:
// the rows of the previous import are read, by XADE code, before the steps
// rebuild their tables, and compared with the new rows once a step is done.
// Only the code, abbreviation and name of each row are kept, so the memory
// grows with the number of teachers, rooms, groups and subjects, never with
// the width of the tables.

#include <filesystem>
#include <string>
#include <vector>

#include "common/session/run_log.h"

namespace ludaro {

// A working table compared between imports: the field (or the fields,
// joined) that holds the XADE code, the abbreviation and the name.
struct KeyedTable {
  const char* table;
  std::vector<const char*> code;
  const char* abbreviation;
  const char* name;
};

// GRUPOST, ASIGNOMT, PROFT and AULAT, in the order the import writes them.
const std::vector<KeyedTable>& ComparedTables();

struct KeyedRowText {
  std::u16string code;
  std::u16string abbreviation;
  std::u16string name;
};

// The rows of `table` in `folder`, sorted by code. Throws ludaro::Error on a
// damaged table or one without the fields.
std::vector<KeyedRowText> ReadKeyedRows(const std::filesystem::path& folder, const KeyedTable& table);

// Tells `log` every row added, removed, renamed or given another
// abbreviation between two sorted row lists of `table`.
void CompareKeyedRows(std::string_view table, const std::vector<KeyedRowText>& before,
                      const std::vector<KeyedRowText>& after, RunLog& log);

class ImportChanges {
 public:
  // Reads every compared table of `htemp` as the previous import left it and
  // tells `log` which were there; a table that cannot be read stops nothing.
  ImportChanges(std::filesystem::path htemp, RunLog& log);

  // The table `table` is complete: compares it with its previous rows, if
  // those were read, and forgets them.
  void TableDone(std::string_view table);

 private:
  struct Previous {
    const KeyedTable* table;
    std::vector<KeyedRowText> rows;
  };

  std::filesystem::path htemp_;
  RunLog& log_;
  std::vector<Previous> previous_;
};

}  // namespace ludaro
