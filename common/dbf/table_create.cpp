// Making a table: the checks on a caller's definition, the header and the
// empty files built from it, and deleting a table's files.

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "common/dbf/dbf_header.h"
#include "common/dbf/language_driver.h"
#include "common/dbf/mdx_file.h"
#include "common/dbf/table.h"
#include "common/dbf/table_impl.h"
#include "common/error.h"
#include "common/platform/platform.h"

namespace ludaro::dbf {

using namespace table_internal;

namespace {

constexpr int kIntegerWidth = 11;
constexpr int kFloatWidth = 20;
constexpr int kFloatDecimals = 4;
constexpr int kMaxCharacterWidth = 254;
constexpr int kMaxNumericWidth = 20;
constexpr int kMaxCharacterKeyLength = 100;
constexpr int kNumericKeyLength = 12;
constexpr std::size_t kMaxTagNameLength = 10;

}  // namespace

FieldDef FieldDef::Text(std::string name, int width) { return {std::move(name), FieldType::Character, width, 0}; }
FieldDef FieldDef::Integer(std::string name) { return {std::move(name), FieldType::Numeric, kIntegerWidth, 0}; }
FieldDef FieldDef::Float(std::string name) { return {std::move(name), FieldType::Float, kFloatWidth, kFloatDecimals}; }
FieldDef FieldDef::Logical(std::string name) { return {std::move(name), FieldType::Logical, 1, 0}; }

void Table::Impl::Create(const TableDef& definition) {
  if (file_) Fail("cannot be created while it is open");
  RequireFolder();
  dbfPath_ = Resolve(".DBF");
  const DbfHeader header = NewHeader(definition);
  DeleteTable(folder_, stem_);
  const auto mdxPath = MdxPathFor(dbfPath_);
  try {
    WriteEmptyTable(header, dbfPath_);
    if (header.productionIndex)
      WriteMdx(mdxPath, dbfPath_.stem().string(), header.level, header.languageDriver, EmptyTags(header));
  } catch (...) {
    // Half a table (a full disk) would later be taken for a damaged one.
    std::error_code ignored;
    std::filesystem::remove(dbfPath_, ignored);
    std::filesystem::remove(mdxPath, ignored);
    throw;
  }
}

DbfHeader Table::Impl::NewHeader(const TableDef& definition) const {
  auto fields = CheckDefinition(definition);
  const bool longNames = std::any_of(fields.begin(), fields.end(),
                                     [](const FieldDescriptor& f) { return f.name.size() > kMaxFieldNameLevel4; });
  const int level = longNames ? 7 : 4;
  const unsigned codePage = platform::AnsiCodePage();
  const std::uint8_t driver = DriverForCodePage(codePage);
  return MakeDbfHeader(std::move(fields), level, driver, DriverName(driver), !definition.indexTags.empty());
}

void Table::Impl::WriteEmptyTable(const DbfHeader& header, const std::filesystem::path& path) {
  auto file = OpenFile(path, platform::Share::None, platform::Disposition::CreateAlways);
  std::string bytes = SerializeDbfHeader(header);
  bytes.push_back(static_cast<char>(kEndOfFileMarker));
  file.WriteAt(0, bytes.data(), bytes.size());
}

std::vector<MdxTagData> Table::Impl::EmptyTags(const DbfHeader& header) {
  std::vector<MdxTagData> tags;
  for (const auto& field : header.fields)
    if (field.indexed) tags.push_back({TagFor(field), {}});
  return tags;
}

std::vector<FieldDescriptor> Table::Impl::CheckDefinition(const TableDef& definition) const {
  if (definition.fields.empty()) Fail("a table needs at least one field");
  std::vector<FieldDescriptor> fields;
  std::size_t recordLength = 1;
  for (const auto& def : definition.fields) {
    const std::string name = Upper(def.name);
    if (name.empty() || name.size() > kMaxFieldNameLevel7 || !std::isalpha(static_cast<unsigned char>(name[0])) ||
        !std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
      Fail("bad field name '" + def.name + "'");
    for (const auto& earlier : fields)
      if (earlier.name == name) Fail("field name '" + def.name + "' is used twice");
    const char type = static_cast<char>(def.type);
    const bool numeric = IsNumericType(type);
    const bool widthOk = type == 'C'   ? def.width >= 1 && def.width <= kMaxCharacterWidth
                         : numeric     ? def.width >= 1 && def.width <= kMaxNumericWidth
                         : type == 'L' ? def.width == 1
                         : type == 'D' ? def.width == 8
                                       : false;
    if (!widthOk) Fail("field " + name + " has an unsupported type or width");
    if (def.decimals < 0 || (def.decimals > 0 && (!numeric || def.decimals > def.width - 2)))
      Fail("field " + name + " has an unsupported number of decimals");
    recordLength += static_cast<std::size_t>(def.width);
    fields.push_back({name, type, def.width, def.decimals, 0, false});
  }
  if (recordLength > 0xFFFF) Fail("the fields are wider than a dBase record can be");
  for (const auto& tagField : definition.indexTags) {
    const std::string name = Upper(tagField);
    auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldDescriptor& f) { return f.name == name; });
    if (field == fields.end()) Fail("index tag '" + tagField + "' names no field of the table");
    if (name.size() > kMaxTagNameLength) Fail("index tag name '" + tagField + "' is longer than 10 characters");
    if (field->type == 'C' && field->width > kMaxCharacterKeyLength)
      Fail("field " + name + " is too wide for an index key (at most 100 characters)");
    if (field->type == 'L') Fail("field " + name + " is logical and cannot be indexed");
    field->indexed = true;
  }
  return fields;
}

std::filesystem::path Table::Impl::MdxPathFor(const std::filesystem::path& dbf) {
  auto mdx = dbf;
  mdx.replace_extension(".MDX");
  if (auto found = platform::FindFileIgnoringCase(mdx)) return *found;
  return mdx;
}

MdxTag Table::Impl::TagFor(const FieldDescriptor& field) {
  MdxTag tag;
  tag.name = field.name;
  tag.expression = field.name;
  tag.keyType = field.type == 'C' ? 'C' : field.type == 'D' ? 'D' : 'N';
  tag.keyLength = field.type == 'C' ? field.width : field.type == 'D' ? 8 : kNumericKeyLength;
  return tag;
}

void DeleteTable(const std::filesystem::path& folder, std::string_view name) {
  std::string stem(name);
  if (stem.size() >= 4 && EqualsIgnoringCase(std::string_view(stem).substr(stem.size() - 4), ".DBF"))
    stem.resize(stem.size() - 4);
  const auto dbf = folder / (stem + ".DBF");
  if (auto existing = platform::FindFileIgnoringCase(dbf)) {
    // As on Windows, a table that is open elsewhere cannot be deleted.
    OpenFile(*existing, platform::Share::None, platform::Disposition::OpenExisting);
    platform::DeleteFileIfExists(*existing);
  }
  const auto mdx = folder / (stem + ".MDX");
  platform::DeleteFileIfExists(platform::FindFileIgnoringCase(mdx).value_or(mdx));
}

}  // namespace ludaro::dbf
