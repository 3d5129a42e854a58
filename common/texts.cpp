#include "common/texts.h"

#include "common/utf.h"

namespace ludaro::texts {

const std::vector<Entry>& Catalogue() {
  static const std::vector<Entry> entries = {
#define LUDARO_TEXT(name, moment, kind, text) {#name, Moment::moment, Kind::kind, name},
#include "common/texts.def"
#undef LUDARO_TEXT
  };
  return entries;
}

std::string Format(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string text;
  text.reserve(pattern.size());
  auto value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const bool placeholder =
        pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd');
    if (placeholder && value != values.end()) {
      text += *value++;
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

std::u16string Format16(std::string_view pattern, std::initializer_list<std::string> values) {
  return Utf8ToU16(Format(pattern, values));
}

}  // namespace ludaro::texts
