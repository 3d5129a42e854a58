#pragma once

#include <memory>

namespace ludaro::platform {

// True when the process's standard error is a terminal (a console on
// Windows), not a file, a pipe or the null device.
bool StderrIsTerminal();

// While it lives, the UTF-8 that std::cout and std::cerr are given shows as
// the same characters on a Windows console, which would otherwise read the
// bytes in its own (OEM) code page: "ATENCIÓN" came out as "ATENCIÃ“N". The
// console is handed 16-bit text; a file or a pipe still gets the UTF-8 bytes,
// and nothing changes elsewhere.
class ConsoleText {
 public:
  ConsoleText();
  ~ConsoleText();

  ConsoleText(const ConsoleText&) = delete;
  ConsoleText& operator=(const ConsoleText&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ludaro::platform
