#pragma once

// When Windows refuses to make a window, a control or a font, it has run out
// of what it keeps for them (too many programs open): the user can only close
// some and start again. `part` names what failed by its window class and
// number, for whoever reads the message to us.

#include <windows.h>

#include <string>

#include "common/error.h"
#include "common/platform/win32_text.h"
#include "common/texts.h"

namespace ludaro {

[[noreturn]] inline void ThrowNotCreated(const std::string& part) {
  const DWORD code = GetLastError();
  throw Error(texts::Format(texts::kWindowNotCreated, {part, platform::SystemMessage(code)}));
}

}  // namespace ludaro
