#pragma once

#include <cstddef>
#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

namespace ludaro {

// A stream buffer that takes UTF-8 and hands it on as 16-bit text, for an
// output that wants characters rather than bytes (a Windows console). A
// character whose bytes come in two writes is handed on whole, once its last
// byte has come; an invalid sequence becomes U+FFFD.
class Utf16OutputBuffer : public std::streambuf {
 public:
  // Receives each piece of text; false when it could not be written.
  using Writer = std::function<bool(std::u16string_view text)>;

  explicit Utf16OutputBuffer(Writer writer);
  ~Utf16OutputBuffer() override;

  Utf16OutputBuffer(const Utf16OutputBuffer&) = delete;
  Utf16OutputBuffer& operator=(const Utf16OutputBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  // Hands on what has come, all of it when `whole`, else up to an
  // unfinished character at the end, which stays for the next write.
  bool HandOn(bool whole);

  Writer writer_;
  char bytes_[1024];
  std::u16string text_;
};

}  // namespace ludaro
