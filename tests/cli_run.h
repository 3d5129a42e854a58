#pragma once

#include <string>
#include <vector>

namespace ludaro::test {

// What one run of ludaro-cli, made in this process, printed and returned.
struct CliRun {
  int status;
  std::string out, err;
};

CliRun Cli(const std::vector<std::string>& arguments);

// The words of `text` that give away an English message (listed in the
// fixture english_words.txt, which the window's tests read too), leaving out
// the texts users have always seen word for word.
std::vector<std::string> EnglishWords(std::string text);

// The words of `text` that no text of the catalogue gives, leaving out file
// names, «quoted values», codes in capitals, numbers and ludaro-cli's
// commands: what a message says without the help explaining it.
std::vector<std::string> WordsOutsideCatalogue(std::string text);

}  // namespace ludaro::test
