#include "platform/dbf_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf_table.h"
#include "support/temp_dir.h"

namespace talvera {
namespace {

using testing::PokeBytes;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

KeyExpression Key(std::string_view text) {
  KeyExpression key;
  EXPECT_TRUE(KeyExpression::Parse(text, &key).ok()) << text;
  return key;
}

TEST(KeyExpression, ShouldParseTheKeysOfTheProgram) {
  const std::pair<const char*, const char*> good[] = {
      {"STR(EMPRESA,3)+APARTADO", "STR(EMPRESA,3)+APARTADO"},
      {"str(EMPRESA, 3) + APARTADO", "STR(EMPRESA,3)+APARTADO"},
      {"APARTADO+str(EMPRESA,3)", "APARTADO+STR(EMPRESA,3)"},
      {"numero", "NUMERO"},
      {"STR(IMPORTE,10,2)", "STR(IMPORTE,10,2)"},
  };
  for (const auto& [text, canonical] : good) EXPECT_EQ(Key(text).Text(), canonical);
  for (const char* bad :
       {"", "+", "A+", "STR(A)", "STR(A,0)", "STR(A,3,2)", "UPPER(A)", "A-B", "1A", "STR(A,x)"}) {
    KeyExpression key;
    EXPECT_TRUE(KeyExpression::Parse(bad, &key).IsInvalidArgument()) << bad;
  }
}

TEST(KeyExpression, BindingShouldCheckFieldsAndTypes) {
  const DbfLayout layout =
      LayoutFor({{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"FECHA", 'D', 8, 0}});
  BoundKey key;
  ASSERT_TRUE(BoundKey::Bind(Key("STR(EMPRESA,3)+APARTADO"), layout, "T", &key).ok());
  EXPECT_EQ(key.length(), 5u);
  EXPECT_FALSE(key.numeric());
  ASSERT_TRUE(BoundKey::Bind(Key("EMPRESA"), layout, "T", &key).ok());
  EXPECT_TRUE(key.numeric());
  EXPECT_EQ(key.length(), 8u);
  EXPECT_TRUE(BoundKey::Bind(Key("NOSUCH"), layout, "T", &key).IsInvalidArgument());
  EXPECT_TRUE(BoundKey::Bind(Key("STR(APARTADO,3)"), layout, "T", &key).IsInvalidArgument());
  EXPECT_TRUE(BoundKey::Bind(Key("EMPRESA+APARTADO"), layout, "T", &key).IsInvalidArgument());
  EXPECT_TRUE(BoundKey::Bind(Key("FECHA+APARTADO"), layout, "T", &key).ok());
}

TEST(KeyExpression, NumericKeysShouldSortAsNumbers) {
  const double values[] = {-1e9, -12.5, -1, -0.0, 0, 0.25, 1, 7, 17, 107, 998, 1e12};
  for (size_t i = 1; i < std::size(values); ++i) {
    char a[8], b[8];
    BoundKey::EncodeNumber(values[i - 1], a);
    BoundKey::EncodeNumber(values[i], b);
    EXPECT_LE(std::string(a, 8), std::string(b, 8)) << values[i - 1] << " vs " << values[i];
  }
}

// A sections table (company, code, text) with its index.
class DbfIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbf_ = dir_.File("SOCCARAC.DBF");
    ndx_ = dir_.File("SOCCARAC.NDX");
    ASSERT_TRUE(DbfTable::Create(
                    dbf_, {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"TEXTO", 'C', 20, 0}})
                    .ok());
    ASSERT_TRUE(Open(&table_).ok());
  }

  Status Open(DbfTable* table) {
    Status s = table->Open(dbf_, DbfOpenMode::kShared, &context_);
    if (s.ok()) s = table->UseIndex(ndx_, Key("STR(EMPRESA,3)+APARTADO"));
    return s;
  }

  void Add(DbfTable* table, int company, const char* code, const char* text) {
    ASSERT_TRUE(table->AddRec(0, {{"EMPRESA", company}, {"APARTADO", code}, {"TEXTO", text}}).ok());
    ASSERT_TRUE(table->UnlockAll().ok());
  }

  // The TEXTO of the rows from a seek of `key` while they carry that key.
  std::vector<std::string> Section(DbfTable* table, std::string_view key) {
    std::vector<std::string> rows;
    bool found = false;
    EXPECT_TRUE(table->Seek(key, &found).ok());
    while (found && !table->Eof()) {
      const std::string actual =
          Str(table->Number("EMPRESA"), 3) + std::string(table->Text("APARTADO"));
      if (actual.compare(0, key.size(), key) != 0) break;
      std::string text(table->Text("TEXTO"));
      text.erase(text.find_last_not_of(' ') + 1);
      rows.push_back(text);
      EXPECT_TRUE(table->Skip().ok());
    }
    return rows;
  }

  TempDir dir_;
  std::string dbf_, ndx_;
  DbfContext context_;
  DbfTable table_;
};

TEST_F(DbfIndexTest, SeekShouldNotConfuseCompanies7And17And107) {
  Add(&table_, 107, "B ", "ciento siete");
  Add(&table_, 17, "B ", "diecisiete");
  Add(&table_, 7, "B ", "siete");
  Add(&table_, 7, "BA", "siete banco");
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"  7B ", {"siete"}},
      {" 17B ", {"diecisiete"}},
      {"107B ", {"ciento siete"}},
      {"  7", {"siete", "siete banco"}},  // a shorter key matches the start
      {" 27B ", {}},
      {"  7PE", {}},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(Section(&table_, key), expected) << key;
  bool found = true;
  ASSERT_TRUE(table_.Seek(" 27B ", &found).ok());
  EXPECT_FALSE(found);
  EXPECT_TRUE(table_.Eof());
  EXPECT_EQ(table_.Number("EMPRESA"), 0);
  EXPECT_TRUE(table_.Seek("  7B  ", &found).IsInvalidArgument());  // longer than the key
}

TEST_F(DbfIndexTest, EqualKeysShouldFollowAppendOrderAcrossOtherRows) {
  Add(&table_, 7, "I4", "persona 1");
  Add(&table_, 8, "I4", "otra empresa");
  Add(&table_, 7, "I2", "actividad");
  Add(&table_, 7, "I4", "persona 2");
  Add(&table_, 7, "I4", "persona 3");
  EXPECT_EQ(Section(&table_, "  7I4"),
            (std::vector<std::string>{"persona 1", "persona 2", "persona 3"}));
  // The next row in index order after company 7 is company 8.
  bool found = false;
  ASSERT_TRUE(table_.Seek("  7I4", &found).ok());
  ASSERT_TRUE(table_.Skip(3).ok());
  EXPECT_EQ(table_.Number("EMPRESA"), 8);
  ASSERT_TRUE(table_.Skip(-4).ok());
  EXPECT_EQ(table_.Text("APARTADO"), "I2");
}

TEST_F(DbfIndexTest, SoftSeekShouldLandOnTheNextKey) {
  Add(&table_, 5, "B ", "cinco");
  Add(&table_, 9, "B ", "nueve");
  bool found = true;
  ASSERT_TRUE(table_.SeekSoft("  7", &found).ok());
  EXPECT_FALSE(found);
  EXPECT_EQ(table_.Number("EMPRESA"), 9);
  ASSERT_TRUE(table_.SeekSoft("  9B ", &found).ok());
  EXPECT_TRUE(found);
  ASSERT_TRUE(table_.SeekSoft(" 10", &found).ok());
  EXPECT_TRUE(table_.Eof());
}

TEST_F(DbfIndexTest, SeekShouldSkipDeletedRowsUnlessVisible) {
  Add(&table_, 7, "I2", "borrada");
  Add(&table_, 7, "I2", "viva");
  ASSERT_TRUE(table_.GoTo(1).ok());
  ASSERT_TRUE(table_.RecLock(0).ok());
  ASSERT_TRUE(table_.Delete().ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  EXPECT_EQ(Section(&table_, "  7I2"), (std::vector<std::string>{"viva"}));
  context_.deleted_visible = true;
  EXPECT_EQ(Section(&table_, "  7I2"), (std::vector<std::string>{"borrada", "viva"}));
  context_.deleted_visible = false;
  ASSERT_TRUE(table_.GoTo(2).ok());
  ASSERT_TRUE(table_.RecLock(0).ok());
  ASSERT_TRUE(table_.Delete().ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  bool found = true;
  ASSERT_TRUE(table_.Seek("  7I2", &found).ok());
  EXPECT_FALSE(found);
  EXPECT_TRUE(table_.Eof());
}

TEST_F(DbfIndexTest, RowsAppendedByAnotherWorkstationShouldBeFoundWithoutReopening) {
  DbfTable other;
  ASSERT_TRUE(Open(&other).ok());
  Add(&table_, 7, "B ", "fila 1");
  EXPECT_EQ(Section(&other, "  7B "), (std::vector<std::string>{"fila 1"}));
  Add(&other, 3, "B ", "de la otra");
  Add(&table_, 7, "B ", "fila 2");
  EXPECT_EQ(Section(&other, "  7B "), (std::vector<std::string>{"fila 1", "fila 2"}));
  EXPECT_EQ(Section(&table_, "  3B "), (std::vector<std::string>{"de la otra"}));
  // A value written there is read here at the next move.
  ASSERT_TRUE(other.GoTo(1).ok());
  ASSERT_TRUE(other.RecLock(0).ok());
  ASSERT_TRUE(other.SetField("TEXTO", "cambiada").ok());
  ASSERT_TRUE(other.UnlockAll().ok());
  EXPECT_EQ(Section(&table_, "  7B "), (std::vector<std::string>{"cambiada", "fila 2"}));
}

TEST_F(DbfIndexTest, ChangingAKeyShouldMoveTheRowInTheIndex) {
  Add(&table_, 1, "B ", "uno");
  Add(&table_, 2, "B ", "dos");
  Add(&table_, 3, "B ", "tres");
  bool found = false;
  ASSERT_TRUE(table_.Seek("  1B ", &found).ok());
  ASSERT_TRUE(table_.RecLock(0).ok());
  ASSERT_TRUE(table_.SetField("EMPRESA", 9).ok());
  ASSERT_TRUE(table_.UnlockAll().ok());
  EXPECT_EQ(Section(&table_, "  1"), std::vector<std::string>{});
  EXPECT_EQ(Section(&table_, "  9B "), (std::vector<std::string>{"uno"}));
  std::vector<int> order;
  ASSERT_TRUE(table_.GoTop().ok());
  while (!table_.Eof()) {
    order.push_back(static_cast<int>(table_.Number("EMPRESA")));
    ASSERT_TRUE(table_.Skip().ok());
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 9}));
  // The saved index knows the new place.
  ASSERT_TRUE(table_.Close().ok());
  ASSERT_TRUE(Open(&table_).ok());
  EXPECT_EQ(Section(&table_, "  9B "), (std::vector<std::string>{"uno"}));
}

TEST_F(DbfIndexTest, AKeyChangedByAnotherWorkstationShouldBeNoticed) {
  Add(&table_, 1, "B ", "uno");
  Add(&table_, 2, "B ", "dos");
  DbfTable other;
  ASSERT_TRUE(Open(&other).ok());
  bool found = false;
  ASSERT_TRUE(other.Seek("  1B ", &found).ok());
  ASSERT_TRUE(other.RecLock(0).ok());
  ASSERT_TRUE(other.SetField("EMPRESA", 5).ok());
  ASSERT_TRUE(other.UnlockAll().ok());
  // This workstation's index still says company 1 is row 1: the row read
  // disagrees, the index is rebuilt and the seek done again.
  EXPECT_EQ(Section(&table_, "  1B "), std::vector<std::string>{});
  EXPECT_EQ(Section(&table_, "  5B "), (std::vector<std::string>{"uno"}));
}

TEST_F(DbfIndexTest, TheIndexFileShouldBeReusedOrRebuiltAsItDeserves) {
  for (int c = 1; c <= 50; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  const std::string good = ReadBytes(ndx_);
  ASSERT_FALSE(good.empty());

  struct Damage {
    const char* what;
    std::function<void()> apply;
  };
  const Damage damages[] = {
      {"missing", [&] { std::remove(ndx_.c_str()); }},
      {"garbage", [&] { WriteBytes(ndx_, "not an index at all"); }},
      {"torn", [&] { WriteBytes(ndx_, good.substr(0, good.size() / 2)); }},
      {"bit flip", [&] { PokeBytes(ndx_, static_cast<long>(good.size()) - 3, "\x7F"); }},
      {"other key",
       [&] {
         DbfTable t;
         ASSERT_TRUE(t.Open(dbf_, DbfOpenMode::kShared).ok());
         ASSERT_TRUE(t.UseIndex(ndx_, Key("APARTADO+STR(EMPRESA,3)")).ok());
       }},
  };
  for (const Damage& d : damages) {
    WriteBytes(ndx_, good);
    d.apply();
    DbfTable t;
    ASSERT_TRUE(Open(&t).ok()) << d.what;
    EXPECT_EQ(Section(&t, " 42B "), (std::vector<std::string>{"x"})) << d.what;
    ASSERT_TRUE(t.Close().ok());
    EXPECT_EQ(ReadBytes(ndx_), good) << d.what << ": rebuilt index differs";
  }
}

TEST_F(DbfIndexTest, AnIndexOfAnotherTableOfTheSameStructureShouldBeRebuilt) {
  for (int c = 1; c <= 20; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  // The table is replaced by one with other rows; the old index stays.
  ASSERT_TRUE(DbfTable::Create(
                  dbf_, {{"EMPRESA", 'N', 3, 0}, {"APARTADO", 'C', 2, 0}, {"TEXTO", 'C', 20, 0}})
                  .ok());
  DbfTable fresh;
  ASSERT_TRUE(fresh.Open(dbf_, DbfOpenMode::kShared).ok());
  for (int c = 101; c <= 125; ++c) Add(&fresh, c, "PE", "y");
  ASSERT_TRUE(fresh.Close().ok());
  ASSERT_TRUE(Open(&table_).ok());
  EXPECT_EQ(Section(&table_, "  5B "), std::vector<std::string>{});
  EXPECT_EQ(Section(&table_, "110PE"), (std::vector<std::string>{"y"}));
}

TEST_F(DbfIndexTest, RowsAppendedWhileClosedShouldJoinTheSavedIndex) {
  for (int c = 1; c <= 10; ++c) Add(&table_, c, "B ", "x");
  ASSERT_TRUE(table_.Close().ok());
  DbfTable plain;  // a workstation that does not use the index
  ASSERT_TRUE(plain.Open(dbf_, DbfOpenMode::kShared).ok());
  Add(&plain, 4, "B ", "tarde");
  ASSERT_TRUE(plain.Close().ok());
  ASSERT_TRUE(Open(&table_).ok());
  EXPECT_EQ(Section(&table_, "  4B "), (std::vector<std::string>{"x", "tarde"}));
}

TEST_F(DbfIndexTest, ReindexShouldGiveTheSameOrderAsTheIndexKeptUpToDate) {
  const int companies[] = {5, 3, 998, 1, 3, 17, 7, 107, 5};
  for (int c : companies) Add(&table_, c, c % 2 ? "B " : "PE", "x");
  auto record_order = [this] {
    std::vector<uint32_t> recnos;
    EXPECT_TRUE(table_.GoTop().ok());
    while (!table_.Eof()) {
      recnos.push_back(table_.RecNo());
      EXPECT_TRUE(table_.Skip().ok());
    }
    return recnos;
  };
  const std::vector<uint32_t> kept = record_order();
  ASSERT_TRUE(table_.Reindex().ok());
  const std::vector<uint32_t> rebuilt = record_order();
  EXPECT_EQ(kept, rebuilt);
  EXPECT_EQ(rebuilt, (std::vector<uint32_t>{4, 2, 5, 1, 9, 7, 6, 8, 3}));
}

TEST_F(DbfIndexTest, NumericIndexShouldSeekExactNumbers) {
  const std::string path = dir_.File("SOCEMPRE.DBF");
  ASSERT_TRUE(DbfTable::Create(path, {{"NUMERO", 'N', 3, 0}, {"NOMBRE", 'C', 10, 0}}).ok());
  DbfTable empre;
  ASSERT_TRUE(empre.Open(path, DbfOpenMode::kShared).ok());
  ASSERT_TRUE(empre.UseIndex(dir_.File("SOCEMPRE.NDX"), Key("NUMERO")).ok());
  for (int n : {17, 7, 107, 998}) {
    ASSERT_TRUE(empre.AddRec(0, {{"NUMERO", n}, {"NOMBRE", Str(n, 3)}}).ok());
  }
  ASSERT_TRUE(empre.UnlockAll().ok());
  bool found = false;
  ASSERT_TRUE(empre.Seek(7.0, &found).ok());
  EXPECT_TRUE(found);
  EXPECT_EQ(empre.Text("NOMBRE"), "  7       ");
  ASSERT_TRUE(empre.Skip().ok());
  EXPECT_EQ(empre.Number("NUMERO"), 17);  // numeric order, not text order
  ASSERT_TRUE(empre.Seek(8.0, &found).ok());
  EXPECT_FALSE(found);
  EXPECT_TRUE(empre.Eof());
  ASSERT_TRUE(empre.SeekSoft(8.0, &found).ok());
  EXPECT_EQ(empre.Number("NUMERO"), 17);
  EXPECT_TRUE(empre.Seek("  7", &found).IsInvalidArgument());
  EXPECT_TRUE(table_.Seek(7.0, &found).IsInvalidArgument());
}

TEST(DbfIndex, InsertingAndMergingShouldKeepKeyThenRecordOrder) {
  const DbfLayout layout = LayoutFor({{"K", 'C', 2, 0}});
  BoundKey key;
  ASSERT_TRUE(BoundKey::Bind(Key("K"), layout, "T", &key).ok());
  DbfIndex index(key);
  std::string keys;
  for (int i = 0; i < 500; ++i) keys += std::string(1, static_cast<char>('A' + i * 7 % 26)) + "x";
  index.AddKeys(keys.data(), 10);        // sorted at once
  index.AddKeys(keys.data() + 20, 5);    // inserted one by one
  index.AddKeys(keys.data() + 30, 485);  // sorted and merged
  ASSERT_EQ(index.size(), 500u);
  for (size_t i = 1; i < index.size(); ++i) {
    const auto a = index.KeyAt(i - 1), b = index.KeyAt(i);
    EXPECT_TRUE(a < b || (a == b && index.RecnoAt(i - 1) < index.RecnoAt(i))) << i;
  }
  for (uint32_t r = 1; r <= 500; ++r) EXPECT_EQ(index.RecnoAt(index.PositionOf(r)), r);
}

TEST(DbfIndex, KeysLongerThanEightBytesShouldSortOnEveryByte) {
  const DbfLayout layout = LayoutFor({{"K", 'C', 12, 0}});
  BoundKey key;
  ASSERT_TRUE(BoundKey::Bind(Key("K"), layout, "T", &key).ok());
  DbfIndex index(key);
  // Equal first eight bytes, differing after; some equal keys.
  const std::vector<std::string> keys = {"SAMEPREFzzzz", "SAMEPREFaaaa", "OTHERKEY0000",
                                         "SAMEPREFmmmm", "SAMEPREFaaaa", "SAMEPREFaaab"};
  std::string all;
  for (const std::string& k : keys) all += k;
  index.AddKeys(all.data(), keys.size());
  std::vector<uint32_t> order;
  for (size_t i = 0; i < index.size(); ++i) order.push_back(index.RecnoAt(i));
  EXPECT_EQ(order, (std::vector<uint32_t>{3, 2, 5, 6, 4, 1}));
  EXPECT_EQ(index.LowerBound("SAMEPREFb"), 4u);
}

}  // namespace
}  // namespace talvera
