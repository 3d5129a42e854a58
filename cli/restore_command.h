#pragma once

#include <iosfwd>

#include "cli/command_line.h"

namespace ludaro::cli {

// `restore [--htemp DIR] [--copy NAME]`: the kept runs, oldest first, or with
// --copy that run's files put back where they came from.
extern const CommandSyntax kRestoreSyntax;
int RunRestore(const ParsedArguments& arguments, std::ostream& out, std::ostream& err);

}  // namespace ludaro::cli
