#pragma once

// A text of the catalogue (common/texts.def) as the Windows API takes it.

#include <string>

#include "common/platform/win32_text.h"
#include "common/texts.h"
#include "common/utf.h"

namespace ludaro {

inline std::wstring UiText(const char* utf8) { return platform::Wide(Utf8ToU16(utf8)); }

}  // namespace ludaro
