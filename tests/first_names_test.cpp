#include "import/first_names.h"

#include <gtest/gtest.h>

#include <string>

#include "common/utf.h"

namespace ludaro {
namespace {

std::u16string Code(int n) { return Utf8ToU16("C" + std::to_string(n)); }

// Enough codes for the tables to grow many times and their probe runs to
// wrap past the end: every code keeps the line of its first name, and only
// another name than that one is told.
TEST(FirstNamesTest, EveryCodeKeepsItsFirstLineThroughGrowth) {
  constexpr int kCodes = 20000;
  FirstNames exact;
  HashedFirstNames hashed;
  for (int n = 0; n < kCodes; ++n) {
    const auto seen = exact.See(Code(n), u"nombre", n + 2);
    ASSERT_TRUE(seen.first);
    ASSERT_EQ(seen.number, static_cast<std::uint32_t>(n));
    ASSERT_EQ(hashed.See(Code(n), u"nombre", n + 2), 0);
  }
  for (int n = 0; n < kCodes; ++n) {
    SCOPED_TRACE("code " + std::to_string(n));
    const auto same = exact.See(Code(n), u"nombre", kCodes + 10);
    EXPECT_FALSE(same.first);
    EXPECT_EQ(same.otherLine, 0);
    EXPECT_EQ(exact.See(Code(n), u"otro", kCodes + 11).otherLine, n + 2);
    EXPECT_EQ(hashed.See(Code(n), u"nombre", kCodes + 10), 0);
    EXPECT_EQ(hashed.See(Code(n), u"otro", kCodes + 11), n + 2);
  }
  EXPECT_EQ(exact.Size(), static_cast<std::size_t>(kCodes));
}

}  // namespace
}  // namespace ludaro
