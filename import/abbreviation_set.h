#pragma once

// The abbreviations a step has handed out, searched without regard to letter
// case. Every abbreviation fits a 10-character field, so the folded keys are
// kept side by side in chunks of fixed size with an open-addressed table of
// their positions: testing a candidate costs the same for the tenth row as
// for the millionth, a key costs a few dozen bytes rather than a heap node
// and a string of its own, and adding keys never copies those already there.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ludaro {

class AbbreviationSet {
 public:
  static constexpr std::size_t kMaxLength = 10;

  // Nothing longer than kMaxLength is ever present.
  bool Contains(std::u16string_view abbreviation) const;
  // False when an abbreviation equal to it but for letter case is present.
  // Throws ludaro::Error for one longer than kMaxLength.
  bool Add(std::u16string_view abbreviation);
  std::size_t Size() const { return size_; }

 private:
  struct Key {
    std::array<char16_t, kMaxLength> folded{};
    std::uint8_t length = 0;
  };

  // A slot holds a key's position plus one in its low bits (0: empty) and
  // the top bits of the key's hash above them, so a probe passes over most
  // other keys without reading them.
  static constexpr int kPositionBits = 24;
  static constexpr std::uint32_t kPositionMask = (std::uint32_t{1} << kPositionBits) - 1;

  static constexpr std::size_t kChunkKeys = std::size_t{1} << 12;

  static Key Fold(std::u16string_view abbreviation);
  const Key& KeyAt(std::size_t position) const { return chunks_[position / kChunkKeys][position % kChunkKeys]; }
  // The low half of the hash scaled to the table, so that any size serves.
  std::size_t Home(std::uint64_t hash) const {
    return static_cast<std::size_t>((std::uint64_t{static_cast<std::uint32_t>(hash)} * slots_.size()) >> 32);
  }
  std::size_t After(std::size_t slot) const { return slot + 1 == slots_.size() ? 0 : slot + 1; }
  static std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 56) << kPositionBits; }
  static std::uint64_t HashOf(const Key& key);
  static bool Same(const Key& a, const Key& b);
  // The slot holding `key`, or the empty slot where it would go.
  std::size_t Probe(const Key& key, std::uint64_t hash) const;
  void Grow();

  std::vector<std::unique_ptr<Key[]>> chunks_;
  std::size_t size_ = 0;
  // Never more than three quarters full; grows by half.
  std::vector<std::uint32_t> slots_;
};

}  // namespace ludaro
