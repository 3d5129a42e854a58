#pragma once

// Table::Impl, the state of an open table and its logic, declared here so
// that the parts of that logic live in files of their own: table_create.cpp
// makes new tables, table_open.cpp opens, closes and replaces them,
// table_edit.cpp appends, changes and deletes rows, and table.cpp moves the
// cursor, searches, and reads and sets fields. Nothing outside
// common/dbf/table*.cpp needs it.
//
// The members called for every row or field (the check before an append,
// building lookup keys, a row's bytes, and what they call) are defined here,
// inline: as calls into another file they made appends and locates a few per
// cent slower.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/dbf/dbf_header.h"
#include "common/dbf/field_codec.h"
#include "common/dbf/mdx_file.h"
#include "common/dbf/record_index.h"
#include "common/dbf/row_store.h"
#include "common/dbf/table.h"
#include "common/error.h"
#include "common/platform/platform.h"
#include "common/texts.h"

namespace ludaro::dbf::table_internal {

inline constexpr char kDeletedFlag = '*';
// Rows appended to a table held exclusively are written in batches of about
// this many bytes: one write of the rows and one of the header per batch
// instead of two per row.
inline constexpr std::size_t kAppendBatchBytes = std::size_t{1} << 20;

inline std::string Upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

// The blanks of the "C" locale, without a call per character: every field
// name a step gives passes through here.
inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

inline std::string Trim(std::string_view text) { return std::string(TrimView(text)); }

inline bool IsNumericType(char type) { return type == 'N' || type == 'F'; }

// Binary order of these 8 bytes is the numeric order of the doubles.
inline std::string OrderedNumberKey(double value) {
  if (value == 0) value = 0;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  bits = (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
  std::string key(8, '\0');
  for (int i = 0; i < 8; ++i) key[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
  return key;
}

inline std::string StripTrailingBlanks(std::string_view bytes) {
  while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\0')) bytes.remove_suffix(1);
  return std::string(bytes);
}

[[noreturn]] void ThrowOpenError(const platform::OpenError& error, const std::filesystem::path& path);

platform::File OpenFile(const std::filesystem::path& path, platform::Share share, platform::Disposition disposition,
                        platform::Access access = platform::Access::ReadWrite);

}  // namespace ludaro::dbf::table_internal

namespace ludaro::dbf {

class Table::Impl {
 public:
  Impl(std::filesystem::path folder, std::string name);

  // ------------------------------------------------------------- settings

  bool exclusive_ = false;
  std::string indexName_;
  CutShortRows cutShortRows_ = CutShortRows::Refuse;

  // ------------------------------------------------------------- paths

  // The name is UTF-8; a path made from a plain string would read it in
  // another code page on Windows.
  std::filesystem::path DefaultPath(const char* extension) const {
    return folder_ / std::filesystem::u8path(stem_ + extension);
  }

  // The existing file with this stem and extension in any letter case, or
  // the name it would get.
  std::filesystem::path Resolve(const char* extension) const {
    if (auto found = platform::FindFileIgnoringCase(DefaultPath(extension))) return *found;
    return DefaultPath(extension);
  }

  std::string DisplayName() const { return (dbfPath_.empty() ? DefaultPath(".DBF") : dbfPath_).string(); }

  [[noreturn]] void Fail(const std::string& what) const {
    throw Error(texts::Format(texts::kTableProblem, {DisplayName(), what}), DisplayName());
  }

  void RequireFolder() const {
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder_, ignored))
      throw Error(texts::Format(texts::kFolderMissing, {folder_.string()}), folder_.string());
  }

  // ------------------------------------------------------------- create (table_create.cpp)

  void Create(const TableDef& definition);
  DbfHeader NewHeader(const TableDef& definition) const;
  static void WriteEmptyTable(const DbfHeader& header, const std::filesystem::path& path);
  static std::vector<MdxTagData> EmptyTags(const DbfHeader& header);
  std::vector<FieldDescriptor> CheckDefinition(const TableDef& definition) const;
  static std::filesystem::path MdxPathFor(const std::filesystem::path& dbf);
  static MdxTag TagFor(const FieldDescriptor& field);

  // ------------------------------------------------------------- open, close and replacement (table_open.cpp)

  struct Replacement {
    std::filesystem::path dbf;
    std::filesystem::path mdx;
    bool tableExisted = false;
  };

  void Open();
  void LoadOrReset();
  void OpenForReplacement(const TableDef& definitionIfNew);
  static void CopyTableFile(const std::filesystem::path& from, const std::filesystem::path& to);
  static void RemoveReplacementFiles(const Replacement& replacement);
  void CloseReplacing();
  void Discard();
  void Load();
  void ReadIndexTags();
  unsigned CodePageOfTable();
  std::optional<unsigned> CodePageOfCpgFile() const;
  void Close();
  void Reset();
  void RewriteIndexFile();
  void DeclareBinaryCollation();

  // ------------------------------------------------------------- indexes (table.cpp)

  // The field a tag's expression names, or npos when it is anything else.
  std::size_t FieldOfTagOrNone(const MdxTag& tag) const {
    const std::string expression = table_internal::Trim(tag.expression);
    return FindField(expression);
  }

  std::size_t FieldOfTag(const MdxTag& tag) const;

  // Ludaro can keep a tag up to date when it is a plain ascending tag on one
  // field whose values it can turn into keys.
  bool Maintainable(const MdxTag& tag) const {
    const std::size_t field = FieldOfTagOrNone(tag);
    if (field == npos || tag.descending || tag.unique || tag.hasFilter) return false;
    const char type = header_.fields[field].type;
    return (type == 'C' && tag.keyType == 'C') || (table_internal::IsNumericType(type) && tag.keyType == 'N');
  }

  void SelectIndex();
  std::string OrderKey(std::string_view row, std::size_t field) const;
  double NumberOrZero(std::string_view row, std::size_t field) const;

  // One component of a lookup key: the stored value as compared by Locate.
  std::string StoredLookupPart(std::string_view row, std::size_t field) const {
    const auto& descriptor = header_.fields[field];
    if (table_internal::IsNumericType(descriptor.type)) {
      try {
        return table_internal::OrderedNumberKey(DecodeNumber(FieldBytes(row, field)).value_or(0.0));
      } catch (const Error&) {
        return "\xFF";  // matches no value
      }
    }
    if (descriptor.type == 'L') return DecodeLogical(FieldBytes(row, field)[0]).value_or(false) ? "T" : "F";
    return table_internal::StripTrailingBlanks(FieldBytes(row, field));
  }

  std::string ValueLookupPart(std::size_t field, const FieldValue& value) const;
  static std::u16string TextOf(const FieldValue& value);

  static void AppendPart(std::string& key, const std::string& part) {
    key.push_back(static_cast<char>(part.size() & 0xFF));
    key.push_back(static_cast<char>(part.size() >> 8));
    key += part;
  }

  std::string StoredLookupKey(std::string_view row, const std::vector<std::size_t>& fields) const {
    std::string key;
    for (std::size_t field : fields) AppendPart(key, StoredLookupPart(row, field));
    return key;
  }

  struct Lookup {
    Lookup(const Impl& table, std::vector<std::size_t> lookupFields)
        : fields(std::move(lookupFields)),
          index([&table, this](std::uint32_t row) { return table.StoredLookupKey(table.RowBytes(row), fields); }) {}
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    std::vector<std::size_t> fields;
    LookupIndex index;
  };

  Lookup& LookupFor(const std::vector<std::size_t>& fields) {
    // A table is looked up on one or two sets of fields, so a row's worth of
    // work goes into finding the lookup rather than naming it.
    for (Lookup& lookup : lookups_)
      if (lookup.fields == fields) return lookup;
    Lookup& lookup = lookups_.emplace_back(*this, fields);
    lookup.index.Reserve(liveCount_);
    rows_.Scan([&lookup, this](std::uint32_t row, std::string_view bytes) {
      if (bytes[0] != table_internal::kDeletedFlag) lookup.index.Insert(StoredLookupKey(bytes, lookup.fields), row);
    });
    return lookup;
  }

  // ------------------------------------------------------------- rows

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::string_view RowBytes(std::uint32_t row) const { return std::string_view(rows_.Row(row), header_.recordLength); }

  std::string_view FieldBytes(std::string_view row, std::size_t field) const {
    const auto& descriptor = header_.fields[field];
    return row.substr(descriptor.offset, static_cast<std::size_t>(descriptor.width));
  }

  bool IsDeleted(std::uint32_t row) const { return RowBytes(row)[0] == table_internal::kDeletedFlag; }

  std::size_t FindField(std::string_view name) const {
    for (std::size_t i = 0; i < header_.fields.size(); ++i)
      if (header_.fields[i].name == name) return i;
    for (std::size_t i = 0; i < header_.fields.size(); ++i)
      if (table_internal::EqualsIgnoringCase(header_.fields[i].name, name)) return i;
    return npos;
  }

  std::size_t RequireField(std::string_view name) const {
    RequireOpen();
    const std::size_t field = FindField(table_internal::TrimView(name));
    if (field == npos) Fail("field '" + std::string(name) + "' not found");
    return field;
  }

  void RequireOpen() const {
    if (!file_) Fail("the table is not open");
  }

  std::size_t PositionOf(std::uint32_t position, std::uint32_t opening) const {
    RequireOpen();
    if (opening != opening_)
      Fail(opening == 0 ? "a field was used before it was found in the table"
                        : "a field found in another table, or before the table was opened again, was used");
    return position;
  }

  // ------------------------------------------------------------- cursor (table.cpp)

  void GoFirst();
  std::optional<std::uint32_t> FirstRow() const;
  std::optional<std::uint32_t> RowAfter(std::uint32_t row) const;
  void First();
  void Next();
  void GoToRecord(std::uint32_t recNo);

  void MoveTo(std::uint32_t row) {
    current_ = row;
    eof_ = false;
  }

  // ------------------------------------------------------------- editing (table_edit.cpp)

  bool Editing() const { return state_ == State::Edit || state_ == State::Insert; }

  void PostIfEditing() {
    if (Editing()) Post();
  }

  void RequireWritable() const;
  void Append();
  void Edit();
  void Cancel();
  void Post();
  void PostNewRow();
  void PostChangedRow();
  void WriteRowsAndCount(std::string_view rowsAndMark, std::uint32_t count);
  void FlushAppended();
  void Delete();
  std::optional<std::uint32_t> RowBefore(std::uint32_t row) const;

  // ------------------------------------------------------------- search (table.cpp)

  bool Locate(const std::vector<std::size_t>& fields, const std::vector<FieldValue>& values);
  bool FindKey(const std::vector<FieldValue>& values);

  // ------------------------------------------------------------- fields (table.cpp)

  std::string_view ReadRow() const;
  [[noreturn]] void FailField(std::size_t field, const std::string& what) const;
  std::string FieldName(std::size_t field) const;
  FieldValue NumberIn(std::string_view row, std::size_t field) const;
  std::optional<double> ReadNumber(std::string_view row, std::size_t field) const;
  void RequireReadableType(std::size_t field) const;
  FieldValue Value(std::size_t field) const;
  FieldValue ValueIn(std::string_view row, std::size_t field) const;
  std::u16string AsString(std::size_t field) const;
  std::u16string StringAt(std::uint32_t recNo, std::size_t field) const;
  std::vector<std::uint32_t> RecNosInOrder() const;
  static std::u16string StringOf(const FieldValue& value);
  std::int64_t AsInteger(std::size_t field) const;
  double AsFloat(std::size_t field) const;
  bool AsBoolean(std::size_t field) const;
  void SetText(std::size_t field, std::u16string_view text);
  void Set(std::size_t field, const FieldValue& value);

  // ------------------------------------------------------------- notes

  void Note(std::string text) const {
    for (TableNote& note : notes_)
      if (note.text == text) {
        ++note.count;
        return;
      }
    notes_.push_back({std::move(text), 1});
  }

  // ------------------------------------------------------------- state

  std::filesystem::path folder_;
  std::string stem_;
  std::filesystem::path dbfPath_;
  std::filesystem::path mdxPath_;
  std::optional<platform::File> file_;
  bool readOnly_ = false;
  bool heldExclusively_ = false;
  std::optional<Replacement> replacement_;
  DbfHeader header_;
  unsigned codePage_ = 1252;
  RowStore rows_;
  // Rows in the file as its header counts them; the rest of rows_ is in
  // appended_, waiting for its batch to be written.
  std::uint32_t flushedCount_ = 0;
  std::string appended_;
  std::size_t liveCount_ = 0;
  std::vector<MdxTag> mdxTags_;
  // Why the production index could not be read; empty when it was.
  std::string indexProblem_;
  mutable std::vector<TableNote> notes_;
  bool rowsChanged_ = false;

  struct ActiveIndex {
    std::size_t field = 0;
    OrderedIndex order;
  };
  std::optional<ActiveIndex> active_;
  std::list<Lookup> lookups_;  // each stays where it is: its index refers to it

  State state_ = State::Inactive;
  std::optional<std::uint32_t> current_;
  bool eof_ = true;
  std::string buffer_;
  mutable std::string blankRow_;
  // Which opening of which table this is, so a field found in another is
  // refused; 0 while closed.
  std::uint32_t opening_ = 0;
};

}  // namespace ludaro::dbf
