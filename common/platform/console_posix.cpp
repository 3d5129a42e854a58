#include <unistd.h>

#include "common/platform/console.h"

namespace ludaro::platform {

bool StderrIsTerminal() { return isatty(STDERR_FILENO) != 0; }

// A terminal here takes UTF-8 as it is.
struct ConsoleText::Impl {};

ConsoleText::ConsoleText() = default;
ConsoleText::~ConsoleText() = default;

}  // namespace ludaro::platform
