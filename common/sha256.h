#pragma once

// SHA-256 (FIPS 180-4), for the checksums of the safety copies: enough to
// tell that a copied file is the one it was, with no library beside the
// standard one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ludaro {

class Sha256 {
 public:
  Sha256();
  void Add(const void* data, std::size_t size);
  void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
  // The digest as 64 lower-case hexadecimal digits; the object is spent.
  std::string HexDigest();

 private:
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t totalBytes_ = 0;
};

std::string Sha256Hex(std::string_view bytes);

}  // namespace ludaro
