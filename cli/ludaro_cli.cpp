#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "common/platform/console.h"
#include "common/utf.h"

namespace {

int Run(const std::vector<std::string>& arguments) {
  std::ios::sync_with_stdio(false);
  ludaro::platform::ConsoleText console;
  return ludaro::cli::RunCli(arguments, std::cout, std::cerr);
}

}  // namespace

#ifdef _WIN32
// A narrow main() would get its arguments in the ANSI code page, where a
// folder named "Centro de Ourense - Ñ" arrives as bytes that are not UTF-8 and
// one with letters outside the code page arrives as '?'; the wide ones are
// taken and converted here instead.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is UTF-16");
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(ludaro::U16ToUtf8(reinterpret_cast<const char16_t*>(argv[i])));
  return Run(arguments);
}
#else
int main(int argc, char** argv) { return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)); }
#endif
