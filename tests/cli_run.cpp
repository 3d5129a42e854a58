#include "tests/cli_run.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "cli/cli.h"
#include "common/texts.h"
#include "tests/test_support.h"

namespace ludaro::test {
namespace {

std::set<std::string> ReadEnglishWords() {
  std::ifstream in(Fixture("english_words.txt"));
  if (!in) throw std::runtime_error("cannot read the fixture english_words.txt");
  std::set<std::string> words;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream listed(line);
    for (std::string word; listed >> word;) words.insert(word);
  }
  return words;
}

// The fixed parts of the catalogue's texts (of the Kept ones only, or of
// all), longest first, so that a part inside another is not taken first.
std::vector<std::string> CataloguePieces(bool keptOnly, std::size_t shortest) {
  std::vector<std::string> pieces;
  for (const auto& entry : texts::Catalogue()) {
    if (keptOnly && entry.kind != texts::Kind::Kept) continue;
    const std::string pattern(entry.text);
    for (std::size_t start = 0; start < pattern.size();) {
      std::size_t end = pattern.find('%', start);
      if (end == std::string::npos) end = pattern.size();
      if (end - start >= shortest) pieces.push_back(pattern.substr(start, end - start));
      start = end + 2;
    }
  }
  std::stable_sort(pieces.begin(), pieces.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return pieces;
}

std::string Without(std::string text, const std::vector<std::string>& pieces, const char* filler) {
  for (const auto& piece : pieces)
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
      text.replace(at, piece.size(), filler);
  return text;
}

// `text` without the parts of the texts kept word for word, which may be
// English ("Unable to write to %s").
std::string WithoutKeptTexts(std::string text) {
  static const std::vector<std::string> kept = CataloguePieces(true, 4);
  return Without(std::move(text), kept, "");
}

}  // namespace

CliRun Cli(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = cli::RunCli(arguments, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> EnglishWords(std::string text) {
  static const std::set<std::string> english = ReadEnglishWords();
  text = WithoutKeptTexts(std::move(text));
  std::vector<std::string> found;
  std::string word;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
    if (std::isalpha(c)) {
      word += static_cast<char>(std::tolower(c));
      continue;
    }
    if (english.count(word)) found.push_back(word);
    word.clear();
  }
  return found;
}

std::vector<std::string> WordsOutsideCatalogue(std::string text) {
  static const std::vector<std::string> pieces = CataloguePieces(false, 3);
  // Quoted values first: they may hold anything.
  for (std::size_t open = text.find("«"); open != std::string::npos; open = text.find("«", open)) {
    const std::size_t from = open + std::string("«").size();
    const std::size_t close = text.find("»", from);
    text.erase(from, close == std::string::npos ? std::string::npos : close - from);
    open = from;
  }
  text = Without(std::move(text), pieces, " ");
  std::vector<std::string> found;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // A file name or path, an option or a program's name.
    if (word.find_first_of("/\\.-") != std::string::npos) continue;
    std::string letters;
    for (char c : word)
      if (std::isalpha(static_cast<unsigned char>(c)) || (static_cast<unsigned char>(c) & 0x80)) letters += c;
    const bool lower = !letters.empty() && std::islower(static_cast<unsigned char>(letters[0]));
    const bool commandName = letters == "dump" || letters == "export" || letters == "import" || letters == "restore";
    if (letters.size() >= 3 && lower && !commandName) found.push_back(letters);
  }
  return found;
}

}  // namespace ludaro::test
