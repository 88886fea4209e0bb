/*
 * Tests how declaration sections are read and written in the data tables of an installation. Each
 * test opens company 7 through the fixture, seeds rows with the AddDatosRow and AddCaracRow
 * helpers, calls the section functions through Db(ctx()), and then checks the outcome. The check
 * is done either by loading the section again or by walking the raw records with AllRows.
 * StateTest also checks the ESTADO, CUENTA and MEMORIA fields of the company's EMPRE record after
 * each kind of save. Some tests switch ctx().db.dbf.deleted_visible, and what the text section
 * functions reuse or skip depends on that flag.
 */
#include "store/sections.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/db.h"
#include "store/table_structures.h"
#include "support/installation.h"
#include "support/open_company.h"

namespace talvera {
namespace {

using testing::AddCaracRow;
using testing::AddCompany;
using testing::AddDatosRow;
using testing::DeleteRow;
using testing::Installation;
using testing::OpenCompanyTest;
using testing::ReadBytes;
using testing::Workstation;

// A row of a table as the tests look at it.
struct Row {
  // One-based record number, as AllRows passes it to GoTo.
  uint32_t recno;
  int company;
  // APARTADO is kept with its blanks, so a code such as "B " compares with its trailing space.
  std::string code;
  bool deleted;
  double value1;     // SOCDATOS value 1
  std::string text;  // SOCCARAC TEXTO without trailing blanks
};

// Cuts after the last non-blank character, so "ANA   " gives "ANA"; an empty or all-blank input
// gives "".
std::string Rtrim(std::string_view s) {
  const size_t end = s.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? "" : s.substr(0, end + 1));
}

// Every row of the table in record order, deleted ones included.
std::vector<Row> AllRows(RunContext& ctx, Area area) {
  // Walks by record number from 1 to RecCount rather than through an index. Only DATOS rows get
  // value 1 and only CARAC rows get their text; for other areas these stay 0 and "".
  DbfTable& t = ctx.db.table(area);
  std::vector<Row> rows;
  const uint32_t count = t.RecCount();
  for (uint32_t r = 1; r <= count; ++r) {
    // EXPECT rather than ASSERT: a failed GoTo is reported, but a row is still pushed for that
    // record number.
    EXPECT_TRUE(t.GoTo(r).ok());
    rows.push_back({r, static_cast<int>(t.Number("EMPRESA")), std::string(t.Text("APARTADO")),
                    t.Deleted(), area == Area::kDatos ? t.Number(DatosValueField(1)) : 0,
                    area == Area::kCarac ? Rtrim(t.Text("TEXTO")) : ""});
  }
  return rows;
}

// Every test runs with company 7 open. Db(ctx()) uses that company, while Db(ctx(), n) names
// company n explicitly.
class SectionsTest : public OpenCompanyTest {
 protected:
  SectionsTest() : OpenCompanyTest(7, "SIETE S.L.") {}
};

// Companies 17 and 107 both contain the digit 7. Their rows with the same section codes must be
// invisible to every lookup made for company 7.
TEST_F(SectionsTest, ShouldNeverTakeCompany17Or107ForCompany7) {
  AddDatosRow(ctx(), 17, "B ", {{1, 17}});
  AddDatosRow(ctx(), 107, "B ", {{1, 107}});
  AddCaracRow(ctx(), 17, "I3", "DIECISIETE");
  AddCaracRow(ctx(), 107, "I3", "CIENTO SIETE");
  EXPECT_FALSE(SeekSection(Db(ctx()), Area::kDatos, "B "));
  // A failed seek leaves DATOS at end of file, not on a row of some other company.
  EXPECT_TRUE(ctx().db.DATOS.Eof());
  EXPECT_FALSE(SeekSection(Db(ctx()), Area::kCarac, "I3"));
  EXPECT_TRUE(ReadTextSection(Db(ctx()), "I3").empty());
  Amounts<21> assets;
  // A failed load reports false and leaves the target amounts all zero.
  EXPECT_FALSE(LoadNumericSection(Db(ctx()), "B ", {{Values(assets)}}));
  EXPECT_EQ(assets, Amounts<21>{});

  AddDatosRow(ctx(), 7, "B ", {{1, 7}});
  ASSERT_TRUE(SeekSection(Db(ctx()), Area::kDatos, "B "));
  EXPECT_EQ(ctx().db.DATOS.Number(DatosValueField(1)), 7);
  EXPECT_TRUE(InSection(Db(ctx()), Area::kDatos, "B "));
  // InSection checks the company as well as the code. The current row belongs to 7, so asking for
  // 17 or for code "PE" both fail.
  EXPECT_FALSE(InSection(Db(ctx(), 17), Area::kDatos, "B "));
  EXPECT_FALSE(InSection(Db(ctx()), Area::kDatos, "PE"));
}

// The two rows of company 7 are read in the order they were appended, skipping company 8's row
// between them. Values(d.A_DIST1, 51) maps row value 51 onto A_DIST1[1], so value 63 lands on
// A_DIST1[51 + 12 - 50] = A_DIST1[13].
TEST_F(SectionsTest, ShouldLoadRowsInAppendOrderAndRoundToTwoDecimals) {
  AddDatosRow(ctx(), 7, "PE", {{1, 1.005}, {50, -2.344}, {51, 3.3333}, {63, 0.125}});
  AddDatosRow(ctx(), 8, "PE", {{1, 999}});  // appended between the two rows
  AddDatosRow(ctx(), 7, "PE", {{1, 2}, {51, -0.125}});
  Declaration& d = ctx().decl;
  ASSERT_TRUE(LoadNumericSection(
      Db(ctx()), "PE",
      {{Values(d.A_RESU1), Values(d.A_DIST1, 51)}, {Values(d.A_RESU2), Values(d.A_DIST2, 51)}}));
  // The engine stores 2 decimals: 1.005 is kept as 1.01 (half away from zero).
  EXPECT_DOUBLE_EQ(d.A_RESU1[1], 1.01);
  // -2.344 rounds to -2.34.
  EXPECT_DOUBLE_EQ(d.A_RESU1[50], -2.34);
  EXPECT_DOUBLE_EQ(d.A_DIST1[1], 3.33);
  // 0.125 rounds half away from zero to 0.13, as -0.125 does to -0.13 below.
  EXPECT_DOUBLE_EQ(d.A_DIST1[13], 0.13);
  EXPECT_DOUBLE_EQ(d.A_RESU2[1], 2);
  EXPECT_DOUBLE_EQ(d.A_DIST2[1], -0.13);
}

TEST_F(SectionsTest, ShouldRoundValuesStoredWithMoreDecimalsWhenLoading) {
  // Another program may have written the table with more decimals.
  AddDatosRow(ctx(), 7, "A2");
  DbfTable& t = ctx().db.DATOS;
  ASSERT_TRUE(SeekSection(Db(ctx()), Area::kDatos, "A2"));
  const DbfField& f = t.field(DatosValueField(1));
  // Byte position of value 1 in the current record: header_length + (RecNo - 1) * record_length +
  // the field's offset. For record 1 this is just header_length + f.offset.
  const long offset = static_cast<long>(t.layout().header_length) +
                      static_cast<long>(t.RecNo() - 1) * t.layout().record_length + f.offset;
  // The field is 13 wide, so each poked string fills exactly one field, and offset + 13 is read
  // back as value 2.
  ASSERT_EQ(f.length, 13);
  testing::PokeBytes(inst_.File("SOCDATOS.DBF"), offset, "   12.345678 ");
  testing::PokeBytes(inst_.File("SOCDATOS.DBF"), offset + 13, "    -0.005   ");
  Amounts<70> values;
  // ReadNumericRow reads the section's row with all 70 values and rounds them: 12.345678 becomes
  // 12.35 and -0.005 becomes -0.01.
  ASSERT_TRUE(ReadNumericRow(Db(ctx(), 7), "A2", &values));
  EXPECT_DOUBLE_EQ(values[1], 12.35);
  EXPECT_DOUBLE_EQ(values[2], -0.01);
}

// The four-array layout expects four rows for "B ", but only two exist before "D1" begins. Loading
// must stop at the section boundary instead of taking D1's row.
TEST_F(SectionsTest, ShouldReadAnIncompleteSectionsMissingRowsAsZeros) {
  AddDatosRow(ctx(), 7, "B ", {{1, 1}});
  AddDatosRow(ctx(), 7, "B ", {{1, 2}});
  AddDatosRow(ctx(), 7, "D1", {{1, 99}});  // the next section in index order
  Declaration& d = ctx().decl;
  d.A_ACTI2[1] = 5;  // loading starts from zeros
  ASSERT_TRUE(LoadNumericSection(
      Db(ctx()), "B ",
      {{Values(d.A_ACTI1)}, {Values(d.A_PASI1)}, {Values(d.A_ACTI2)}, {Values(d.A_PASI2)}}));
  EXPECT_EQ(d.A_ACTI1[1], 1);
  EXPECT_EQ(d.A_PASI1[1], 2);
  // Loading clears the target first: the 5 set above does not survive.
  EXPECT_EQ(d.A_ACTI2[1], 0);
  EXPECT_EQ(d.A_PASI2[1], 0);
}

// Only the first "B " row of company 7 exists. The save must rewrite it and append three more,
// leaving D1, D2 and company 6's "B " row as they are.
TEST_F(SectionsTest, ShouldAppendExactlyTheMissingRowsOfASectionInOrder) {
  AddDatosRow(ctx(), 7, "B ", {{1, 1}});
  AddDatosRow(ctx(), 7, "D1", {{1, 50}});
  AddDatosRow(ctx(), 7, "D2", {{1, 60}});
  AddDatosRow(ctx(), 6, "B ", {{1, 66}});
  Amounts<21> a1, a2;
  Amounts<32> p1, p2;
  a1[1] = 11, p1[1] = 12, a2[1] = 13, p2[1] = 14;
  // A large negative amount checks that the widest value still fits the field and reads back
  // equal.
  p2[32] = -987654321.99;
  SaveNumericSection(Db(ctx()), "B ", {{Values(a1)}, {Values(p1)}, {Values(a2)}, {Values(p2)}});

  const std::vector<Row> rows = AllRows(ctx(), Area::kDatos);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].value1, 11);  // the first row reused
  EXPECT_EQ(rows[1].value1, 50);  // the following sections untouched
  EXPECT_EQ(rows[2].value1, 60);
  EXPECT_EQ(rows[3].value1, 66);
  for (size_t i = 4; i < 7; ++i) {
    EXPECT_EQ(rows[i].company, 7);
    EXPECT_EQ(rows[i].code, "B ");
    // Appended rows carry the first value of p1, a2 and p2 in turn: i = 4 gives 12 + 4 - 4 = 12,
    // and i = 6 gives 14.
    EXPECT_EQ(rows[i].value1, 12 + static_cast<double>(i) - 4) << i;
  }
  Declaration& d = ctx().decl;
  // Reloading returns all four arrays intact, so the appended rows are found in the same order the
  // save wrote them.
  LoadNumericSection(
      Db(ctx()), "B ",
      {{Values(d.A_ACTI1)}, {Values(d.A_PASI1)}, {Values(d.A_ACTI2)}, {Values(d.A_PASI2)}});
  EXPECT_EQ(d.A_ACTI1, a1);
  EXPECT_EQ(d.A_PASI1, p1);
  EXPECT_EQ(d.A_ACTI2, a2);
  EXPECT_EQ(d.A_PASI2, p2);
  Amounts<70> d1;
  ReadNumericRow(Db(ctx(), 7), "D1", &d1);
  EXPECT_EQ(d1[1], 50);
  // The locks are released: another workstation can lock every row.
  Workstation other(inst_);
  // Seven records exist. TryRecLock succeeding on every one from another workstation shows the
  // save released every record lock it took.
  for (uint32_t r = 1; r <= 7; ++r) {
    ASSERT_TRUE(other.ctx().db.DATOS.GoTo(r).ok());
    bool acquired = false;
    ASSERT_TRUE(other.ctx().db.DATOS.TryRecLock(&acquired).ok());
    EXPECT_TRUE(acquired) << r;
  }
}

// The section "EC" does not exist yet. Its four slices of acambi must become four appended rows,
// each carrying company 7 and code "EC".
TEST_F(SectionsTest, ShouldCreateAMissingSectionWithItsKeyInEveryRow) {
  AddDatosRow(ctx(), 7, "A1", {{1, 1}});
  Amounts<220> acambi;
  for (int i = 1; i <= 220; ++i) acambi[i] = i;
  SaveNumericSection(Db(ctx()), "EC",
                     {{Slice(acambi, 1, 60)},
                      {Slice(acambi, 61, 50)},
                      {Slice(acambi, 111, 60)},
                      {Slice(acambi, 171, 50)}});
  Amounts<220> loaded;
  ASSERT_TRUE(LoadNumericSection(Db(ctx()), "EC",
                                 {{Slice(loaded, 1, 60)},
                                  {Slice(loaded, 61, 50)},
                                  {Slice(loaded, 111, 60)},
                                  {Slice(loaded, 171, 50)}}));
  EXPECT_EQ(loaded, acambi);
  const std::vector<Row> rows = AllRows(ctx(), Area::kDatos);
  ASSERT_EQ(rows.size(), 5u);
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(rows[i].code, "EC");
  // rows[0] is the A1 row, so rows[2] is the second EC row; its value 1 comes from acambi[61]
  // through Slice(acambi, 61, 50).
  EXPECT_EQ(rows[2].value1, 61);
}

// Rows whose slice covers fewer values than the row has, and amounts left as constructed, must
// appear on disk as formatted zeros.
TEST_F(SectionsTest, ValuesAnAppendedRowDoesNotFillShouldBeStoredAsZeroNotBlank) {
  Amounts<220> acambi;
  SaveNumericSection(Db(ctx()), "EC",
                     {{Slice(acambi, 1, 60)},
                      {Slice(acambi, 61, 50)},
                      {Slice(acambi, 111, 60)},
                      {Slice(acambi, 171, 50)}});
  // A separate read-only handle sees only what has reached the file, not what the test context
  // holds in memory.
  DbfTable file;  // what other readers see
  ASSERT_TRUE(file.Open(inst_.File("SOCDATOS.DBF"), DbfOpenMode::kReadOnly).ok());
  ASSERT_EQ(file.RecCount(), 4u);
  for (uint32_t r = 1; r <= 4; ++r) {
    ASSERT_TRUE(file.GoTo(r).ok());
    // Every value field from 1 to kDatosValueCount must read as right-aligned "0.00" across its 13
    // characters.
    for (int n = 1; n <= kDatosValueCount; ++n) {
      EXPECT_EQ(file.Text(DatosValueField(n)), "         0.00") << "row " << r << " value " << n;
    }
  }
}

TEST_F(SectionsTest, ShouldWriteOnlyTheNamedValuesOfChosenRows) {
  // The profit and loss save writes value 10 of balance rows 2 and 4.
  AddDatosRow(ctx(), 7, "B ", {{1, 1}, {10, 1}});
  AddDatosRow(ctx(), 7, "B ", {{1, 2}, {10, 2}, {11, 2}});
  Amounts<32> p1, p2;
  p1[10] = 100, p1[11] = 555, p2[10] = 200;
  // An empty group leaves its row untouched. Value(p1, 10) writes only value 10 of row 2, so
  // p1[11] = 555 is never written.
  WriteNumericSection(Db(ctx()), "B ", {{}, {Value(p1, 10)}, {}, {Value(p2, 10)}});
  Declaration& d = ctx().decl;
  LoadNumericSection(
      Db(ctx()), "B ",
      {{Values(d.A_ACTI1)}, {Values(d.A_PASI1)}, {Values(d.A_ACTI2)}, {Values(d.A_PASI2)}});
  EXPECT_EQ(d.A_ACTI1[1], 1);
  EXPECT_EQ(d.A_ACTI1[10], 1);
  EXPECT_EQ(d.A_PASI1[1], 2);
  EXPECT_EQ(d.A_PASI1[10], 100);
  EXPECT_EQ(d.A_PASI1[11], 2);  // not named: as it was
  EXPECT_EQ(d.A_ACTI2, Amounts<21>{});
  EXPECT_EQ(d.A_PASI2[10], 200);
  // Two rows existed and four are present afterwards, so the write appended rows 3 and 4. Row 3
  // named nothing and loads as all zeros.
  EXPECT_EQ(AllRows(ctx(), Area::kDatos).size(), 4u);
  // Writing alone leaves the state fields to the caller.
  ASSERT_TRUE(LocateCompany(Db(ctx(), 7)));
}

// ---- State fields --------------------------------------------------------------

class StateTest : public SectionsTest {
 protected:
  // Puts all three state fields to "+ " under the EMPRE record lock and releases it, giving each
  // case the same starting state.
  void Finish() {
    ASSERT_TRUE(LocateCompany(Db(ctx(), 7)));
    DbfTable& t = ctx().db.EMPRE;
    ASSERT_TRUE(t.RecLock(0).ok());
    for (const char* f : {"ESTADO", "CUENTA", "MEMORIA"}) ASSERT_TRUE(t.SetField(f, "+ ").ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  // Joins the fields in the order ESTADO|CUENTA|MEMORIA, for example "+ |+ |+ ".
  std::string State() {
    EXPECT_TRUE(LocateCompany(Db(ctx(), 7)));
    const DbfTable& t = ctx().db.EMPRE;
    return std::string(t.Text("ESTADO")) + "|" + std::string(t.Text("CUENTA")) + "|" +
           std::string(t.Text("MEMORIA"));
  }
};

// Each case restarts from the Finish state. The expected string shows which fields a save blanks
// or sets: kEstado touches only ESTADO, SetDeclarationState writes "L " there, and kMemoria blanks
// only MEMORIA.
TEST_F(StateTest, ShouldBlankTheStateOnEverySave) {
  Amounts<40> a;
  struct Case {
    const char* what;
    std::function<void()> save;
    const char* state;
  } cases[] = {
      {"numeric section", [&] { SaveNumericSection(Db(ctx()), "A1", {{Values(a)}}); }, "  |  |  "},
      {"text section", [&] { SaveTextSection(Db(ctx()), "I3", {"0"}, kAllStateFields); },
       "  |  |  "},
      {"list blanking only ESTADO", [&] { SaveTextSection(Db(ctx()), "VI", {"X"}, kEstado); },
       "  |+ |+ "},
      {"settlement", [&] { SetDeclarationState(Db(ctx()), kEstado, "L "); }, "L |+ |+ "},
      {"accounts texts", [&] { MarkDeclarationChanged(Db(ctx()), kMemoria); }, "+ |+ |  "},
  };
  for (const Case& c : cases) {
    Finish();
    ASSERT_EQ(State(), "+ |+ |+ ");
    c.save();
    EXPECT_EQ(State(), c.state) << c.what;
  }
}

// This workstation holds the EMPRE lock before marking. The other workstation must already read a
// blank ESTADO from disk, yet still fail to lock the record.
TEST_F(StateTest, ShouldKeepTheReservationLockWhileMarkingTheState) {
  Workstation other(inst_);
  ASSERT_TRUE(LocateCompany(Db(ctx(), 7)));
  bool acquired = false;
  ASSERT_TRUE(ctx().db.EMPRE.TryRecLock(&acquired).ok() && acquired);
  MarkDeclarationChanged(Db(ctx()));
  // Still locked here, and the state already on disk for the others.
  ASSERT_TRUE(LocateCompany(Db(other.ctx(), 7)));
  EXPECT_EQ(other.ctx().db.EMPRE.Text("ESTADO"), "  ");
  ASSERT_TRUE(other.ctx().db.EMPRE.TryRecLock(&acquired).ok());
  EXPECT_FALSE(acquired);
}

// The header date of a table file: bytes 1-3.
std::string HeaderDate(const std::string& path) { return ReadBytes(path).substr(1, 3); }

// The save runs once with MMEMDOS "+" and once with "-". Each time the header date is first reset,
// so only a flushed save can change it.
TEST_F(StateTest, ShouldFlushTheTablesOnlyWhenTheSettingSaysSo) {
  const std::string datos = inst_.File("SOCDATOS.DBF");
  const std::string old_date("\x50\x01\x01", 3);  // 1-1-1980
  AddDatosRow(ctx(), 7, "A1");                    // an append writes the header itself
  Amounts<40> a;
  a[1] = 1;
  for (const char* setting : {"+", "-"}) {
    ctx().mem.MMEMDOS = setting;
    testing::PokeBytes(datos, 1, old_date);
    SaveNumericSection(Db(ctx()), "A1", {{Values(a)}});
    // The date of the last update reaches the file with a flush.
    if (std::string(setting) == "-") {
      EXPECT_NE(HeaderDate(datos), old_date);
    } else {
      EXPECT_EQ(HeaderDate(datos), old_date);
    }
  }
}

// ---- Text sections ------------------------------------------------------------------

class TextSectionTest : public SectionsTest {
 protected:
  // Deleted rows are prefixed with "*" and texts lose trailing blanks, so a whole section compares
  // as one vector.
  std::vector<std::string> Texts(std::string_view code) {
    std::vector<std::string> texts;
    for (const TextRow& row : ReadTextSection(Db(ctx()), code)) {
      texts.push_back((row.deleted ? "*" : "") + Rtrim(row.text));
    }
    return texts;
  }
};

// I4 rows sit at records 1, 2 and 4, with record 2 deleted and deleted rows visible. Saving four
// texts reuses records 1, 2 (recalled) and 4 and appends a fifth. Saving one text then deletes the
// three surplus rows without removing them.
TEST_F(TextSectionTest, ShouldReuseRowsRecallDeletedOnesAppendAndDeleteTheRest) {
  AddCaracRow(ctx(), 7, "I4", "ANA");
  AddCaracRow(ctx(), 7, "I4", "BEA");
  AddCaracRow(ctx(), 7, "I5", "OTRA SECCION");
  AddCaracRow(ctx(), 7, "I4", "CARLOS");
  DeleteRow(ctx(), Area::kCarac, 2);
  ctx().db.dbf.deleted_visible = true;  // as the list editor runs
  EXPECT_EQ(Texts("I4"), (std::vector<std::string>{"ANA", "*BEA", "CARLOS"}));

  SaveTextSection(Db(ctx()), "I4", {"UNO", "DOS", "TRES", "CUATRO"}, kAllStateFields);
  EXPECT_EQ(Texts("I4"), (std::vector<std::string>{"UNO", "DOS", "TRES", "CUATRO"}));
  std::vector<Row> rows = AllRows(ctx(), Area::kCarac);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[1].text, "DOS");  // the deleted row reused and recalled
  EXPECT_FALSE(rows[1].deleted);
  EXPECT_EQ(rows[2].text, "OTRA SECCION");
  EXPECT_EQ(rows[4].text, "CUATRO");

  SaveTextSection(Db(ctx()), "I4", {"SOLO"}, kAllStateFields);
  // The surplus rows stay in the file as deleted rows, so a later save can reuse them.
  EXPECT_EQ(Texts("I4"), (std::vector<std::string>{"SOLO", "*DOS", "*TRES", "*CUATRO"}));
  ctx().db.dbf.deleted_visible = false;
  // With deleted rows hidden again, only the live text remains.
  EXPECT_EQ(Texts("I4"), (std::vector<std::string>{"SOLO"}));
  EXPECT_EQ(AllRows(ctx(), Area::kCarac)[2].text, "OTRA SECCION");
}

// With deleted rows hidden, record 1 is not seen. Its "A" stays deleted, "B" is overwritten by
// "X", and "Y" goes into a newly appended third record.
TEST_F(TextSectionTest, ShouldAppendInsteadOfReusingWhileDeletedRowsAreHidden) {
  AddCaracRow(ctx(), 7, "P1", "A");
  AddCaracRow(ctx(), 7, "P1", "B");
  DeleteRow(ctx(), Area::kCarac, 1);
  SaveTextSection(Db(ctx()), "P1", {"X", "Y"}, kEstado);
  EXPECT_EQ(Texts("P1"), (std::vector<std::string>{"X", "Y"}));
  const std::vector<Row> rows = AllRows(ctx(), Area::kCarac);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[0].deleted);
  EXPECT_EQ(rows[0].text, "A");
}

// The seek finds nothing, then the write produces one row. 85 characters go in, but the stored
// text holds only kCaracTextWidth of them.
TEST_F(TextSectionTest, ShouldCutTextsToTheFieldAndDeleteSingleRows) {
  SeekSection(Db(ctx()), Area::kCarac, "BA");
  WriteSectionText(Db(ctx()), "BA", std::string(85, 'x'));
  ReleaseLocks(Db(ctx()), Area::kCarac);
  const std::vector<TextRow> rows = ReadTextSection(Db(ctx()), "BA");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].text, std::string(kCaracTextWidth, 'x'));
  // Deleting the single row by record number is enough for the section to disappear from both
  // lookups.
  DeleteSectionRow(Db(ctx()), rows[0].recno);
  EXPECT_TRUE(ReadTextSection(Db(ctx()), "BA").empty());
  EXPECT_FALSE(TextSectionExists(Db(ctx(), 7), "BA"));
}

// LocateCompany skips a deleted EMPRE row even while deleted rows are visible, and it leaves the
// flag as the caller set it.
TEST_F(TextSectionTest, ShouldNotSeeADeletedCompanyEvenWithDeletedRowsVisible) {
  AddCompany(ctx(), 9, "BORRADA");
  ASSERT_TRUE(LocateCompany(Db(ctx(), 9)));
  DeleteRow(ctx(), Area::kEmpre, ctx().db.EMPRE.RecNo());
  ctx().db.dbf.deleted_visible = true;
  EXPECT_FALSE(LocateCompany(Db(ctx(), 9)));
  EXPECT_TRUE(ctx().db.dbf.deleted_visible);
  EXPECT_TRUE(LocateCompany(Db(ctx(), 7)));
}

}  // namespace
}  // namespace talvera
