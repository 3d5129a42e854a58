// The cursor of an open table, its searches, the reading and setting of its
// fields, and the Table handle that passes its calls to Table::Impl.

#include "common/dbf/table.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/dbf/field_codec.h"
#include "common/dbf/table_impl.h"
#include "common/error.h"
#include "common/texts.h"
#include "common/utf.h"

namespace ludaro::dbf {

using namespace table_internal;

namespace {

std::string Describe(const FieldValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "(empty)"; }
    std::string operator()(const std::u16string& text) const { return "'" + U16ToUtf8(text) + "'"; }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(double number) const { return ShortestDecimal(number); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

Table::Impl::Impl(std::filesystem::path folder, std::string name) : folder_(std::move(folder)) {
  std::string stem = std::move(name);
  if (stem.size() >= 4 && EqualsIgnoringCase(std::string_view(stem).substr(stem.size() - 4), ".DBF"))
    stem.resize(stem.size() - 4);
  stem_ = std::move(stem);
}

// ------------------------------------------------------------- indexes

std::size_t Table::Impl::FieldOfTag(const MdxTag& tag) const {
  const std::size_t field = FieldOfTagOrNone(tag);
  if (field == npos) Fail(texts::Format(texts::kTagExpressionUnknown, {tag.name, tag.expression}));
  return field;
}

void Table::Impl::SelectIndex() {
  active_.reset();
  if (indexName_.empty()) return;
  if (!indexProblem_.empty())
    Fail(texts::Format(texts::kIndexOrderDamaged, {indexName_, mdxPath_.filename().u8string(), indexProblem_}));
  const MdxTag* chosen = nullptr;
  for (const auto& tag : mdxTags_)
    if (EqualsIgnoringCase(tag.name, indexName_)) chosen = &tag;
  if (!chosen)
    for (const auto& tag : mdxTags_)
      if (EqualsIgnoringCase(Trim(tag.expression), indexName_)) chosen = &tag;
  if (!chosen) Fail(texts::Format(texts::kNoSuchIndex, {indexName_}));
  const std::size_t field = FieldOfTag(*chosen);
  if (chosen->descending || chosen->hasFilter || header_.fields[field].type == 'L')
    Fail(texts::Format(texts::kTagNotForOrder, {chosen->name}));
  const auto& descriptor = header_.fields[field];
  const std::size_t keyWidth = IsNumericType(descriptor.type) ? 8 : static_cast<std::size_t>(descriptor.width);
  active_.emplace(ActiveIndex{field, OrderedIndex(keyWidth)});
  active_->order.Build(liveCount_, [this, field](const auto& add) {
    rows_.Scan([&](std::uint32_t row, std::string_view bytes) {
      if (bytes[0] != kDeletedFlag) add(OrderKey(bytes, field), row);
    });
  });
}

// A key whose binary order is the field's order in an index.
std::string Table::Impl::OrderKey(std::string_view row, std::size_t field) const {
  const auto& descriptor = header_.fields[field];
  if (IsNumericType(descriptor.type)) return OrderedNumberKey(NumberOrZero(row, field));
  return std::string(FieldBytes(row, field));
}

double Table::Impl::NumberOrZero(std::string_view row, std::size_t field) const {
  try {
    return DecodeNumber(FieldBytes(row, field)).value_or(0.0);
  } catch (const Error&) {
    return 0.0;  // garbage sorts with the zeros; reading the field reports it
  }
}

std::string Table::Impl::ValueLookupPart(std::size_t field, const FieldValue& value) const {
  const auto& descriptor = header_.fields[field];
  if (IsNumericType(descriptor.type)) {
    if (auto number = std::get_if<std::int64_t>(&value)) return OrderedNumberKey(static_cast<double>(*number));
    if (auto number = std::get_if<double>(&value)) return OrderedNumberKey(*number);
    if (auto text = std::get_if<std::u16string>(&value)) {
      if (auto number = ParseDecimalNumber(*text)) return OrderedNumberKey(*number);
    }
    Fail("value " + Describe(value) + " cannot be compared with the number field " + descriptor.name);
  }
  if (descriptor.type == 'L') {
    if (auto flag = std::get_if<bool>(&value)) return *flag ? "T" : "F";
    Fail("value " + Describe(value) + " cannot be compared with the logical field " + descriptor.name);
  }
  return EncodeForComparison(TextOf(value), codePage_);
}

std::u16string Table::Impl::TextOf(const FieldValue& value) {
  if (auto text = std::get_if<std::u16string>(&value)) return *text;
  if (auto number = std::get_if<std::int64_t>(&value)) return Utf8ToU16(std::to_string(*number));
  if (auto number = std::get_if<double>(&value)) return Utf8ToU16(ShortestDecimal(*number));
  if (auto flag = std::get_if<bool>(&value)) return *flag ? u"T" : u"F";
  return {};
}

// ------------------------------------------------------------- cursor

void Table::Impl::GoFirst() {
  current_ = FirstRow();
  eof_ = !current_;
}

std::optional<std::uint32_t> Table::Impl::FirstRow() const {
  if (active_) return active_->order.First();
  for (std::uint32_t row = 0; row < header_.recordCount; ++row)
    if (!IsDeleted(row)) return row;
  return std::nullopt;
}

std::optional<std::uint32_t> Table::Impl::RowAfter(std::uint32_t row) const {
  if (active_) return active_->order.Next(OrderKey(RowBytes(row), active_->field), row);
  for (std::uint32_t next = row + 1; next < header_.recordCount; ++next)
    if (!IsDeleted(next)) return next;
  return std::nullopt;
}

void Table::Impl::First() {
  RequireOpen();
  PostIfEditing();
  GoFirst();
}

void Table::Impl::Next() {
  RequireOpen();
  PostIfEditing();
  if (!current_) {
    eof_ = true;
    return;
  }
  if (auto next = RowAfter(*current_)) {
    current_ = next;
  } else {
    eof_ = true;  // stays on the last row, as a data-aware cursor does
  }
}

void Table::Impl::GoToRecord(std::uint32_t recNo) {
  RequireOpen();
  if (recNo == 0 || recNo > header_.recordCount) Fail("there is no row " + std::to_string(recNo));
  if (IsDeleted(recNo - 1)) Fail("row " + std::to_string(recNo) + " is deleted");
  PostIfEditing();
  MoveTo(recNo - 1);
}

// ------------------------------------------------------------- search

bool Table::Impl::Locate(const std::vector<std::size_t>& fields, const std::vector<FieldValue>& values) {
  RequireOpen();
  if (fields.size() != values.size())
    Fail("locate names " + std::to_string(fields.size()) + " fields but gives " + std::to_string(values.size()) +
         " values");
  PostIfEditing();
  std::string key;
  for (std::size_t i = 0; i < fields.size(); ++i) AppendPart(key, ValueLookupPart(fields[i], values[i]));
  const auto& rows = LookupFor(fields).index.Find(key);
  if (rows.empty()) return false;
  std::uint32_t best = rows.front();
  if (active_) {
    // The first match in index order: smallest (key, row).
    std::string bestKey = OrderKey(RowBytes(best), active_->field);
    for (std::uint32_t row : rows) {
      std::string rowKey = OrderKey(RowBytes(row), active_->field);
      if (rowKey < bestKey) {
        bestKey = std::move(rowKey);
        best = row;
      }
    }
  }
  MoveTo(best);
  return true;
}

bool Table::Impl::FindKey(const std::vector<FieldValue>& values) {
  RequireOpen();
  if (!active_) Fail("find key needs an index, and none is selected");
  if (values.size() != 1) Fail("find key needs exactly one value for the index field");
  PostIfEditing();
  const auto& descriptor = header_.fields[active_->field];
  std::string key;
  if (IsNumericType(descriptor.type)) {
    key = ValueLookupPart(active_->field, values[0]);
  } else {
    key = EncodeForComparison(TextOf(values[0]), codePage_);
    if (key.size() > static_cast<std::size_t>(descriptor.width)) return false;
    key.resize(static_cast<std::size_t>(descriptor.width), ' ');
  }
  auto row = active_->order.Find(key);
  if (!row) return false;
  MoveTo(*row);
  return true;
}

// ------------------------------------------------------------- fields

// The bytes a field read sees: the row being edited, else the current row,
// else (an empty table) blanks.
std::string_view Table::Impl::ReadRow() const {
  if (Editing()) return buffer_;
  if (current_) return RowBytes(*current_);
  blankRow_.assign(header_.recordLength, ' ');
  return blankRow_;
}

[[noreturn]] void Table::Impl::FailField(std::size_t field, const std::string& what) const {
  Fail(texts::Format(texts::kOfField, {FieldName(field), what}));
}

std::string Table::Impl::FieldName(std::size_t field) const {
  return U16ToUtf8(DecodeText(header_.fields[field].name, codePage_));
}

std::optional<double> Table::Impl::ReadNumber(std::string_view row, std::size_t field) const {
  try {
    return DecodeNumber(FieldBytes(row, field));
  } catch (const Error& error) {
    FailField(field, error.what());
  }
}

void Table::Impl::RequireReadableType(std::size_t field) const {
  const char type = header_.fields[field].type;
  if (type != 'C' && type != 'D' && type != 'L' && !IsNumericType(type))
    FailField(field, texts::Format(texts::kTypeNotRead, {std::string(1, type)}));
}

FieldValue Table::Impl::Value(std::size_t field) const { return ValueIn(ReadRow(), field); }

FieldValue Table::Impl::ValueIn(std::string_view row, std::size_t field) const {
  RequireReadableType(field);
  const auto& descriptor = header_.fields[field];
  const std::string_view bytes = FieldBytes(row, field);
  if (IsNumericType(descriptor.type)) return NumberIn(row, field);
  if (descriptor.type == 'L') {
    if (auto flag = DecodeLogical(bytes[0])) return *flag;
    if (IsUnknownLogical(bytes[0])) return std::monostate{};
    Note(texts::Format(texts::kOfField, {FieldName(field), texts::kLogicalShownAsStored}));
    return DecodeText(bytes, codePage_);
  }
  return DecodeText(bytes, codePage_);
}

// A whole number is read from its digits, not through a double, so all 20 a
// field holds stay exact; one beyond the 64-bit range comes as its digits.
FieldValue Table::Impl::NumberIn(std::string_view row, std::size_t field) const {
  const auto& descriptor = header_.fields[field];
  const std::string_view bytes = FieldBytes(row, field);
  if (IsNullNumber(bytes)) {
    Note(texts::Format(texts::kOfField, {FieldName(field), texts::kStarsReadEmpty}));
    return std::monostate{};
  }
  if (descriptor.decimals == 0) {
    if (const auto digits = WholeNumberDigits(bytes)) {
      std::int64_t whole = 0;
      const auto [end, error] = std::from_chars(digits->data(), digits->data() + digits->size(), whole);
      if (error == std::errc() && end == digits->data() + digits->size()) return whole;
      return Utf8ToU16(*digits);
    }
  }
  const auto number = ReadNumber(row, field);
  if (!number) return std::monostate{};
  if (descriptor.decimals == 0) {
    if (auto whole = RoundHalfToEven(*number)) return *whole;
  }
  return *number;
}

std::u16string Table::Impl::AsString(std::size_t field) const { return StringOf(Value(field)); }

std::u16string Table::Impl::StringAt(std::uint32_t recNo, std::size_t field) const {
  if (recNo == 0 || recNo > header_.recordCount) Fail("there is no row " + std::to_string(recNo));
  return StringOf(ValueIn(RowBytes(recNo - 1), field));
}

std::vector<std::uint32_t> Table::Impl::RecNosInOrder() const {
  RequireOpen();
  std::vector<std::uint32_t> recNos;
  recNos.reserve(liveCount_);
  for (auto row = FirstRow(); row; row = RowAfter(*row)) recNos.push_back(*row + 1);
  return recNos;
}

std::u16string Table::Impl::StringOf(const FieldValue& value) {
  if (auto flag = std::get_if<bool>(&value)) return *flag ? u"True" : u"False";
  return TextOf(value);
}

std::int64_t Table::Impl::AsInteger(std::size_t field) const {
  const FieldValue value = Value(field);
  if (std::holds_alternative<std::monostate>(value)) return 0;
  if (auto whole = std::get_if<std::int64_t>(&value)) return *whole;
  if (auto number = std::get_if<double>(&value)) {
    if (auto whole = RoundHalfToEven(*number)) return *whole;
    FailField(field, texts::Format(texts::kIntegerOutOfRange, {ShortestDecimal(*number)}));
  }
  if (auto text = std::get_if<std::u16string>(&value)) {
    if (auto whole = ParseWholeNumber(*text)) return *whole;
    FailField(field, texts::Format(texts::kNotAnInteger, {U16ToUtf8(*text)}));
  }
  FailField(field, texts::kLogicalNotNumber);
}

double Table::Impl::AsFloat(std::size_t field) const {
  const FieldValue value = Value(field);
  if (std::holds_alternative<std::monostate>(value)) return 0.0;
  if (auto whole = std::get_if<std::int64_t>(&value)) return static_cast<double>(*whole);
  if (auto number = std::get_if<double>(&value)) return *number;
  if (auto text = std::get_if<std::u16string>(&value)) {
    if (auto number = ParseDecimalNumber(*text)) return *number;
    FailField(field, texts::Format(texts::kNotANumber, {U16ToUtf8(*text)}));
  }
  FailField(field, texts::kLogicalNotNumber);
}

bool Table::Impl::AsBoolean(std::size_t field) const {
  const FieldValue value = Value(field);
  if (std::holds_alternative<std::monostate>(value)) return false;
  if (auto flag = std::get_if<bool>(&value)) return *flag;
  if (header_.fields[field].type == 'L') return false;  // a byte shown as stored is no truth
  FailField(field, texts::kNotLogicalField);
}

// Text into a text field straight from the caller's characters, the way
// the import fills most of its fields.
void Table::Impl::SetText(std::size_t field, std::u16string_view text) {
  const auto& descriptor = header_.fields[field];
  if (descriptor.type != 'C' || !Editing()) {
    Set(field, std::u16string(text));
    return;
  }
  EncodeTextInto(text, descriptor.width, codePage_, buffer_.data() + descriptor.offset);
}

void Table::Impl::Set(std::size_t field, const FieldValue& value) {
  if (!Editing()) Fail("field " + header_.fields[field].name + " cannot be set: no row is being edited or appended");
  const auto& descriptor = header_.fields[field];
  std::string bytes;
  if (descriptor.type == 'C') {
    bytes = EncodeText(TextOf(value), descriptor.width, codePage_);
  } else if (IsNumericType(descriptor.type)) {
    std::optional<double> number;
    if (auto whole = std::get_if<std::int64_t>(&value)) number = static_cast<double>(*whole);
    if (auto real = std::get_if<double>(&value)) number = *real;
    if (auto text = std::get_if<std::u16string>(&value)) {
      if (!text->empty()) {
        number = ParseDecimalNumber(*text);
        if (!number) FailField(field, texts::Format(texts::kNotANumber, {U16ToUtf8(*text)}));
      }
    }
    if (std::holds_alternative<bool>(value)) FailField(field, texts::kLogicalNotNumber);
    if (!number) {
      bytes.assign(static_cast<std::size_t>(descriptor.width), ' ');
    } else {
      auto encoded = EncodeNumber(*number, descriptor.width, descriptor.decimals);
      if (!encoded) FailField(field, texts::Format(texts::kNumberDoesNotFit, {ShortestDecimal(*number)}));
      bytes = std::move(*encoded);
    }
  } else if (descriptor.type == 'L') {
    std::optional<bool> flag;
    if (auto given = std::get_if<bool>(&value)) flag = *given;
    if (auto text = std::get_if<std::u16string>(&value)) {
      const std::string upper = Upper(U16ToUtf8(*text));
      if (upper == "T" || upper == "TRUE")
        flag = true;
      else if (upper == "F" || upper == "FALSE")
        flag = false;
      else if (!upper.empty())
        FailField(field, texts::Format(texts::kNotALogical, {U16ToUtf8(*text)}));
    }
    if (std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value))
      FailField(field, texts::kNumberInLogical);
    bytes = flag ? (*flag ? "T" : "F") : " ";
  } else {
    FailField(field, texts::Format(texts::kTypeNotWritten, {std::string(1, descriptor.type)}));
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.begin() + static_cast<std::ptrdiff_t>(descriptor.offset));
}

Table::Table(std::filesystem::path folder, std::string name)
    : impl_(std::make_unique<Impl>(std::move(folder), std::move(name))) {}

Table::~Table() {
  try {
    impl_->Discard();
  } catch (const Error&) {
    // A destructor cannot report; callers that care close explicitly.
  }
}

void Table::SetExclusive(bool exclusive) { impl_->exclusive_ = exclusive; }

void Table::SetReadWholeRowsOfCutShortFile(bool readThem) {
  impl_->cutShortRows_ = readThem ? CutShortRows::ReadWholeRows : CutShortRows::Refuse;
}

void Table::SetIndexName(std::string tagOrField) {
  impl_->indexName_ = std::move(tagOrField);
  if (impl_->file_) {
    impl_->PostIfEditing();
    const auto keep = impl_->current_;
    impl_->SelectIndex();
    impl_->current_ = keep;
  }
}

void Table::Create(const TableDef& definition) { impl_->Create(definition); }
void Table::Open() { impl_->Open(); }
void Table::OpenForReplacement(const TableDef& definitionIfNew) { impl_->OpenForReplacement(definitionIfNew); }
void Table::Close() { impl_->Close(); }
void Table::Discard() { impl_->Discard(); }
bool Table::Active() const { return impl_->file_.has_value(); }
Table::State Table::state() const { return impl_->state_; }
bool Table::Editing() const { return impl_->Editing(); }

void Table::First() { impl_->First(); }
void Table::Next() { impl_->Next(); }
bool Table::Eof() const { return !impl_->file_ || impl_->eof_; }
std::size_t Table::RecordCount() const {
  impl_->RequireOpen();
  return impl_->liveCount_;
}

std::uint32_t Table::RecNo() const { return impl_->file_ && impl_->current_ ? *impl_->current_ + 1 : 0; }
void Table::GoToRecord(std::uint32_t recNo) { impl_->GoToRecord(recNo); }

void Table::Append() { impl_->Append(); }
void Table::Edit() { impl_->Edit(); }
void Table::Post() { impl_->Post(); }
void Table::Cancel() { impl_->Cancel(); }
void Table::Delete() { impl_->Delete(); }

bool Table::Locate(const std::vector<FieldIndex>& fields, const std::vector<FieldValue>& values) {
  std::vector<std::size_t> positions;
  positions.reserve(fields.size());
  for (const FieldIndex field : fields) positions.push_back(PositionOf(field));
  return impl_->Locate(positions, values);
}
bool Table::Locate(std::string_view fieldNames, const std::vector<FieldValue>& values) {
  std::vector<std::size_t> positions;
  std::size_t start = 0;
  while (start <= fieldNames.size()) {
    const std::size_t end = std::min(fieldNames.find(';', start), fieldNames.size());
    positions.push_back(impl_->RequireField(fieldNames.substr(start, end - start)));
    start = end + 1;
  }
  return impl_->Locate(positions, values);
}
bool Table::FindKey(const std::vector<FieldValue>& values) { return impl_->FindKey(values); }

std::size_t Table::PositionOf(FieldIndex field) const { return impl_->PositionOf(field.position_, field.opening_); }

FieldIndex Table::Field(std::string_view name) const {
  return FieldIndex(static_cast<std::uint32_t>(impl_->RequireField(name)), impl_->opening_);
}

FieldIndex Table::FieldAt(std::size_t position) const {
  impl_->RequireOpen();
  if (position >= impl_->header_.fields.size())
    impl_->Fail(texts::Format(texts::kNoFieldNumber, {std::to_string(position + 1)}));
  return FieldIndex(static_cast<std::uint32_t>(position), impl_->opening_);
}

std::u16string Table::AsString(FieldIndex field) const { return impl_->AsString(PositionOf(field)); }
std::u16string Table::StringAt(std::uint32_t recNo, FieldIndex field) const {
  return impl_->StringAt(recNo, PositionOf(field));
}
std::vector<std::uint32_t> Table::RecNosInOrder() const { return impl_->RecNosInOrder(); }
std::int64_t Table::AsInteger(FieldIndex field) const { return impl_->AsInteger(PositionOf(field)); }
double Table::AsFloat(FieldIndex field) const { return impl_->AsFloat(PositionOf(field)); }
bool Table::AsBoolean(FieldIndex field) const { return impl_->AsBoolean(PositionOf(field)); }
FieldValue Table::Value(FieldIndex field) const { return impl_->Value(PositionOf(field)); }

void Table::SetString(FieldIndex field, std::u16string_view value) { impl_->SetText(PositionOf(field), value); }
void Table::SetInteger(FieldIndex field, std::int64_t value) { SetValue(field, value); }
void Table::SetFloat(FieldIndex field, double value) { SetValue(field, value); }
void Table::SetBoolean(FieldIndex field, bool value) { SetValue(field, value); }
void Table::SetValue(FieldIndex field, const FieldValue& value) { impl_->Set(PositionOf(field), value); }

std::vector<FieldInfo> Table::Fields() const {
  impl_->RequireOpen();
  std::vector<FieldInfo> fields;
  for (std::size_t i = 0; i < impl_->header_.fields.size(); ++i) {
    const auto& field = impl_->header_.fields[i];
    fields.push_back({impl_->FieldName(i), field.type, field.width, field.decimals});
  }
  return fields;
}

std::vector<TableNote> Table::Notes() const { return impl_->notes_; }

const std::filesystem::path& Table::path() const { return impl_->dbfPath_; }

int Table::Level() const {
  impl_->RequireOpen();
  return impl_->header_.level;
}

}  // namespace ludaro::dbf
