#include <windows.h>

#include <iostream>
#include <string_view>
#include <utility>
#include <vector>

#include "common/platform/console.h"
#include "common/utf16_output.h"

namespace ludaro::platform {

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

bool WriteToConsole(HANDLE console, std::u16string_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0)
      return false;
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool StderrIsTerminal() { return IsConsole(GetStdHandle(STD_ERROR_HANDLE)); }

struct ConsoleText::Impl {
  struct Redirect {
    std::ostream* stream;
    std::streambuf* saved;
    std::unique_ptr<Utf16OutputBuffer> buffer;
  };
  std::vector<Redirect> redirects;
};

ConsoleText::ConsoleText() : impl_(std::make_unique<Impl>()) {
  const std::pair<std::ostream*, DWORD> streams[] = {{&std::cout, STD_OUTPUT_HANDLE}, {&std::cerr, STD_ERROR_HANDLE}};
  for (const auto& [stream, which] : streams) {
    HANDLE handle = GetStdHandle(which);
    if (!IsConsole(handle)) continue;
    stream->flush();
    auto buffer = std::make_unique<Utf16OutputBuffer>(
        [handle](std::u16string_view text) { return WriteToConsole(handle, text); });
    std::streambuf* saved = stream->rdbuf(buffer.get());
    impl_->redirects.push_back({stream, saved, std::move(buffer)});
  }
}

ConsoleText::~ConsoleText() {
  for (auto& redirect : impl_->redirects) {
    redirect.stream->flush();
    redirect.stream->rdbuf(redirect.saved);
  }
}

}  // namespace ludaro::platform
