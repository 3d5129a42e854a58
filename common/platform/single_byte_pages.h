#pragma once

// The single-byte DOS, Windows and Mac code pages other programs' dBase
// tables are written in, without the operating system, so a table reads the
// same on every system. cp1252 has its own module (codepage_1252.h).

#include <string>
#include <string_view>

namespace ludaro::platform {

bool SingleBytePageKnown(unsigned codePage);

// A byte the page leaves undefined reads as U+FFFD. The page must be known.
std::u16string FromSingleBytePage(std::string_view bytes, unsigned codePage);

// A character the page lacks becomes one '?'. Writes at most `room` bytes at
// `into` and returns the bytes the whole text takes. The page must be known.
std::size_t ToSingleBytePageInto(std::u16string_view text, unsigned codePage, char* into, std::size_t room);

}  // namespace ludaro::platform
