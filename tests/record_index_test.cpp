#include "common/dbf/record_index.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ludaro::dbf {
namespace {

// The lookup index against a plain map, through a long random run of rows
// taking, changing and dropping keys.
void RunAgainstMap(unsigned keyCount, unsigned rowCount) {
  std::vector<std::string> keyOfRow(rowCount);
  LookupIndex index([&](std::uint32_t row) { return keyOfRow[row]; });
  std::map<std::string, std::set<std::uint32_t>> model;
  std::mt19937 random(7);

  for (int step = 0; step < 4000; ++step) {
    const auto row = static_cast<std::uint32_t>(random() % keyOfRow.size());
    const std::string key = "k" + std::to_string(random() % keyCount);
    if (!keyOfRow[row].empty()) {
      index.Erase(keyOfRow[row], row);
      model[keyOfRow[row]].erase(row);
      keyOfRow[row].clear();
    }
    if (random() % 3 != 0) {
      keyOfRow[row] = key;
      index.Insert(key, row);
      model[key].insert(row);
    }
    std::vector<std::string> wanted(keyOfRow);
    wanted.push_back(key);
    for (const std::string& probe : wanted) {
      const auto rows = index.Find(probe);
      const std::vector<std::uint32_t> found(rows.begin(), rows.end());
      const auto& expected = model[probe];
      ASSERT_EQ(found, std::vector<std::uint32_t>(expected.begin(), expected.end()))
          << "key " << probe << " after step " << step;
    }
  }
}

// Seven rows hold at most seven keys, so the table keeps its 16 slots and
// probe runs of many different keys wrap around its end; fewer keys than rows
// give keys with several rows.
TEST(LookupIndexTest, AgreesWithAMapThroughInsertsAndErases) {
  for (const auto& [keyCount, rowCount] : {std::pair{5000u, 7u}, std::pair{40u, 64u}}) {
    SCOPED_TRACE(std::to_string(keyCount) + " keys");
    RunAgainstMap(keyCount, rowCount);
  }
}

TEST(LookupIndexTest, FindsNothingInAnEmptyIndexOrForAnUnknownKey) {
  std::vector<std::string> keyOfRow{"a"};
  LookupIndex index([&](std::uint32_t row) { return keyOfRow[row]; });
  EXPECT_TRUE(index.Find("a").empty());
  index.Erase("a", 0);
  index.Insert("a", 0);
  EXPECT_TRUE(index.Find("b").empty());
  EXPECT_EQ(index.Find("a").front(), 0u);
}

// The ordered index against a set of (key, row): built from rows in any
// order, then taking enough inserts out of key order to merge its small run
// into the large one more than once, and erases from both runs. Keys hold
// bytes above 0x7F and zero bytes, which order as unsigned bytes.
TEST(OrderedIndexTest, WalksAndFindsAsASetDoesThroughBuildInsertsAndErases) {
  constexpr std::size_t kWidth = 3;
  std::mt19937 random(11);
  const auto randomKey = [&] {
    std::string key(kWidth, '\0');
    for (char& c : key) c = static_cast<char>("\0A\x7F\x80\xFF"[random() % 5]);
    return key;
  };
  std::set<std::pair<std::string, std::uint32_t>> model;
  std::vector<std::string> keyOfRow;
  OrderedIndex index(kWidth);
  index.Build(500, [&](const auto& add) {
    for (std::uint32_t row = 500; row-- > 0;) {
      keyOfRow.insert(keyOfRow.begin(), randomKey());
      add(keyOfRow.front(), row);
      model.emplace(keyOfRow.front(), row);
    }
  });

  const auto check = [&](int step) {
    std::vector<std::uint32_t> walked;
    for (auto row = index.First(); row; row = index.Next(keyOfRow[*row], *row)) walked.push_back(*row);
    std::vector<std::uint32_t> expected;
    for (const auto& entry : model) expected.push_back(entry.second);
    ASSERT_EQ(walked, expected) << "after step " << step;
    const std::string probe = randomKey();
    const auto found = model.lower_bound({probe, 0});
    const bool present = found != model.end() && found->first == probe;
    ASSERT_EQ(index.Find(probe), present ? std::optional(found->second) : std::nullopt) << "after step " << step;
  };

  check(-1);
  for (int step = 0; step < 12000; ++step) {
    const bool erase = random() % 4 == 0 && !model.empty();
    if (erase) {
      auto victim = model.begin();
      std::advance(victim, static_cast<long>(random() % model.size()));
      index.Erase(victim->first, victim->second);
      keyOfRow[victim->second] = "";
      model.erase(victim);
    } else {
      const auto row = static_cast<std::uint32_t>(keyOfRow.size());
      keyOfRow.push_back(randomKey());
      index.Insert(keyOfRow.back(), row);
      model.emplace(keyOfRow.back(), row);
    }
    if (step % 1500 == 0) check(step);
  }
  check(12000);
}

// Erasing from the large run only marks entries until half of it is marked;
// then it is compacted. Both states must walk and find as before.
TEST(OrderedIndexTest, ErasingMostOfABuiltIndexLeavesTheRestInOrder) {
  OrderedIndex index(2);
  std::vector<std::string> keys;
  for (int n = 0; n < 100; ++n) keys.push_back({static_cast<char>('a' + n % 26), static_cast<char>('a' + n / 26)});
  index.Build(keys.size(), [&](const auto& add) {
    for (std::uint32_t row = 0; row < keys.size(); ++row) add(keys[row], row);
  });
  std::set<std::pair<std::string, std::uint32_t>> model;
  for (std::uint32_t row = 0; row < keys.size(); ++row) model.emplace(keys[row], row);
  for (std::uint32_t row = 0; row < keys.size(); ++row) {
    if (row % 5 == 0) continue;
    index.Erase(keys[row], row);
    index.Erase(keys[row], row);  // a second time: no longer there
    model.erase({keys[row], row});
    std::vector<std::uint32_t> walked;
    for (auto at = index.First(); at; at = index.Next(keys[*at], *at)) walked.push_back(*at);
    std::vector<std::uint32_t> expected;
    for (const auto& entry : model) expected.push_back(entry.second);
    ASSERT_EQ(walked, expected) << "after erasing row " << row;
    EXPECT_EQ(index.Find(keys[row]), std::nullopt);
  }
  index.Insert(keys[1], 1);
  EXPECT_EQ(index.Find(keys[1]), std::optional<std::uint32_t>(1));
}

TEST(OrderedIndexTest, AnEmptyIndexHasNoFirstRowAndFindsNothing) {
  OrderedIndex index(2);
  EXPECT_EQ(index.First(), std::nullopt);
  EXPECT_EQ(index.Find("ab"), std::nullopt);
  index.Insert("ab", 4);
  index.Erase("ab", 4);
  EXPECT_EQ(index.First(), std::nullopt);
  EXPECT_EQ(index.Find("abc"), std::nullopt) << "a key longer than the tag's matches nothing";
}

}  // namespace
}  // namespace ludaro::dbf
