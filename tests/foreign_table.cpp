#include "tests/foreign_table.h"

#include <algorithm>

#include "tests/test_support.h"

namespace ludaro::test {
namespace {

void PutU16(std::string& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

ForeignTable::ForeignTable(std::uint8_t driver, int level, std::string driverName)
    : driver_(driver), level_(level), driverName_(std::move(driverName)) {}

ForeignTable& ForeignTable::Field(std::string name, char type, int width, int decimals) {
  fields_.push_back({std::move(name), type, width, decimals});
  return *this;
}

ForeignTable& ForeignTable::Row(std::string bytes) {
  bytes.resize(static_cast<std::size_t>(std::max(RecordWidth(), static_cast<int>(bytes.size()))), ' ');
  rows_.push_back(" " + bytes);
  return *this;
}

ForeignTable& ForeignTable::Terminator(char terminator) {
  terminator_ = terminator;
  return *this;
}

ForeignTable& ForeignTable::RecordLengthDelta(int delta) {
  recordLengthDelta_ = delta;
  return *this;
}

ForeignTable& ForeignTable::ProductionIndex() {
  productionIndex_ = true;
  return *this;
}

int ForeignTable::RecordWidth() const {
  int width = 0;
  for (const auto& field : fields_) width += field.width;
  return width;
}

std::string ForeignTable::Bytes() const {
  const bool level7 = level_ == 7;
  const std::size_t descriptorSize = level7 ? 48 : 32;
  const std::size_t start = level7 ? 68 : 32;
  const std::size_t headerLength = start + descriptorSize * fields_.size() + 1;
  std::string bytes(headerLength, '\0');
  bytes[0] = level7 ? '\x04' : '\x03';
  bytes[1] = 124;
  bytes[2] = 1;
  bytes[3] = 1;
  PutU32(bytes, 4, static_cast<std::uint32_t>(rows_.size()));
  PutU16(bytes, 8, static_cast<unsigned>(headerLength));
  PutU16(bytes, 10, static_cast<unsigned>(1 + RecordWidth() + recordLengthDelta_));
  bytes[28] = productionIndex_ ? 1 : 0;
  bytes[29] = static_cast<char>(driver_);
  if (level7) std::copy(driverName_.begin(), driverName_.end(), bytes.begin() + 32);
  std::size_t at = start;
  for (const auto& field : fields_) {
    std::copy(field.name.begin(), field.name.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    const bool wideText = field.type == 'C' && field.decimals == 0;
    const int decimalsByte = wideText ? field.width >> 8 : field.decimals;
    if (level7) {
      bytes[at + 32] = field.type;
      bytes[at + 33] = static_cast<char>(field.width & 0xFF);
      bytes[at + 34] = static_cast<char>(decimalsByte);
    } else {
      bytes[at + 11] = field.type;
      bytes[at + 16] = static_cast<char>(field.width & 0xFF);
      bytes[at + 17] = static_cast<char>(decimalsByte);
    }
    at += descriptorSize;
  }
  bytes[at] = terminator_;
  for (const auto& row : rows_) bytes += row;
  return bytes + "\x1A";
}

void ForeignTable::WriteTo(const std::filesystem::path& file) const { WriteBytes(file, Bytes()); }

}  // namespace ludaro::test
