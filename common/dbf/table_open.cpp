// Opening a table and closing it: reading its header and index tags, writing
// back what was held and the production index on close, and the replacement
// of a table's files all at once.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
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
#include "common/texts.h"

namespace ludaro::dbf {

using namespace table_internal;

namespace {

// Counts the openings of all tables, so that each opening has a number of its
// own (0 stands for none; 4 billion openings would take a run of centuries).
std::atomic<std::uint32_t> openings{0};

}  // namespace

namespace table_internal {

[[noreturn]] void ThrowOpenError(const platform::OpenError& error, const std::filesystem::path& path) {
  switch (error.failure().kind) {
    case platform::OpenFailure::Kind::NotFound:
      throw Error(texts::Format(texts::kTableMissing, {path.string()}), path.string());
    case platform::OpenFailure::Kind::InUse:
      throw Error(texts::Format(texts::kTableInUse, {path.string()}), path.string());
    case platform::OpenFailure::Kind::AccessDenied:
      throw Error(texts::Format(texts::kTableDenied, {path.string()}), path.string());
    case platform::OpenFailure::Kind::Other:
      break;
  }
  throw error;
}

platform::File OpenFile(const std::filesystem::path& path, platform::Share share, platform::Disposition disposition,
                        platform::Access access) {
  try {
    return platform::File::Open(path, access, share, disposition);
  } catch (const platform::OpenError& error) {
    ThrowOpenError(error, path);
  }
}

}  // namespace table_internal

void Table::Impl::Open() {
  if (file_) return;
  RequireFolder();
  dbfPath_ = Resolve(".DBF");
  if (!platform::FileExists(dbfPath_))
    throw Error(texts::Format(texts::kTableMissing, {dbfPath_.string()}), dbfPath_.string());
  const auto share = exclusive_ ? platform::Share::None : platform::Share::ReadWrite;
  heldExclusively_ = exclusive_;
  readOnly_ = false;
  try {
    file_.emplace(platform::File::Open(dbfPath_, platform::Access::ReadWrite, share));
  } catch (const platform::OpenError& error) {
    if (error.failure().kind != platform::OpenFailure::Kind::AccessDenied) ThrowOpenError(error, dbfPath_);
    // A read-only file can still be read; changing it then fails with a clear message.
    file_.emplace(OpenFile(dbfPath_, share, platform::Disposition::OpenExisting, platform::Access::ReadOnly));
    readOnly_ = true;
  }
  LoadOrReset();
}

void Table::Impl::LoadOrReset() {
  try {
    Load();
    SelectIndex();
  } catch (...) {
    Reset();
    throw;
  }
  state_ = State::Browse;
  GoFirst();
}

// ------------------------------------------------------------- replacement
// The copy and its new index are complete on disk before either takes the
// table's place, so a run cut short leaves the table as it was or as Close
// left it; files named by TemporaryBeside are the only leftovers.

void Table::Impl::OpenForReplacement(const TableDef& definitionIfNew) {
  if (file_) Fail("cannot be opened for replacement while it is open");
  RequireFolder();
  dbfPath_ = Resolve(".DBF");
  Replacement replacement{TemporaryBeside(dbfPath_), TemporaryBeside(MdxPathFor(dbfPath_)),
                          platform::FileExists(dbfPath_)};
  try {
    if (replacement.tableExisted) {
      CopyTableFile(dbfPath_, replacement.dbf);
    } else {
      const DbfHeader header = NewHeader(definitionIfNew);
      WriteEmptyTable(header, replacement.dbf);
      if (header.productionIndex)
        WriteMdxAside(replacement.mdx, MdxPathFor(dbfPath_), dbfPath_.stem().string(), header.level,
                      header.languageDriver, EmptyTags(header));
    }
    // Nobody else knows the copy, so its rows can wait in the file.
    heldExclusively_ = true;
    readOnly_ = false;
    file_.emplace(OpenFile(replacement.dbf, platform::Share::None, platform::Disposition::OpenExisting));
    replacement_ = replacement;
    LoadOrReset();
  } catch (...) {
    RemoveReplacementFiles(replacement);
    throw;
  }
}

// Read through a handle that keeps writers out, so the copy is of one
// version of the table; a table held exclusively elsewhere is refused.
void Table::Impl::CopyTableFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto source = OpenFile(from, platform::Share::Read, platform::Disposition::OpenExisting, platform::Access::ReadOnly);
  auto target = OpenFile(to, platform::Share::None, platform::Disposition::CreateAlways);
  std::string block(kAppendBatchBytes, '\0');
  for (std::uint64_t offset = 0;;) {
    const std::size_t got = source.ReadAt(offset, block.data(), block.size());
    if (got == 0) break;
    target.WriteAt(offset, block.data(), got);
    offset += got;
  }
}

void Table::Impl::RemoveReplacementFiles(const Replacement& replacement) {
  std::error_code ignored;
  std::filesystem::remove(replacement.dbf, ignored);
  std::filesystem::remove(replacement.mdx, ignored);
}

// Every record number in an index beside the table must name a row of it.
// Rows are never taken out of a file, so the old index fits the new table:
// an existing table is replaced before its index. A new table's index goes
// first, since an index left from a table deleted earlier fits nothing.
void Table::Impl::CloseReplacing() {
  const Replacement replacement = *replacement_;
  const bool changed = rowsChanged_ || !replacement.tableExisted;
  try {
    FlushAppended();
    if (rowsChanged_) RewriteIndexFile();
    // On disk before it takes the table's name, or a power cut could leave
    // that name on rows never written.
    if (changed) file_->Flush();
  } catch (...) {
    Discard();
    throw;
  }
  Reset();  // Windows cannot replace a file that is open
  try {
    if (!changed) {
      RemoveReplacementFiles(replacement);
      return;
    }
    const bool newIndex = platform::FileExists(replacement.mdx);
    const auto mdxPath = MdxPathFor(dbfPath_);
    if (!replacement.tableExisted && newIndex) platform::ReplaceFile(replacement.mdx, mdxPath);
    platform::ReplaceFile(replacement.dbf, dbfPath_);
    if (replacement.tableExisted && newIndex) platform::ReplaceFile(replacement.mdx, mdxPath);
  } catch (...) {
    RemoveReplacementFiles(replacement);
    throw;
  }
}

void Table::Impl::Discard() {
  if (!replacement_) {
    Close();
    return;
  }
  const Replacement replacement = *replacement_;
  Reset();
  RemoveReplacementFiles(replacement);
}

void Table::Impl::Load() {
  opening_ = ++openings;
  notes_.clear();
  indexProblem_.clear();
  const std::uint64_t size = file_->Size();
  std::string start(static_cast<std::size_t>(std::min<std::uint64_t>(size, kMaxHeaderSize)), '\0');
  start.resize(file_->ReadAt(0, start.data(), start.size()));
  header_ = ParseDbfHeader(start, size, dbfPath_.string(), cutShortRows_);
  if (header_.countedRecords)
    Note(texts::Format(texts::kReadAllRows,
                       {std::to_string(*header_.countedRecords), std::to_string(header_.recordCount)}));

  rows_.Reset(header_.recordLength, [this](std::uint32_t first, std::size_t count, char* into) {
    const std::size_t bytes = count * header_.recordLength;
    if (file_->ReadAt(header_.headerLength + static_cast<std::uint64_t>(first) * header_.recordLength, into, bytes) !=
        bytes)
      throw Error(texts::Format(texts::kTableDamaged, {DisplayName(), texts::kRowsCut}), DisplayName());
  });
  rows_.Defer(header_.recordCount);
  flushedCount_ = header_.recordCount;
  liveCount_ = 0;
  rows_.Scan([this](std::uint32_t, std::string_view row) {
    if (row[0] != kDeletedFlag) ++liveCount_;
  });

  codePage_ = CodePageOfTable();
  ReadIndexTags();
}

// A missing or damaged production index stops only what needs it: reading
// in its order, and changing the table, which would leave it behind.
void Table::Impl::ReadIndexTags() {
  mdxTags_.clear();
  mdxPath_ = MdxPathFor(dbfPath_);
  if (!header_.productionIndex) return;
  // A new table's index exists only beside it so far.
  const auto tagSource = replacement_ && !replacement_->tableExisted ? replacement_->mdx : mdxPath_;
  if (!platform::FileExists(tagSource)) {
    Note(texts::Format(texts::kNoIndexFile, {mdxPath_.filename().u8string()}));
    return;
  }
  try {
    mdxTags_ = ReadMdxTags(tagSource);
  } catch (const Error& error) {
    // Only the index's own fault, without its file and remedy, which the
    // messages around it already give.
    const auto* damage = dynamic_cast<const DamagedIndex*>(&error);
    indexProblem_ = damage ? damage->detail() : error.what();
    Note(texts::Format(texts::kIndexNotUsed, {mdxPath_.filename().u8string(), indexProblem_}));
  }
}

// The driver byte, else a dBase 7 driver name, else a ".cpg" file beside the
// table as GIS programs write; a page this program cannot convert is read as
// cp1252, and said so.
unsigned Table::Impl::CodePageOfTable() {
  std::optional<unsigned> codePage = CodePageOfDriver(header_.languageDriver);
  if (!codePage && header_.level == 7) codePage = CodePageOfDriverName(header_.languageDriverName);
  if (!codePage) codePage = CodePageOfCpgFile();
  if (!codePage) {
    if (header_.languageDriver == 0) return platform::AnsiCodePage();
    Note(texts::Format(texts::kUnknownDriver, {DriverByteText(header_.languageDriver)}));
    return 1252;
  }
  if (!TextCodePageSupported(*codePage)) {
    Note(texts::Format(texts::kCodePageNotConverted, {std::to_string(*codePage)}));
    return 1252;
  }
  return *codePage;
}

std::optional<unsigned> Table::Impl::CodePageOfCpgFile() const {
  const auto found = platform::FindFileIgnoringCase(DefaultPath(".CPG"));
  if (!found) return std::nullopt;
  try {
    auto file =
        OpenFile(*found, platform::Share::ReadWrite, platform::Disposition::OpenExisting, platform::Access::ReadOnly);
    std::string text(64, '\0');
    text.resize(file.ReadAt(0, text.data(), text.size()));
    return CodePageOfCpg(text);
  } catch (const Error&) {
    return std::nullopt;  // an unreadable hint is no hint
  }
}

void Table::Impl::Close() {
  if (!file_) return;
  if (Editing()) Cancel();
  if (replacement_) {
    CloseReplacing();
    return;
  }
  std::optional<Error> failure;
  try {
    FlushAppended();
  } catch (const Error& error) {
    // The index must describe the rows the file holds, not those it lost.
    failure = error;
    header_.recordCount = flushedCount_;
  }
  if (rowsChanged_) {
    try {
      RewriteIndexFile();
    } catch (const Error& error) {
      if (!failure) failure = error;
    }
  }
  Reset();
  if (failure) throw *failure;
}

void Table::Impl::Reset() {
  opening_ = 0;
  file_.reset();
  replacement_.reset();
  rows_.Reset(0);
  appended_.clear();
  appended_.shrink_to_fit();
  mdxTags_.clear();
  lookups_.clear();
  active_.reset();
  rowsChanged_ = false;
  state_ = State::Inactive;
  current_.reset();
  eof_ = true;
}

void Table::Impl::RewriteIndexFile() {
  if (!header_.productionIndex || mdxTags_.empty()) return;
  DeclareBinaryCollation();
  // Each tag's keys go to the writer straight from the rows read back.
  std::vector<MdxTagKeys> tags;
  for (const auto& tag : mdxTags_) {
    const std::size_t field = FieldOfTag(tag);
    tags.push_back({tag, header_.recordCount, [this, field, text = tag.keyType == 'C'](const MdxTagKeys::Add& add) {
                      MdxKey key;
                      rows_.Scan([&](std::uint32_t row, std::string_view bytes) {
                        key.recordNumber = row + 1;
                        if (text)
                          key.text.assign(FieldBytes(bytes, field));
                        else
                          key.number = NumberOrZero(bytes, field);
                        add(key);
                      });
                    }});
  }
  const int level = header_.level == 7 ? 7 : 4;
  if (replacement_)
    WriteMdxAside(replacement_->mdx, mdxPath_, dbfPath_.stem().string(), level, header_.languageDriver,
                  std::move(tags));
  else
    WriteMdx(mdxPath_, dbfPath_.stem().string(), level, header_.languageDriver, std::move(tags));
}

// The index is rebuilt in byte order. A table whose driver declares a
// linguistic collation (as 0x58 does) would make readers search the new
// index in another order and miss rows, so the table and its index are
// marked with the byte-order driver of the same code page.
void Table::Impl::DeclareBinaryCollation() {
  if (codePage_ != 1252) return;
  const bool binary = header_.languageDriver == kAnsiBinaryDriver &&
                      (header_.level != 7 || header_.languageDriverName == DriverName(kAnsiBinaryDriver));
  if (binary) return;
  header_.languageDriver = kAnsiBinaryDriver;
  const char driver = static_cast<char>(kAnsiBinaryDriver);
  file_->WriteAt(29, &driver, 1);
  if (header_.level == 7) {
    header_.languageDriverName = DriverName(kAnsiBinaryDriver);
    std::string name(32, '\0');
    std::copy(header_.languageDriverName.begin(), header_.languageDriverName.end(), name.begin());
    file_->WriteAt(kFixedHeaderSize, name.data(), name.size());
  }
}

}  // namespace ludaro::dbf
