#include "store/installation.h"

#include <string>

#include "platform/dbf_table.h"
#include "platform/file_system.h"
#include "store/settings.h"
#include "store/settings_file.h"
#include "store/table_structures.h"

namespace talvera {
namespace {

constexpr char kSettingsTemplate[] = "SOCMEMOR.RES";
constexpr char kSoloMarker[] = "SOCSOLO1.NEG";
constexpr char kSoloMarkerText[] = "TALVERA-16\r\n";

Status AppendTexts(const std::string& path, const std::vector<TextRecord>& records) {
  DbfTable table;
  Status s = table.Open(path, DbfOpenMode::kExclusive);
  for (size_t i = 0; s.ok() && i < records.size(); ++i) {
    s = table.AddRec(0, {{"CLAVE", records[i].clave}, {"TEXTO", records[i].texto}});
  }
  Status c = table.Close();
  return s.ok() ? c : s;
}

Status BuildIndex(const std::string& dir, const TableDefinition& def) {
  DbfTable table;
  Status s = table.Open(dir + "/" + def.file, DbfOpenMode::kExclusive);
  if (s.ok()) s = table.UseIndex(dir + "/" + def.index_file, def.key, /*rebuild=*/true);
  Status c = table.Close();
  return s.ok() ? c : s;
}

Status WriteTemplates(const std::string& dir) {
  for (const TableDefinition* def : {&SocempreTable(), &SoccaracTable(), &SocdatosTable()}) {
    Status s = DbfTable::Create(dir + "/" + def->template_file, def->fields);
    if (!s.ok()) return s;
  }
  Status s = SaveSettings(dir + "/" + kSettingsTemplate, DeliveredSettings());
  if (s.ok()) s = WriteFileAtomically(dir + "/" + kSoloMarker, kSoloMarkerText);
  return s;
}

}  // namespace

Status WriteTextsTable(const std::string& dir, const std::vector<TextRecord>& records) {
  const TableDefinition& def = SoctextoTable();
  // Filled under a temporary name, so the table is either the old one or
  // the whole new one.
  const std::string final_path = dir + "/" + def.file;
  const std::string building = TemporaryNameFor(final_path);
  Status s = DbfTable::Create(building, def.fields);
  if (s.ok()) s = AppendTexts(building, records);
  if (s.ok()) s = RenameFile(building, final_path);
  if (!s.ok()) {
    (void)RemoveFile(building);
    return s;
  }
  return BuildIndex(dir, def);
}

Status BuildInstallation(const std::string& drive_dir, const std::string& texts_source) {
  return BuildInstallationAt(drive_dir + "/" + kInstallDirName, texts_source);
}

Status BuildInstallationAt(const std::string& install_dir, const std::string& texts_source) {
  std::string install = install_dir;
  while (install.size() > 1 && install.back() == '/') install.pop_back();
  const size_t slash = install.find_last_of('/');
  const std::string drive_dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : install.substr(0, slash));
  std::vector<TextRecord> records;
  Status s = ReadTextsSource(texts_source, &records);
  for (const std::string& folder : {install + "/MEMORIAS", install + "/CERTIFIC",
                                    drive_dir + "/AEAT/200", drive_dir + "/D2_2016"}) {
    if (s.ok()) s = MakeDirectory(folder);
  }
  if (s.ok()) s = WriteTextsTable(install, records);
  if (s.ok()) s = WriteTemplates(install);
  return s;
}

}  // namespace talvera
