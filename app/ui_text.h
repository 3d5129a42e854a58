#pragma once

// A text of the catalogue (common/texts.def) as the Windows API takes it.

#include <string>

#include "common/texts.h"
#include "common/utf.h"

namespace ludaro {

inline std::wstring UiText(const char* utf8) {
  const std::u16string text = Utf8ToU16(utf8);
  return std::wstring(text.begin(), text.end());
}

}  // namespace ludaro
