#include "shell/settings_io.h"

#include "platform/dos_path.h"
#include "shell/failure.h"
#include "shell/run_context.h"
#include "store/settings_file.h"

namespace talvera {

Status HostPath(const RunContext& ctx, std::string_view dos_path, std::string* host_path) {
  std::string host;
  if (Status s = ToHostPath(ctx.paths, dos_path, &host); !s.ok()) return s;
  std::string actual;
  *host_path = ResolveExisting(host, &actual).ok() ? actual : host;
  return Status::Ok();
}

std::string InstallationFile(const RunContext& ctx, std::string_view name) {
  std::string host;
  if (HostPath(ctx, name, &host).ok()) return host;
  return ctx.paths.install_dir + "/" + std::string(name);
}

bool DosFileExists(const RunContext& ctx, std::string_view dos_path, std::string* host_path) {
  std::string host;
  if (!ToHostPath(ctx.paths, dos_path, &host).ok()) return false;
  std::string actual;
  if (!ResolveExisting(host, &actual).ok()) return false;
  if (host_path != nullptr) *host_path = actual;
  return true;
}

std::string SettingsFilePath(const RunContext& ctx) {
  return InstallationFile(ctx, kSettingsFileName);
}

void ReadSettingsFile(RunContext& ctx, const std::string& host_path) {
  MustOrGiveUp(ctx, [&] {
    Status s = LoadSettings(host_path, &ctx.mem);
    return s.IsNotFound() ? Status::Ok() : s;
  });
}

bool SaveSettingsFile(RunContext& ctx) {
  const std::string path = SettingsFilePath(ctx);
  return MustOrGiveUp(ctx, [&] { return SaveSettings(path, ctx.mem); });
}

}  // namespace talvera
