// Tables written by other programs, as the tests write them here: code pages,
// the values GIS tools and FoxPro store, odd layouts, damaged indexes.

#include "tests/foreign_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/dbf/table.h"
#include "common/error.h"
#include "common/utf.h"
#include "tests/test_support.h"

namespace ludaro::dbf {
namespace {

using test::ForeignTable;
using test::TempDir;

std::vector<FieldValue> Column(Table& table, std::size_t position) {
  std::vector<FieldValue> values;
  const FieldIndex field = table.FieldAt(position);
  for (table.First(); !table.Eof(); table.Next()) values.push_back(table.Value(field));
  return values;
}

bool HasNote(const Table& table, const std::string& part, std::size_t count) {
  for (const auto& note : table.Notes())
    if (note.text.find(part) != std::string::npos) return note.count == count;
  return false;
}

std::string NotesOf(const Table& table) {
  std::string all;
  for (const auto& note : table.Notes()) all += note.text + " x" + std::to_string(note.count) + "\n";
  return all;
}

TEST(ForeignTableTest, DecodesTextAndNamesByTheDeclaredCodePage) {
  struct Case {
    const char* what;
    ForeignTable table;
    const char* cpg;  // a ".cpg" file beside the table, or nullptr
    std::u16string name;
    std::u16string text;
  };
  const Case cases[] = {
      {"cp850 driver", ForeignTable{0x02}.Name("A\xA5O").Text("\xA5\xA7 \x90\xA0"), nullptr, u"AÑO", u"Ñº Éá"},
      {"cp437 driver", ForeignTable{0x01}.Name("A\xA5O").Text("\xA5\xA7 \x82"), nullptr, u"AÑO", u"Ñº é"},
      {"cp852 driver", ForeignTable{0x64}.Name("X").Text("\x9F\xA7"), nullptr, u"X", u"čž"},
      {"cp1251 driver", ForeignTable{0xC9}.Name("X").Text("\xCF\xF0\xE8"), nullptr, u"X", u"При"},
      {"cp1250 driver", ForeignTable{0xC8}.Name("X").Text("\x8A\xE8"), nullptr, u"X", u"Šč"},
      {"cp866 level 7 by its driver name", ForeignTable{0x00, 7, "DB866RU0"}.Name("\x88\x8C\x9F").Text("\x8F\xE0\xA8"),
       nullptr, u"ИМЯ", u"При"},
      {"cp437 level 7", ForeignTable{0x00, 7, "DB437US0"}.Name("X").Text("\xA4"), nullptr, u"X", u"ñ"},
      {"cp936 driver", ForeignTable{0x4D}.Name("\xD6\xD0\xB9\xFA").Text("\xB2\xE2\xCA\xD4"), nullptr, u"中国", u"测试"},
      {"cpg file naming cp1251", ForeignTable{0x00}.Name("X").Text("\xCF\xF0\xE8"), "ANSI 1251\r\n", u"X", u"При"},
      {"cpg file naming UTF-8", ForeignTable{0x00}.Name("X").Text("\xC3\x91u"), "UTF-8", u"X", u"Ñu"},
      {"driver byte before cpg", ForeignTable{0x02}.Name("X").Text("\xA5"), "1251", u"X", u"Ñ"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.table.WriteTo(dir / "T.DBF");
    if (c.cpg) test::WriteBytes(dir / "t.cpg", c.cpg);
    Table table(dir.path(), "T");
    table.Open();
    EXPECT_EQ(table.Fields()[0].name, U16ToUtf8(c.name)) << c.what;
    EXPECT_EQ(table.AsString(table.FieldAt(0)), c.text) << c.what;
    EXPECT_TRUE(table.Notes().empty()) << c.what << "\n" << NotesOf(table);
  }
}

TEST(ForeignTableTest, AnUnknownCodePageIsReadAsCp1252WithANoteNamingIt) {
  const struct {
    std::uint8_t driver;
    const char* named;
  } cases[] = {{0xF0, "0xF0"}, {0x68, "0x68"}};
  for (const auto& c : cases) {
    TempDir dir;
    ForeignTable{c.driver}.Name("X").Text("\xD1").Text("\xF1").WriteTo(dir / "T.DBF");
    Table table(dir.path(), "T");
    table.Open();
    EXPECT_EQ(table.AsString("X"), u"Ñ");
    ASSERT_EQ(table.Notes().size(), 1u) << NotesOf(table);
    EXPECT_NE(table.Notes()[0].text.find(c.named), std::string::npos) << NotesOf(table);
    EXPECT_NE(table.Notes()[0].text.find("Windows-1252"), std::string::npos) << NotesOf(table);
  }
}

TEST(ForeignTableTest, NullNumbersReadEmptyAndZeroWithOneNoteCounted) {
  TempDir dir;
  ForeignTable{0x57}
      .Field("N", 'N', 10, 0)
      .Field("F", 'F', 8, 2)
      .Row("        42   -1.50")
      .Row("******************")
      .Row("       nan     NaN")
      .Row("                  ")
      .WriteTo(dir / "T.DBF");
  Table table(dir.path(), "T");
  table.Open();
  const std::vector<FieldValue> whole = Column(table, 0);
  ASSERT_EQ(whole.size(), 4u);
  EXPECT_EQ(whole[0], FieldValue(std::int64_t{42}));
  for (std::size_t row = 1; row < 4; ++row) EXPECT_EQ(whole[row], FieldValue()) << row;
  EXPECT_EQ(Column(table, 1)[0], FieldValue(-1.5));
  EXPECT_TRUE(HasNote(table, "campo N:", 2)) << NotesOf(table);
  EXPECT_TRUE(HasNote(table, "campo F:", 2)) << NotesOf(table);
  table.GoToRecord(2);
  EXPECT_EQ(table.AsInteger("N"), 0);
  EXPECT_EQ(table.AsFloat("F"), 0.0);
  EXPECT_TRUE(table.Locate("N", {std::int64_t{0}})) << "a null number is found as the 0 it reads as";
}

TEST(ForeignTableTest, WholeNumbersOfTwentyDigitsStayExact) {
  TempDir dir;
  ForeignTable{0x57}
      .Field("BIG", 'N', 20, 0)
      .Row(" 9223372036854775800")
      .Row("-9223372036854775808")
      .Row("99999999999999999999")
      .Row("              -00012")
      .WriteTo(dir / "T.DBF");
  Table table(dir.path(), "T");
  table.Open();
  const std::vector<FieldValue> values = Column(table, 0);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], FieldValue(std::int64_t{9223372036854775800}));
  EXPECT_EQ(values[1], FieldValue(std::int64_t{-9223372036854775807 - 1}));
  EXPECT_EQ(values[2], FieldValue(std::u16string(u"99999999999999999999")));
  EXPECT_EQ(values[3], FieldValue(std::int64_t{-12}));
}

TEST(ForeignTableTest, LogicalBytesOtherThanDBasesAreShownAsStoredWithANote) {
  TempDir dir;
  ForeignTable table{0x57};
  table.Field("L", 'L', 1, 0);
  for (const char* row : {"T", "t", "Y", "y", "F", "f", "N", "n", "?", " ", "1", "0", "1"}) table.Row(row);
  table.WriteTo(dir / "T.DBF");
  Table read(dir.path(), "T");
  read.Open();
  const std::vector<FieldValue> expected = {true,
                                            true,
                                            true,
                                            true,
                                            false,
                                            false,
                                            false,
                                            false,
                                            FieldValue(),
                                            FieldValue(),
                                            std::u16string(u"1"),
                                            std::u16string(u"0"),
                                            std::u16string(u"1")};
  EXPECT_EQ(Column(read, 0), expected);
  EXPECT_TRUE(HasNote(read, "campo L:", 3)) << NotesOf(read);
  read.GoToRecord(11);
  EXPECT_FALSE(read.AsBoolean("L"));
}

TEST(ForeignTableTest, ReadsTheLayoutsOtherWritersLeave) {
  struct Case {
    const char* what;
    ForeignTable table;
    std::vector<std::string> names;
    std::vector<FieldValue> firstRow;
  };
  const Case cases[] = {
      {"descriptors ended by LF", ForeignTable{0x57}.Terminator('\n').Field("A", 'C', 2, 0).Row("ab"), {"A"}, {u"ab"}},
      {"no fields", ForeignTable{0x57}.Row("").Row(""), {}, {}},
      {"FoxPro text field wider than 255",
       ForeignTable{0x03}.Field("W", 'C', 300, 0).Row(std::string(299, 'x') + "y"),
       {"W"},
       {std::u16string(299, u'x') + u"y"}},
      {"decimals on a text field",
       ForeignTable{0x03}.Field("C", 'C', 3, 2).Field("N", 'N', 2, 0).Row("abc 7"),
       {"C", "N"},
       {u"abc", std::int64_t{7}}},
      {"record length without the deletion byte",
       ForeignTable{0x57}.RecordLengthDelta(-1).Field("A", 'C', 2, 0).Row("ab").Row("cd"),
       {"A"},
       {u"ab"}},
      {"two fields of one name",
       ForeignTable{0x57}.Field("ID", 'N', 3, 0).Field("ID", 'C', 3, 0).Row("  7abc"),
       {"ID", "ID"},
       {std::int64_t{7}, u"abc"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    c.table.WriteTo(dir / "T.DBF");
    Table table(dir.path(), "T");
    table.Open();
    std::vector<std::string> names;
    for (const auto& field : table.Fields()) names.push_back(field.name);
    EXPECT_EQ(names, c.names) << c.what;
    EXPECT_EQ(table.RecordCount(), c.table.RowCount()) << c.what;
    table.First();
    for (std::size_t i = 0; i < c.firstRow.size(); ++i)
      EXPECT_EQ(table.Value(table.FieldAt(i)), c.firstRow[i]) << c.what << ", field " << i;
  }
}

TEST(ForeignTableTest, ALookupByADuplicatedNameTakesTheFirstField) {
  TempDir dir;
  ForeignTable{0x57}.Field("ID", 'N', 3, 0).Field("ID", 'C', 3, 0).Row("  7abc").WriteTo(dir / "T.DBF");
  Table table(dir.path(), "T");
  table.Open();
  EXPECT_EQ(table.AsInteger("ID"), 7);
  EXPECT_EQ(table.AsString(table.FieldAt(1)), u"abc");
}

TEST(ForeignTableTest, AMissingOrDamagedIndexStopsOnlyWhatNeedsIt) {
  for (const bool damaged : {false, true}) {
    TempDir dir;
    ForeignTable{0x57}.ProductionIndex().Field("A", 'C', 2, 0).Row("cd").Row("ab").WriteTo(dir / "T.DBF");
    if (damaged) test::WriteBytes(dir / "T.MDX", std::string(544, '\x07'));
    const std::string before = test::ReadBytes(dir / "T.DBF");

    Table table(dir.path(), "T");
    table.Open();
    EXPECT_EQ(table.AsString("A"), u"cd");
    ASSERT_EQ(table.Notes().size(), 1u) << NotesOf(table);
    EXPECT_NE(table.Notes()[0].text.find("T.MDX"), std::string::npos) << NotesOf(table);
    EXPECT_NE(table.Notes()[0].text.find(damaged ? "dañado" : "no existe"), std::string::npos) << NotesOf(table);
    if (damaged) {
      const std::string ordered = test::MessageOf([&] { table.SetIndexName("A"); });
      EXPECT_NE(ordered.find("dañado"), std::string::npos) << ordered;
      const std::string changed = test::MessageOf([&] { table.Append(); });
      EXPECT_NE(changed.find("no se puede modificar"), std::string::npos) << changed;
    }
    table.Close();
    EXPECT_EQ(test::ReadBytes(dir / "T.DBF"), before);
  }
}

// Other readers show the whole rows a file holds whatever its header counts;
// a step must never work on part of a table, so only a reader that asks for
// them gets them, and it cannot change the table.
TEST(ForeignTableTest, ACutShortFileIsReadToItsLastWholeRowOnlyWhenAsked) {
  TempDir dir;
  ForeignTable{0x57}.Field("A", 'C', 2, 0).Row("ab").Row("cd").Row("ef").WriteTo(dir / "T.DBF");
  std::string bytes = test::ReadBytes(dir / "T.DBF");
  bytes.resize(bytes.size() - 1 - 3 - 1);  // the end mark, the last row and a byte of the one before
  test::WriteBytes(dir / "T.DBF", bytes);

  Table strict(dir.path(), "T");
  const std::string refused = test::MessageOf([&] { strict.Open(); });
  EXPECT_NE(refused.find("anuncia 3 filas y el archivo solo tiene 1"), std::string::npos) << refused;

  Table table(dir.path(), "T");
  table.SetReadWholeRowsOfCutShortFile(true);
  table.Open();
  EXPECT_EQ(Column(table, 0), std::vector<FieldValue>{std::u16string(u"ab")});
  ASSERT_EQ(table.Notes().size(), 1u) << NotesOf(table);
  EXPECT_NE(table.Notes()[0].text.find("cuenta 3 filas, pero el fichero solo guarda 1"), std::string::npos)
      << NotesOf(table);
  const std::string changed = test::MessageOf([&] { table.Append(); });
  EXPECT_NE(changed.find("no se puede modificar"), std::string::npos) << changed;
  table.Close();
  EXPECT_EQ(test::ReadBytes(dir / "T.DBF"), bytes);
}

}  // namespace
}  // namespace ludaro::dbf
