#include "common/utf16_output.h"

#include <cstring>
#include <utility>

#include "common/utf.h"

namespace ludaro {

Utf16OutputBuffer::Utf16OutputBuffer(Writer writer) : writer_(std::move(writer)) {
  setp(bytes_, bytes_ + sizeof bytes_);
}

Utf16OutputBuffer::~Utf16OutputBuffer() { HandOn(true); }

Utf16OutputBuffer::int_type Utf16OutputBuffer::overflow(int_type c) {
  if (!HandOn(false)) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  // HandOn left at most three bytes of an unfinished character: there is room.
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int Utf16OutputBuffer::sync() { return HandOn(false) ? 0 : -1; }

bool Utf16OutputBuffer::HandOn(bool whole) {
  const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
  const std::size_t ready = whole ? size : Utf8CompletePrefix(std::string_view(bytes_, size));
  bool written = true;
  if (ready > 0) {
    Utf8ToU16(std::string_view(bytes_, ready), text_);
    written = writer_(text_);
  }
  const std::size_t kept = size - ready;
  std::memmove(bytes_, bytes_ + ready, kept);
  setp(bytes_, bytes_ + sizeof bytes_);
  pbump(static_cast<int>(kept));
  return written;
}

}  // namespace ludaro
