#pragma once

// The header line of a XADE file, read where a step drops it. A file that a
// spreadsheet opened and saved again keeps its name but not XADE's form: the
// fields split on another character, the text in the ANSI code page, the
// columns renamed. The steps read such a file without complaint and find no
// data in it, so the header is compared with XADE's and any difference is a
// data warning in the run's account, naming the file, the header found and
// the likely cause.

#include <optional>
#include <string>
#include <string_view>

#include "common/xade_csv.h"
#include "import/import_step.h"

namespace ludaro {

// The header XADE writes for `fileName` (letter case aside), or nothing
// for a file that is not one of XADE's.
std::optional<std::string_view> XadeHeaderOf(std::string_view fileName);

// Why a header is not the one XADE writes for `fileName`; nothing when it
// is, or when the file is not one of XADE's. `header` is the line's bytes.
std::optional<std::u16string> XadeHeaderProblem(std::string_view fileName, std::string_view header);

// Reads the first line of `reader` (the header, dropped as the steps drop
// it) and warns when it is not XADE's. False when the file has no line.
bool ReadXadeHeader(ImportStepContext& context, XadeCsvReader& reader);

}  // namespace ludaro
