#pragma once

// In-memory indexes over the rows of an open table, so that walking in key
// order, finding a key and locating rows by field values each take
// logarithmic or constant time instead of a scan of the table.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ludaro::dbf {

// The rows of one index tag in key order; equal keys in row order. Keys are
// byte strings of one width whose binary order is the tag's order. They lie
// side by side in sorted runs rather than in a node each, so a million keys
// cost their bytes and a row number: one large run built once, by Build or
// by rows appended in key order, and a small one taking rows inserted out
// of order, merged into the large one when it has grown. An entry erased
// from the large run is only marked, and passed over, until the next merge
// or until half the run is marked: erasing costs a search, not a move of
// every entry after it.
class OrderedIndex {
 public:
  explicit OrderedIndex(std::size_t keyWidth) : width_(keyWidth) {}

  // Replaces the contents with the keys `fill` hands over, in any order:
  // fill(add) calls add(key, row) for each. `expected` sizes the buffers.
  template <typename Fill>
  void Build(std::size_t expected, Fill fill) {
    Clear();
    large_.Reserve(expected, width_);
    fill([this](std::string_view key, std::uint32_t row) { large_.PushBack(key, row, width_); });
    large_.Sort(width_);
  }

  void Insert(std::string_view key, std::uint32_t row);
  void Erase(std::string_view key, std::uint32_t row);
  void Clear();

  std::optional<std::uint32_t> First() const;
  // The row after (key, row), which must be in the index.
  std::optional<std::uint32_t> Next(std::string_view key, std::uint32_t row) const;
  // The first row whose key equals `key`.
  std::optional<std::uint32_t> Find(std::string_view key) const;

 private:
  // Keys of width_ bytes one after another, and their rows alongside.
  struct Run {
    std::vector<char> keys;
    std::vector<std::uint32_t> rows;
    std::vector<bool> erased;  // only in the large run; empty while none is
    std::size_t erasedCount = 0;

    std::size_t Size() const { return rows.size(); }
    void Reserve(std::size_t count, std::size_t width);
    // Keys longer than `width` are cut, shorter ones filled with zero bytes.
    void PushBack(std::string_view key, std::uint32_t row, std::size_t width);
    void InsertAt(std::size_t at, std::string_view key, std::uint32_t row, std::size_t width);  // as PushBack
    void EraseAt(std::size_t at, std::size_t width);
    void Sort(std::size_t width);
    std::string_view Key(std::size_t at, std::size_t width) const { return {keys.data() + at * width, width}; }
    // The first entry not before (key, row).
    std::size_t LowerBound(std::string_view key, std::uint32_t row, std::size_t width) const;
  };

  // Above this many rows, the small run is merged into the large one: an
  // insertion moves at most this many entries, a merge happens once per
  // this many insertions.
  static constexpr std::size_t kSmallRunRows = 4096;

  bool AfterLast(std::string_view key, std::uint32_t row) const;
  // Also drops the entries marked erased.
  void MergeSmallRun();
  void EraseFromLargeRun(std::size_t at);
  struct Entry {
    const Run* run;
    std::size_t at;
    bool AtEnd() const { return at == run->Size(); }
    bool Erased() const { return run->erasedCount != 0 && run->erased[at]; }
    std::string_view Key(std::size_t width) const { return run->Key(at, width); }
    std::uint32_t Row() const { return run->rows[at]; }
  };

  // The first entry of either run not before (key, row).
  Entry FirstFrom(std::string_view key, std::uint32_t row) const;

  std::size_t width_;
  Run large_;
  Run small_;
};

// Rows by the exact values of a set of fields, for locating. An open-addressed
// table of key hashes, so that a lookup on a million rows touches one slot and
// the row it names rather than chasing per-key heap nodes. Keys are not kept:
// `keyOfRow` rebuilds a row's key from the stored row to confirm a hash match.
class LookupIndex {
 public:
  using KeyOfRow = std::function<std::string(std::uint32_t row)>;

  // The rows holding one key, ascending. Valid until the index next changes.
  class Rows {
   public:
    Rows() = default;
    Rows(const std::uint32_t* first, const std::uint32_t* last) : first_(first), last_(last) {}
    const std::uint32_t* begin() const { return first_; }
    const std::uint32_t* end() const { return last_; }
    bool empty() const { return first_ == last_; }
    std::uint32_t front() const { return *first_; }

   private:
    const std::uint32_t* first_ = nullptr;
    const std::uint32_t* last_ = nullptr;
  };

  explicit LookupIndex(KeyOfRow keyOfRow) : keyOfRow_(std::move(keyOfRow)) {}

  void Reserve(std::size_t keys);
  // `row` must already hold `key` in the table.
  void Insert(std::string_view key, std::uint32_t row);
  // `row` must still hold `key` in the table.
  void Erase(std::string_view key, std::uint32_t row);
  Rows Find(std::string_view key) const;

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
  static constexpr std::uint32_t kGroupFlag = 1u;

  // Eight bytes, so that a million keys fit in 11 MB and a probe of a large
  // index misses the cache and the TLB half as often.
  struct Slot {
    // 31 bits of the key's hash, which place the slot and let a probe pass
    // over other keys without reading their rows; the low bit tells that
    // `row` is an index into groups_.
    std::uint32_t tag = 0;
    std::uint32_t row = kEmpty;  // the key's only row, or its group of rows
    bool IsGroup() const { return (tag & kGroupFlag) != 0; }
  };

  static std::uint32_t TagOf(std::string_view key);
  // The top bits of the hash scaled to the table, so that any size serves.
  std::size_t Home(std::uint32_t tag) const {
    return static_cast<std::size_t>((std::uint64_t{tag >> 1} * slots_.size()) >> 31);
  }
  std::size_t After(std::size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }
  // The slot holding `key`, or the empty slot where it would go.
  std::size_t Probe(std::string_view key, std::uint32_t tag) const;
  void RemoveSlot(std::size_t index);

  KeyOfRow keyOfRow_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::vector<std::vector<std::uint32_t>> groups_;
  std::vector<std::uint32_t> freeGroups_;
};

}  // namespace ludaro::dbf
