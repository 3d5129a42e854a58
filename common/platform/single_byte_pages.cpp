#include "common/platform/single_byte_pages.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace ludaro::platform {
namespace {

struct SingleBytePage {
  unsigned codePage;
  std::array<char16_t, 128> upperHalf;  // bytes 0x80..0xFF; the lower half is ASCII
};

constexpr SingleBytePage kPages[] = {
#include "common/platform/single_byte_pages.inc"
};

const SingleBytePage* PageOf(unsigned codePage) {
  const auto found = std::find_if(std::begin(kPages), std::end(kPages),
                                  [codePage](const SingleBytePage& page) { return page.codePage == codePage; });
  return found == std::end(kPages) ? nullptr : found;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char EncodeOne(const SingleBytePage& page, char16_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c == 0xFFFD) return '?';  // what an undefined byte read as
  for (std::size_t i = 0; i < page.upperHalf.size(); ++i)
    if (page.upperHalf[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

bool SingleBytePageKnown(unsigned codePage) { return PageOf(codePage) != nullptr; }

std::u16string FromSingleBytePage(std::string_view bytes, unsigned codePage) {
  const SingleBytePage& page = *PageOf(codePage);
  std::u16string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    text.push_back(b < 0x80 ? static_cast<char16_t>(b) : page.upperHalf[b - 0x80u]);
  }
  return text;
}

std::size_t ToSingleBytePageInto(std::u16string_view text, unsigned codePage, char* into, std::size_t room) {
  const SingleBytePage& page = *PageOf(codePage);
  std::size_t length = 0;
  for (std::size_t i = 0; i < text.size(); ++i, ++length) {
    char byte;
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      byte = '?';  // one character outside the basic plane, one '?'
      ++i;
    } else {
      byte = EncodeOne(page, text[i]);
    }
    if (length < room) into[length] = byte;
  }
  return length;
}

}  // namespace ludaro::platform
