// Changing a table's rows: appending, editing and deleting them, written
// through to the file at once or, on a table held exclusively, in batches.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dbf/dbf_header.h"
#include "common/dbf/table.h"
#include "common/dbf/table_impl.h"
#include "common/error.h"
#include "common/texts.h"

namespace ludaro::dbf {

using namespace table_internal;

void Table::Impl::RequireWritable() const {
  RequireOpen();
  if (readOnly_) Fail(texts::kReadOnlyTable);
  if (header_.countedRecords) Fail(texts::kCutShortNotChanged);
  if (!indexProblem_.empty())
    Fail(texts::Format(texts::kDamagedIndexNotChanged, {mdxPath_.filename().u8string(), indexProblem_}));
  for (const auto& tag : mdxTags_)
    if (!Maintainable(tag)) Fail(texts::Format(texts::kTagNotMaintained, {tag.name, tag.expression}));
}

void Table::Impl::Append() {
  RequireWritable();
  PostIfEditing();
  buffer_.assign(header_.recordLength, ' ');
  state_ = State::Insert;
}

void Table::Impl::Edit() {
  RequireWritable();
  if (Editing()) return;
  if (!current_) {
    Append();
    return;
  }
  buffer_ = std::string(RowBytes(*current_));
  state_ = State::Edit;
}

void Table::Impl::Cancel() {
  if (!Editing()) return;
  buffer_.clear();
  state_ = State::Browse;
}

void Table::Impl::Post() {
  RequireOpen();
  if (!Editing()) Fail("there is no row being edited or appended to post");
  if (state_ == State::Insert) {
    PostNewRow();
  } else {
    PostChangedRow();
  }
  buffer_.clear();
  state_ = State::Browse;
  rowsChanged_ = true;
  // After the row is posted: a failed batch is reported, and the row stays
  // posted and held back like the rest of the batch.
  if (appended_.size() >= kAppendBatchBytes) FlushAppended();
}

void Table::Impl::PostNewRow() {
  if (header_.recordCount == 0xFFFFFFFFu) Fail(texts::kTableFull);
  const std::uint32_t row = header_.recordCount;
  if (!rowsChanged_) StampToday(header_);
  if (heldExclusively_) {
    // No other handle can open the file until Close, which writes what is
    // still held back; Post writes each full batch.
    appended_ += buffer_;
  } else {
    WriteRowsAndCount(buffer_ + static_cast<char>(kEndOfFileMarker), 1);
  }
  ++header_.recordCount;
  rows_.Append(buffer_);
  rows_.DropRowsInFile(flushedCount_);
  ++liveCount_;
  if (active_) active_->order.Insert(OrderKey(RowBytes(row), active_->field), row);
  for (auto& lookup : lookups_) lookup.index.Insert(StoredLookupKey(RowBytes(row), lookup.fields), row);
  MoveTo(row);
}

void Table::Impl::PostChangedRow() {
  const std::uint32_t row = *current_;
  const std::string before(RowBytes(row));
  if (before == buffer_) return;
  FlushAppended();
  if (!rowsChanged_) {
    StampToday(header_);
    const std::string dateAndCount = SerializeDateAndCount(header_);
    file_->WriteAt(1, dateAndCount.data(), dateAndCount.size());
  }
  file_->WriteAt(header_.headerLength + static_cast<std::uint64_t>(row) * header_.recordLength, buffer_.data(),
                 buffer_.size());
  // Most changes leave the keys as they were, and the indexes with them. A
  // lookup's key is erased while the stored row still holds it, which is
  // how its index confirms it.
  std::vector<Lookup*> rekeyed;
  for (auto& lookup : lookups_) {
    const std::string oldKey = StoredLookupKey(before, lookup.fields);
    if (StoredLookupKey(buffer_, lookup.fields) == oldKey) continue;
    lookup.index.Erase(oldKey, row);
    rekeyed.push_back(&lookup);
  }
  rows_.Overwrite(row, 0, buffer_);
  for (Lookup* lookup : rekeyed) lookup->index.Insert(StoredLookupKey(RowBytes(row), lookup->fields), row);
  if (active_) {
    const std::string oldKey = OrderKey(before, active_->field);
    const std::string newKey = OrderKey(buffer_, active_->field);
    if (newKey != oldKey) {
      active_->order.Erase(oldKey, row);
      active_->order.Insert(newKey, row);
    }
  }
}

// Writes `count` rows after those in the file, followed by the end-of-file
// mark, and then the header's row count: a reader never counts a row whose
// bytes are not all there. Some readers (dbfread) go by the end-of-file
// mark instead of the count, so the first byte, which covers the old mark,
// is written only once the rest is there: an interrupted write leaves them
// the rows before it, never a row half written.
void Table::Impl::WriteRowsAndCount(std::string_view rowsAndMark, std::uint32_t count) {
  const std::uint64_t offset = header_.headerLength + static_cast<std::uint64_t>(flushedCount_) * header_.recordLength;
  file_->WriteAt(offset + 1, rowsAndMark.data() + 1, rowsAndMark.size() - 1);
  file_->WriteAt(offset, rowsAndMark.data(), 1);
  DbfHeader written = header_;
  written.recordCount = flushedCount_ + count;
  const std::string dateAndCount = SerializeDateAndCount(written);
  file_->WriteAt(1, dateAndCount.data(), dateAndCount.size());
  flushedCount_ += count;
}

// Writes the rows appended since the last batch. When the batch cannot be
// written whole (a full disk), the rows go one by one, so the file keeps
// every row there was room for, and the error names the first row lost;
// the rest stay held back for a later attempt.
void Table::Impl::FlushAppended() {
  if (appended_.empty()) return;
  const auto count = static_cast<std::uint32_t>(appended_.size() / header_.recordLength);
  // The mark goes into the batch's own buffer: a copy of a megabyte per
  // batch would cost more than the write.
  appended_.push_back(static_cast<char>(kEndOfFileMarker));
  try {
    WriteRowsAndCount(appended_, count);
    appended_.clear();
    rows_.DropRowsInFile(flushedCount_);
    return;
  } catch (const Error&) {
    appended_.pop_back();
  }
  std::size_t done = 0;
  try {
    for (; done < appended_.size(); done += header_.recordLength)
      WriteRowsAndCount(appended_.substr(done, header_.recordLength) + static_cast<char>(kEndOfFileMarker), 1);
  } catch (const Error& error) {
    appended_.erase(0, done);
    Fail(texts::Format(texts::kRowsNotWritten,
                       {std::to_string(flushedCount_ + 1), std::to_string(appended_.size() / header_.recordLength - 1),
                        error.what()}));
  }
  appended_.clear();
}

void Table::Impl::Delete() {
  RequireWritable();
  if (state_ == State::Insert) {
    Cancel();
    return;
  }
  Cancel();
  if (!current_) Fail("there is no row to delete");
  const std::uint32_t row = *current_;
  std::optional<std::uint32_t> successor = RowAfter(row);
  if (!successor) successor = RowBefore(row);

  FlushAppended();
  if (!rowsChanged_) {
    StampToday(header_);
    const std::string dateAndCount = SerializeDateAndCount(header_);
    file_->WriteAt(1, dateAndCount.data(), dateAndCount.size());
  }
  const char flag = kDeletedFlag;
  file_->WriteAt(header_.headerLength + static_cast<std::uint64_t>(row) * header_.recordLength, &flag, 1);
  rowsChanged_ = true;
  if (active_) active_->order.Erase(OrderKey(RowBytes(row), active_->field), row);
  for (auto& lookup : lookups_) lookup.index.Erase(StoredLookupKey(RowBytes(row), lookup.fields), row);
  rows_.Overwrite(row, 0, std::string_view(&flag, 1));
  --liveCount_;
  current_ = successor;
  eof_ = !successor;
}

// Deleting is rare and done by hand, so walking the order is cheap enough.
std::optional<std::uint32_t> Table::Impl::RowBefore(std::uint32_t row) const {
  if (!active_) {
    for (std::uint32_t before = row; before-- > 0;)
      if (!IsDeleted(before)) return before;
    return std::nullopt;
  }
  std::optional<std::uint32_t> previous;
  for (auto walk = FirstRow(); walk && *walk != row; walk = RowAfter(*walk)) previous = walk;
  return previous;
}

}  // namespace ludaro::dbf
