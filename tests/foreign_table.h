#pragma once

// The bytes of a dBase table as another program might write it, built field
// by field and row by row, so a test can give the reader exactly the header
// and layout it is about.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ludaro::test {

class ForeignTable {
 public:
  // `level` 7 writes the dBase 7 layout with `driverName`; anything else the
  // 32-byte descriptors of dBase III and IV.
  explicit ForeignTable(std::uint8_t driver, int level = 4, std::string driverName = {});

  // A text field of `width`; above 255 its high byte goes where FoxPro keeps
  // it. `decimals` on a text field is stored there instead, as some writers do.
  ForeignTable& Field(std::string name, char type, int width, int decimals = 0);
  // A text field of width 10.
  ForeignTable& Name(std::string name) { return Field(std::move(name), 'C', 10); }
  // A live row: the fields' bytes, padded with blanks to the record's width.
  ForeignTable& Row(std::string bytes);
  ForeignTable& Text(std::string bytes) { return Row(std::move(bytes)); }

  ForeignTable& Terminator(char terminator);
  ForeignTable& RecordLengthDelta(int delta);
  ForeignTable& ProductionIndex();

  std::size_t RowCount() const { return rows_.size(); }
  std::string Bytes() const;
  void WriteTo(const std::filesystem::path& file) const;

 private:
  struct Descriptor {
    std::string name;
    char type;
    int width;
    int decimals;
  };
  int RecordWidth() const;

  std::uint8_t driver_;
  int level_;
  std::string driverName_;
  std::vector<Descriptor> fields_;
  std::vector<std::string> rows_;
  char terminator_ = '\x0D';
  int recordLengthDelta_ = 0;
  bool productionIndex_ = false;
};

}  // namespace ludaro::test
