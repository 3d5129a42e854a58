#include "common/dbf/record_index.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace ludaro::dbf {

namespace {

// (key, row) pairs in the order of the index.
bool Before(std::string_view key, std::uint32_t row, std::string_view otherKey, std::uint32_t otherRow) {
  const int order = key.compare(otherKey);
  return order != 0 ? order < 0 : row < otherRow;
}

}  // namespace

void OrderedIndex::Run::Reserve(std::size_t count, std::size_t width) {
  keys.reserve(count * width);
  rows.reserve(count);
}

void OrderedIndex::Run::PushBack(std::string_view key, std::uint32_t row, std::size_t width) {
  const std::size_t at = keys.size();
  keys.resize(at + width, '\0');
  std::memcpy(keys.data() + at, key.data(), std::min(key.size(), width));
  rows.push_back(row);
  if (!erased.empty()) erased.push_back(false);
}

void OrderedIndex::Run::InsertAt(std::size_t at, std::string_view key, std::uint32_t row, std::size_t width) {
  keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at * width), width, '\0');
  std::memcpy(keys.data() + at * width, key.data(), std::min(key.size(), width));
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), row);
}

void OrderedIndex::Run::EraseAt(std::size_t at, std::size_t width) {
  const auto first = keys.begin() + static_cast<std::ptrdiff_t>(at * width);
  keys.erase(first, first + static_cast<std::ptrdiff_t>(width));
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(at));
}

// Sorts positions by an 8-byte prefix of their keys, which decides most
// comparisons without reaching into the keys, then gathers keys and rows.
void OrderedIndex::Run::Sort(std::size_t width) {
  struct Item {
    std::uint64_t prefix;
    std::uint32_t position;
  };
  std::vector<Item> items(Size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::uint64_t prefix = 0;
    const char* key = keys.data() + i * width;
    for (std::size_t b = 0; b < 8; ++b) prefix = prefix << 8 | (b < width ? static_cast<unsigned char>(key[b]) : 0u);
    items[i] = {prefix, static_cast<std::uint32_t>(i)};
  }
  std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return Before(Key(a.position, width), rows[a.position], Key(b.position, width), rows[b.position]);
  });
  std::vector<char> sortedKeys(keys.size());
  std::vector<std::uint32_t> sortedRows(rows.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::memcpy(sortedKeys.data() + i * width, keys.data() + std::size_t{items[i].position} * width, width);
    sortedRows[i] = rows[items[i].position];
  }
  keys = std::move(sortedKeys);
  rows = std::move(sortedRows);
}

std::size_t OrderedIndex::Run::LowerBound(std::string_view key, std::uint32_t row, std::size_t width) const {
  std::size_t first = 0;
  std::size_t count = Size();
  while (count > 0) {
    const std::size_t half = count / 2;
    if (Before(Key(first + half, width), rows[first + half], key, row)) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

void OrderedIndex::Clear() {
  large_ = {};
  small_ = {};
}

bool OrderedIndex::AfterLast(std::string_view key, std::uint32_t row) const {
  const std::size_t last = large_.Size() - 1;
  return Before(large_.Key(last, width_), large_.rows[last], key, row);
}

void OrderedIndex::Insert(std::string_view key, std::uint32_t row) {
  // Rows appended in key order, the common case, go straight to the end.
  if (small_.Size() == 0 && (large_.Size() == 0 || AfterLast(key, row))) {
    large_.PushBack(key, row, width_);
    return;
  }
  small_.InsertAt(small_.LowerBound(key, row, width_), key, row, width_);
  if (small_.Size() > kSmallRunRows) MergeSmallRun();
}

void OrderedIndex::MergeSmallRun() {
  Run merged;
  merged.Reserve(large_.Size() + small_.Size(), width_);
  std::size_t a = 0;
  std::size_t b = 0;
  for (;;) {
    while (a < large_.Size() && large_.erasedCount != 0 && large_.erased[a]) ++a;
    if (a == large_.Size() && b == small_.Size()) break;
    const bool fromSmall = a == large_.Size() || (b < small_.Size() && Before(small_.Key(b, width_), small_.rows[b],
                                                                              large_.Key(a, width_), large_.rows[a]));
    const Run& from = fromSmall ? small_ : large_;
    std::size_t& at = fromSmall ? b : a;
    merged.PushBack(from.Key(at, width_), from.rows[at], width_);
    ++at;
  }
  large_ = std::move(merged);
  small_ = {};
}

void OrderedIndex::Erase(std::string_view key, std::uint32_t row) {
  const auto holds = [&](const Run& run, std::size_t at) {
    return at < run.Size() && run.rows[at] == row && run.Key(at, width_) == key;
  };
  const std::size_t inSmall = small_.LowerBound(key, row, width_);
  if (holds(small_, inSmall)) {
    small_.EraseAt(inSmall, width_);
    return;
  }
  const std::size_t inLarge = large_.LowerBound(key, row, width_);
  if (holds(large_, inLarge) && !(large_.erasedCount != 0 && large_.erased[inLarge])) EraseFromLargeRun(inLarge);
}

void OrderedIndex::EraseFromLargeRun(std::size_t at) {
  if (large_.erased.empty()) large_.erased.assign(large_.Size(), false);
  large_.erased[at] = true;
  ++large_.erasedCount;
  if (large_.erasedCount * 2 > large_.Size()) MergeSmallRun();
}

OrderedIndex::Entry OrderedIndex::FirstFrom(std::string_view key, std::uint32_t row) const {
  Entry inLarge{&large_, large_.LowerBound(key, row, width_)};
  while (!inLarge.AtEnd() && inLarge.Erased()) ++inLarge.at;
  const Entry inSmall{&small_, small_.LowerBound(key, row, width_)};
  if (inLarge.AtEnd()) return inSmall;
  if (inSmall.AtEnd()) return inLarge;
  return Before(inSmall.Key(width_), inSmall.Row(), inLarge.Key(width_), inLarge.Row()) ? inSmall : inLarge;
}

std::optional<std::uint32_t> OrderedIndex::First() const {
  const Entry first = FirstFrom(std::string(width_, '\0'), 0);
  if (first.AtEnd()) return std::nullopt;
  return first.Row();
}

std::optional<std::uint32_t> OrderedIndex::Next(std::string_view key, std::uint32_t row) const {
  if (row == std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  const Entry next = FirstFrom(key, row + 1);
  if (next.AtEnd()) return std::nullopt;
  return next.Row();
}

std::optional<std::uint32_t> OrderedIndex::Find(std::string_view key) const {
  const Entry found = FirstFrom(key, 0);
  if (found.AtEnd() || found.Key(width_) != key) return std::nullopt;
  return found.Row();
}

std::uint32_t LookupIndex::TagOf(std::string_view key) {
  const std::uint64_t hash = std::hash<std::string_view>{}(key);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32)) & ~kGroupFlag;
}

// Never more than three quarters full, at any size rather than a power of
// two: a million keys take 1.4 million slots, not two million.
void LookupIndex::Reserve(std::size_t keys) {
  const std::size_t wanted = std::max<std::size_t>(16, keys + keys / 3 + 1);
  if (wanted <= slots_.size()) return;
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(wanted));
  for (const Slot& slot : old) {
    if (slot.row == kEmpty) continue;
    std::size_t i = Home(slot.tag);
    while (slots_[i].row != kEmpty) i = After(i);
    slots_[i] = slot;
  }
}

std::size_t LookupIndex::Probe(std::string_view key, std::uint32_t tag) const {
  std::size_t i = Home(tag);
  for (; slots_[i].row != kEmpty; i = After(i)) {
    if ((slots_[i].tag & ~kGroupFlag) != tag) continue;
    const std::uint32_t row = slots_[i].IsGroup() ? groups_[slots_[i].row].front() : slots_[i].row;
    if (keyOfRow_(row) == key) return i;
  }
  return i;
}

void LookupIndex::Insert(std::string_view key, std::uint32_t row) {
  if ((used_ + 1) * 4 > slots_.size() * 3) Reserve(std::max<std::size_t>(16, used_ * 2));
  const std::uint32_t tag = TagOf(key);
  Slot& slot = slots_[Probe(key, tag)];
  if (slot.row == kEmpty) {
    slot = {tag, row};
    ++used_;
    return;
  }
  if (!slot.IsGroup()) {
    std::uint32_t group;
    if (freeGroups_.empty()) {
      group = static_cast<std::uint32_t>(groups_.size());
      groups_.emplace_back();
    } else {
      group = freeGroups_.back();
      freeGroups_.pop_back();
    }
    groups_[group] = {slot.row};
    slot = {tag | kGroupFlag, group};
  }
  auto& rows = groups_[slot.row];
  if (rows.back() < row) {
    rows.push_back(row);  // appended rows arrive in order
  } else {
    rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
  }
}

void LookupIndex::Erase(std::string_view key, std::uint32_t row) {
  if (slots_.empty()) return;
  const std::size_t index = Probe(key, TagOf(key));
  Slot& slot = slots_[index];
  if (slot.row == kEmpty) return;
  if (!slot.IsGroup()) {
    if (slot.row == row) RemoveSlot(index);
    return;
  }
  auto& rows = groups_[slot.row];
  auto it = std::lower_bound(rows.begin(), rows.end(), row);
  if (it == rows.end() || *it != row) return;
  rows.erase(it);
  if (!rows.empty()) return;
  freeGroups_.push_back(slot.row);
  RemoveSlot(index);
}

// Backward-shift deletion: later slots of the same probe run move up so that
// every key stays reachable from its home slot without tombstones.
void LookupIndex::RemoveSlot(std::size_t index) {
  std::size_t hole = index;
  std::size_t next = After(hole);
  while (slots_[next].row != kEmpty) {
    const std::size_t home = Home(slots_[next].tag);
    const bool homeAfterHole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
    if (!homeAfterHole) {
      slots_[hole] = slots_[next];
      hole = next;
    }
    next = After(next);
  }
  slots_[hole] = Slot{};
  --used_;
}

LookupIndex::Rows LookupIndex::Find(std::string_view key) const {
  if (slots_.empty()) return {};
  const Slot& slot = slots_[Probe(key, TagOf(key))];
  if (slot.row == kEmpty) return {};
  if (!slot.IsGroup()) return {&slot.row, &slot.row + 1};
  const auto& rows = groups_[slot.row];
  return {rows.data(), rows.data() + rows.size()};
}

}  // namespace ludaro::dbf
