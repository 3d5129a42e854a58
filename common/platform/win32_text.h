#pragma once

// Text at the Win32 boundary. The API's wide strings are UTF-16, like the
// program's std::u16string, so crossing it is a copy; these are the only
// conversions of the Windows code, kept in one place.

#include <windows.h>

#include <string>
#include <string_view>

#include "common/utf.h"

namespace ludaro::platform {

inline std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
inline std::u16string U16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
inline std::string Utf8(std::wstring_view text) { return U16ToUtf8(U16(text)); }

// Windows's own words for an error code, in the language of the system, or
// "error del sistema N" when it has none.
std::string SystemMessage(DWORD code);

}  // namespace ludaro::platform
