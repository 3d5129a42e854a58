#include "import/xade_header.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "common/texts.h"
#include "common/utf.h"

namespace ludaro {
namespace {

struct XadeHeader {
  const char* file;
  const char* header;
};

// The header lines of XADE's export, as it writes them after a byte-order
// mark; the names show what each column holds, the count is what is checked.
constexpr std::array<XadeHeader, 8> kXadeHeaders = {{
    {"convocatoriasCentro.csv", "codigo,descricion"},
    {"gruposCentro.csv", "convocatoria,codCurso,codGrupo,nomeGrupo,nomeCurso,nomeAbreviadoGrupo"},
    {"subgruposCentro.csv", "codGrupo,codSubgrupo,descricion,nomeSubgrupo,nomeAbreviadoSubgrupo"},
    {"materiasHorarioOfertaCentro.csv", "codMateria,codCurso,codTarefa,clave,nome,abreviatura"},
    {"materiasHorarioOfertaXeral.csv", "codMateria,codCurso,codTarefa,clave,nome,abreviatura"},
    {"actividadesProfesor.csv", "codActividade,clave,nome"},
    {"profesoresGrupoCentro.csv", "codEmpregado,codGrupo,nome,departamento"},
    {"aulasCentro.csv", "codAula,nome"},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

const XadeHeader* KnownHeader(std::string_view fileName) {
  const std::string wanted = Lower(fileName);
  for (const XadeHeader& known : kXadeHeaders)
    if (Lower(known.file) == wanted) return &known;
  return nullptr;
}

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// Columns as XADE separates them: commas only.
std::size_t Columns(std::string_view header) {
  return header.empty() ? 0 : 1 + static_cast<std::size_t>(std::count(header.begin(), header.end(), ','));
}

}  // namespace

std::optional<std::string_view> XadeHeaderOf(std::string_view fileName) {
  if (const XadeHeader* known = KnownHeader(fileName)) return std::string_view(known->header);
  return std::nullopt;
}

std::optional<std::u16string> XadeHeaderProblem(std::string_view fileName, std::string_view header) {
  const auto known = XadeHeaderOf(fileName);
  if (!known) return std::nullopt;
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (header.substr(0, kByteOrderMark.size()) == kByteOrderMark) header.remove_prefix(kByteOrderMark.size());
  if (!IsUtf8(header)) return Utf8ToU16(texts::kHeaderNotUtf8);
  const bool hasComma = header.find(',') != std::string_view::npos;
  if (!hasComma && header.find(';') != std::string_view::npos) return Utf8ToU16(texts::kHeaderSemicolons);
  if (!hasComma && header.find('\t') != std::string_view::npos) return Utf8ToU16(texts::kHeaderTabs);
  // Only fewer columns tell of another file: XADE may name its columns
  // otherwise, or add some, in a version this program has not seen.
  if (Columns(header) < Columns(*known))
    return Utf8ToU16(texts::Format(texts::kHeaderOtherColumns, {std::string(*known)}));
  return std::nullopt;
}

bool ReadXadeHeader(ImportStepContext& context, XadeCsvReader& reader) {
  std::string header;
  if (!reader.ReadLineBytes(header)) return false;
  const std::string fileName = std::filesystem::u8path(reader.DisplayName()).filename().u8string();
  if (const auto problem = XadeHeaderProblem(fileName, header)) {
    std::u16string shown;
    Utf8ToU16(header, shown);
    context.log.DataWarned(DataWarning::HeaderNotXade, reader.DisplayName(), 1, *problem, shown, {}, 0);
  }
  return true;
}

}  // namespace ludaro
