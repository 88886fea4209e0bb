// Damaged headers of the four tables of an installation: each damage either
// opens with what an unfinished append left handled, or is refused; and in
// no case does a following save change a byte of a row it did not write.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf_format.h"
#include "platform/dbf_table.h"
#include "store/table_structures.h"
#include "support/company_rows.h"
#include "support/driver.h"
#include "support/installation.h"
#include "support/temp_dir.h"
#include "shell/startup.h"

namespace talvera::testing {
namespace {

// Each table is filled with six rows, and the damages below set the header count or cut the file
// relative to this number.
constexpr int kRows = 6;

// The key and the written field of row `n` (1-based) of a table.
std::vector<DbfAssign> RowValues(const TableDefinition& def, int n, std::string* text) {
  *text = "FILA " + std::to_string(n);
  // EMPRE rows are keyed by NUMERO n, and `text` holds the NOMBRE written ("FILA n").
  if (def.alias == "EMPRE") return {{"NUMERO", n}, {"NOMBRE", *text}};
  if (def.alias == "TEXTO") {
    *text = std::string(1, static_cast<char>('A' + n)) + " ";
    return {{"CLAVE", *text}, {"TEXTO", "LINEA"}};
  }
  if (def.alias == "CARAC") return {{"EMPRESA", n}, {"APARTADO", "B "}, {"TEXTO", *text}};
  // Any other table (DATOS) gets V01 = n * 1.5, e.g. 1.5 for row 1 and 10.5 for row 7.
  return {{"EMPRESA", n}, {"APARTADO", "B "}, {"V01", n * 1.5}};
}

// The field a save writes, and seeks the table's first row.
struct SaveTarget {
  std::string field;
  DbfValue value;
};
// None of these fields is part of its table's key, so rewriting one does not move the row in the
// index. TEXTO and CARAC both rewrite their TEXTO field.
SaveTarget TargetOf(const TableDefinition& def) {
  if (def.alias == "EMPRE") return {"NOMBRE", "CAMBIADA"};
  if (def.alias == "DATOS") return {"V02", 77.25};
  return {"TEXTO", "CAMBIADA"};
}
// Each seek uses the key written for row 1: NUMERO 1, the TEXTO key "B ", or the section key of
// company 1 and apartado "B ".
Status SeekFirst(const TableDefinition& def, DbfTable& t, bool* found) {
  if (def.alias == "EMPRE") return t.Seek(1.0, found);
  if (def.alias == "TEXTO") return t.Seek("B ", found);
  return t.Seek(SectionKey(1, "B "), found);
}

struct Damage {
  const char* what;
  // The damage receives the header length and the record length of the undamaged table, so cuts
  // can be placed inside a given record.
  std::function<void(std::string*, long header, long record)> apply;
  bool opens;  // with the unfinished append handled
};

// In the dBASE header, bytes 4 to 7 hold the record count as a little-endian 32-bit number.
void SetCount(std::string* bytes, uint32_t count) {
  StoreLe32(count, reinterpret_cast<uint8_t*>(bytes->data()) + 4);
}
// Adds `delta` to the little-endian 16-bit value at `at` (8: header length, 10: record length),
// wrapping through the uint16_t cast.
void Add16(std::string* bytes, size_t at, int delta) {
  auto* p = reinterpret_cast<uint8_t*>(bytes->data()) + at;
  StoreLe16(static_cast<uint16_t>(LoadLe16(p) + delta), p);
}

const std::vector<Damage>& Damages() {
  // Only two damages are expected to open. With a count of 5 and six whole records, the extra
  // record is kept. With a count of 5 and half a sixth record, the half record is dropped. Every
  // other damage must be refused.
  static const std::vector<Damage> damages = {
      {"count 0", [](std::string* b, long, long) { SetCount(b, 0); }, false},
      {"count 1", [](std::string* b, long, long) { SetCount(b, 1); }, false},
      {"count - 1 record", [](std::string* b, long, long) { SetCount(b, kRows - 1); }, true},
      {"count + 1 record", [](std::string* b, long, long) { SetCount(b, kRows + 1); }, false},
      {"count + 2 records", [](std::string* b, long, long) { SetCount(b, kRows + 2); }, false},
      {"header length + 1", [](std::string* b, long, long) { Add16(b, 8, 1); }, false},
      {"header length - 1", [](std::string* b, long, long) { Add16(b, 8, -1); }, false},
      {"record length + 1", [](std::string* b, long, long) { Add16(b, 10, 1); }, false},
      {"record length - 1", [](std::string* b, long, long) { Add16(b, 10, -1); }, false},
      {"field 2 length + 1", [](std::string* b, long, long) { ++(*b)[32 + 32 + 16]; }, false},
      {"field 2 length - 1", [](std::string* b, long, long) { --(*b)[32 + 32 + 16]; }, false},
      {"field 2 and record length + 1",
       [](std::string* b, long, long) {
         // Byte 32 + 32 + 16 is the length byte of the second 32-byte field descriptor, which
         // follows the 32-byte file header.
         ++(*b)[32 + 32 + 16];
         // Record length and field length grow together, so their sum still agrees, but the header
         // and the bytes on disk no longer do.
         Add16(b, 10, 1);
       },
       false},
      {"cut inside the last record",
       [](std::string* b, long h, long r) { b->resize(h + (kRows - 1) * r + r / 2); }, false},
      {"cut inside record 3", [](std::string* b, long h, long r) { b->resize(h + 2 * r + 1); },
       false},
      {"torn append of the last record",
       [](std::string* b, long h, long r) {
         // The header counts five records while the file stops halfway through the sixth, as an
         // append cut short would leave it.
         SetCount(b, kRows - 1);
         b->resize(h + (kRows - 1) * r + r / 2);
       },
       true},
  };
  return damages;
}

// Every installation table is built in a fresh directory, filled with kRows rows, and then damaged
// in every way listed in Damages().
TEST(TableDamage, EachDamageShouldOpenHandledOrBeRefusedAndASaveNeverTouchesOtherRows) {
  for (const TableDefinition* def : InstallationTables()) {
    TempDir dir;
    const std::string path = dir.File(def->file), ndx = dir.File(def->index_file);
    // Creates the table empty from its field definitions; the rows are appended next.
    ASSERT_TRUE(DbfTable::Create(path, def->fields).ok());
    {
      DbfTable t;
      ASSERT_TRUE(t.Open(path, DbfOpenMode::kShared).ok());
      for (int n = 1; n <= kRows; ++n) {
        std::string text;
        ASSERT_TRUE(t.AddRec(0, RowValues(*def, n, &text)).ok());
      }
      ASSERT_TRUE(t.Close().ok());
    }
    const std::string good = ReadBytes(path);
    const DbfLayout layout = LayoutFor(def->fields);
    // Offsets are computed from the definition's layout, the same one the damages were designed
    // against.
    const long h = layout.header_length, r = layout.record_length;
    for (const Damage& damage : Damages()) {
      SCOPED_TRACE(def->file + ": " + damage.what);
      std::string damaged = good;
      damage.apply(&damaged, h, r);
      WriteBytes(path, damaged);
      (void)std::remove(ndx.c_str());
      DbfTable t;
      Status s = t.Open(path, DbfOpenMode::kShared);
      // The index is built only if the open succeeded, so a Corruption may come from either step.
      if (s.ok()) s = t.UseIndex(ndx, def->key);
      if (!damage.opens) {
        EXPECT_TRUE(s.IsCorruption()) << s.ToString();
        EXPECT_EQ(s.context(), path);
        // A refused table must be left byte for byte as damaged.
        EXPECT_EQ(ReadBytes(path), damaged) << "nothing written";
        continue;
      }
      ASSERT_TRUE(s.ok()) << s.ToString();
      // The following save: a row rewritten in place and a row appended.
      bool found = false;
      ASSERT_TRUE(SeekFirst(*def, t, &found).ok());
      ASSERT_TRUE(found);
      // Row 1 must be found at record number 1, the record rewritten below.
      ASSERT_EQ(t.RecNo(), 1u);
      const SaveTarget target = TargetOf(*def);
      // The record is locked before its field is changed.
      ASSERT_TRUE(t.RecLock(0).ok());
      ASSERT_TRUE(t.SetField(target.field, target.value).ok());
      std::string text;
      // Appends row 7, so the test covers both an in-place rewrite and an append after the damage
      // was handled.
      ASSERT_TRUE(t.AddRec(0, RowValues(*def, kRows + 1, &text)).ok());
      ASSERT_TRUE(t.Close().ok());
      const std::string after = ReadBytes(path);
      // Whole records in the damaged file: six for "count - 1 record" ((6r)/r), five for the torn
      // append ((5r + r/2)/r, the half record dropped by integer division).
      const long whole = (static_cast<long>(damaged.size()) - h) / r;
      // Records 2 to `whole` were not written by the save and must keep their damaged-file bytes.
      // Record 1 was rewritten on purpose.
      for (long n = 2; n <= whole; ++n) {
        EXPECT_EQ(after.substr(h + (n - 1) * r, r), damaged.substr(h + (n - 1) * r, r))
            << "record " << n;
      }
      // The count after the append is whole + 1: 7 when the sixth record was kept, 6 when the half
      // record was overwritten by the new one.
      EXPECT_EQ(LoadLe32(reinterpret_cast<const uint8_t*>(after.data()) + 4),
                static_cast<uint32_t>(whole + 1));
    }
  }
}

// Six companies with their balance sheets; SOCDATOS counts only four rows.
TEST(TableDamage, ADamagedCountShouldStopStartUpInTheErrorWindowNamingTheTable) {
  // Six companies with four DATOS rows each, so SOCDATOS holds 24 records and SOCEMPRE six, both
  // far from the count of 1 written below.
  Installation inst;
  {
    Workstation w(inst);
    for (int n = 1; n <= 6; ++n) {
      AddCompany(w.ctx(), n, "EMPRESA " + std::to_string(n));
      for (int row = 0; row < 4; ++row) AddDatosRow(w.ctx(), n, "B ", {{1, n * 100.0 + row}});
    }
  }
  for (const char* file : {"SOCDATOS.DBF", "SOCEMPRE.DBF"}) {
    SCOPED_TRACE(file);
    const std::string good = ReadBytes(inst.File(file));
    // Sets the 32-bit record count at offset 4 to 1.
    PokeBytes(inst.File(file), 4, std::string("\x01\x00\x00\x00", 4));
    const std::string damaged = ReadBytes(inst.File(file));
    Driver d;
    UseInstallation(d, inst);
    // Start-up stops in the error window and waits for a key, so the scripted run ends with its
    // keys used up.
    ASSERT_EQ(d.Run([](RunContext& c) { StartUp(c); }), Outcome::kKeysRanOut);
    EXPECT_NE(d.Row(9).find(" ERROR DE FICHERO "), std::string::npos) << d.Dump();
    EXPECT_NE(d.Row(12).find(file), std::string::npos) << d.Dump();
    EXPECT_NE(d.Row(13).find("dañado"), std::string::npos) << d.Dump();
    // Start-up must not repair or otherwise write the damaged table.
    EXPECT_EQ(ReadBytes(inst.File(file)), damaged);
    // Restores the file so the next table in the loop is the only damaged one.
    WriteBytes(inst.File(file), good);
  }
}

// Under the problem the window says what is wrong with the table.
TEST(TableDamage, TheErrorWindowShouldSayInSpanishWhatIsWrongWithTheTable) {
  struct Case {
    const char* damage;
    const char* line;
  };
  const Case cases[] = {
      {"count 1", "El número de registros de la cabecera no cuadra"},
      {"count + 2 records", "El número de registros de la cabecera no cuadra"},
      {"cut inside record 3", "El número de registros de la cabecera no cuadra"},
      {"header length + 1", "La longitud de cabecera no cuadra con sus campos"},
      {"record length - 1", "La longitud de registro no cuadra con sus campos"},
      {"field 2 length + 1", "La longitud de registro no cuadra con sus campos"},
  };
  Installation inst;
  {
    Workstation w(inst);
    // kRows DATOS rows, so "cut inside record 3" still falls inside the data.
    for (int n = 1; n <= kRows; ++n) AddDatosRow(w.ctx(), n, "B ", {{1, n * 100.0}});
  }
  const std::string file = inst.File("SOCDATOS.DBF");
  const std::string good = ReadBytes(file);
  const auto* bytes = reinterpret_cast<const uint8_t*>(good.data());
  // Header and record lengths are read from this table's own header, as the damages expect.
  const long h = LoadLe16(bytes + 8), r = LoadLe16(bytes + 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    // Damages are looked up by name, so both tests apply exactly the same byte changes.
    const auto damage = std::find_if(Damages().begin(), Damages().end(),
                                     [&](const Damage& d) { return std::string_view(d.what) == c.damage; });
    ASSERT_NE(damage, Damages().end());
    std::string damaged = good;
    damage->apply(&damaged, h, r);
    WriteBytes(file, damaged);
    Driver d;
    UseInstallation(d, inst);
    ASSERT_EQ(d.Run([](RunContext& ctx) { StartUp(ctx); }), Outcome::kKeysRanOut);
    EXPECT_NE(d.Row(12).find("SOCDATOS.DBF"), std::string::npos) << d.Dump();
    EXPECT_NE(d.Row(13).find("dañado"), std::string::npos) << d.Dump();
    // Row 14 gives the reason matching the damage, e.g. a count of 1 against six records.
    EXPECT_NE(d.Row(14).find(c.line), std::string::npos) << d.Dump();
    EXPECT_EQ(ReadBytes(file), damaged) << "nothing written";
  }
  // Restores the table so the installation's files end the test undamaged.
  WriteBytes(file, good);
}

}  // namespace
}  // namespace talvera::testing
