#pragma once

// The catalogue of every text a user can see, in one place (texts.def), so
// that each is written once, in Spanish (or word for word where users know it
// so), and the help can be checked to explain every one of them.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace ludaro::texts {

// When a text appears: the groups of the help's message page.
enum class Moment { Start, Import, Export, Files, Report, CommandLine };

// Kept: shown word for word as Horalia's users have always seen it. Own:
// Ludaro's own wording, in Spanish.
enum class Kind { Kept, Own };

#define LUDARO_TEXT(name, moment, kind, text) inline constexpr char name[] = text;
#include "common/texts.def"
#undef LUDARO_TEXT

struct Entry {
  std::string_view name;
  Moment moment;
  Kind kind;
  std::string_view text;
};

// Every entry, in the order of texts.def.
const std::vector<Entry>& Catalogue();

// `pattern` with each "%s" or "%d" replaced, in order, by the next of `values`.
std::string Format(std::string_view pattern, std::initializer_list<std::string> values);

// The same for a text shown through the Windows API or a dialog.
std::u16string Format16(std::string_view pattern, std::initializer_list<std::string> values);

}  // namespace ludaro::texts
