#include "import/import_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/utf.h"

namespace ludaro {
namespace {

// Each change as "kind code before>after" for a compact comparison.
class ChangeList : public RunLog {
 public:
  void RowChanged(std::string_view, RowChange change, const KeyedRow& before, const KeyedRow& after) override {
    static const char* const kKinds[] = {"added", "removed", "renamed", "reabbreviated"};
    const KeyedRow& row = change == RowChange::Removed ? before : after;
    const bool names = change == RowChange::Renamed;
    lines.push_back(std::string(kKinds[static_cast<int>(change)]) + " " + U16ToUtf8(row.code) + " " +
                    U16ToUtf8(names ? before.name : before.abbreviation) + ">" +
                    U16ToUtf8(names ? after.name : after.abbreviation));
  }
  std::vector<std::string> lines;
};

TEST(CompareKeyedRowsTest, TellsEachChangeOfARowOnce) {
  using Rows = std::vector<KeyedRowText>;
  const struct {
    const char* name;
    Rows before;
    Rows after;
    std::vector<std::string> changes;
  } cases[] = {
      {"nothing on either side", {}, {}, {}},
      {"the same rows", {{u"E1", u"AP", u"Ana"}}, {{u"E1", u"AP", u"Ana"}}, {}},
      {"one added and one removed around a kept one",
       {{u"A", u"X", u"a"}, {u"B", u"Y", u"b"}},
       {{u"B", u"Y", u"b"}, {u"C", u"Z", u"c"}},
       {"removed A X>", "added C >Z"}},
      {"renamed and given another abbreviation at once",
       {{u"E1", u"AP", u"Ana Pena"}},
       {{u"E1", u"BP", u"Berta Pena"}},
       {"renamed E1 Ana Pena>Berta Pena", "reabbreviated E1 AP>BP"}},
      // Codes cut to the field's width can repeat: each row is paired once.
      {"a repeated code that lost a row",
       {{u"LONGCODE", u"A", u"one"}, {u"LONGCODE", u"B", u"two"}},
       {{u"LONGCODE", u"A", u"one"}},
       {"removed LONGCODE B>"}},
      {"every row gone", {{u"A", u"X", u"a"}, {u"B", u"Y", u"b"}}, {}, {"removed A X>", "removed B Y>"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeList log;
    CompareKeyedRows("PROFT", c.before, c.after, log);
    EXPECT_EQ(log.lines, c.changes);
  }
}

}  // namespace
}  // namespace ludaro
