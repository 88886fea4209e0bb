#include "platform/dos_path.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/file_system.h"

namespace talvera {
namespace {

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Join(const std::string& root, const std::vector<std::string>& parts) {
  std::string out = root;
  for (const std::string& p : parts) {
    if (!out.empty() && out.back() != '/') out += '/';
    out += p;
  }
  return out;
}

// Applies "." and ".." to `parts`; false when ".." would go above the root.
bool Normalize(std::vector<std::string>* parts) {
  std::vector<std::string> out;
  for (std::string& p : *parts) {
    if (p == ".") continue;
    if (p == "..") {
      if (out.empty()) return false;
      out.pop_back();
      continue;
    }
    out.push_back(std::move(p));
  }
  *parts = std::move(out);
  return true;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The entry of folder `dir` matching `name` without regard to case; the
// alphabetically first when several do.  Empty when none.
std::string MatchInFolder(const std::string& dir, const std::string& name) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return "";
  std::vector<std::string> matches;
  while (const dirent* e = ::readdir(d)) {
    if (SameIgnoringCase(e->d_name, name)) matches.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (matches.empty()) return "";
  return *std::min_element(matches.begin(), matches.end());
}

std::string CurrentDirectory() {
  std::string buffer(4096, '\0');
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return "/";
  buffer.resize(buffer.find('\0'));
  return buffer;
}

}  // namespace

InstallPaths InstallPaths::At(const std::string& dir) {
  const std::string absolute = !dir.empty() && dir[0] == '/' ? dir : CurrentDirectory() + "/" + dir;
  std::vector<std::string> parts = SplitComponents(absolute);
  if (!Normalize(&parts)) parts.clear();
  InstallPaths paths;
  paths.install_dir = Join("/", parts);
  if (!parts.empty()) parts.pop_back();
  paths.drive_dir = Join("/", parts);
  return paths;
}

Status ToHostPath(const InstallPaths& paths, std::string_view dos_path, std::string* host_path) {
  std::string path(dos_path);
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    path.erase(0, 2);
  }
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || path.find('\0') != std::string::npos) {
    return Status::InvalidArgument(dos_path, "not a file name");
  }
  const bool from_drive = path[0] == '/';
  std::vector<std::string> parts =
      SplitComponents(from_drive ? paths.drive_dir : paths.install_dir);
  for (std::string& p : SplitComponents(path)) parts.push_back(std::move(p));
  const std::vector<std::string> drive = SplitComponents(paths.drive_dir);
  if (!Normalize(&parts) || parts.size() < drive.size() ||
      !std::equal(drive.begin(), drive.end(), parts.begin())) {
    return Status::InvalidArgument(dos_path, "path leaves the drive");
  }
  *host_path = Join("/", parts);
  return Status::Ok();
}

std::string ToDosPath(const InstallPaths& paths, std::string_view host_path) {
  if (host_path.find('/') == std::string_view::npos) return std::string(host_path);
  auto under = [&](const std::string& dir, std::string* rest) {
    if (dir.empty() || host_path.size() <= dir.size() + 1 ||
        host_path.substr(0, dir.size()) != dir || host_path[dir.size()] != '/') {
      return false;
    }
    *rest = std::string(host_path.substr(dir.size() + 1));
    std::replace(rest->begin(), rest->end(), '/', '\\');
    return true;
  };
  std::string rest;
  if (under(paths.install_dir, &rest)) return rest;
  if (under(paths.drive_dir, &rest)) return "\\" + rest;
  return std::string(host_path.substr(host_path.rfind('/') + 1));
}

Status ResolveExisting(const std::string& host_path, std::string* actual) {
  if (FileExists(host_path)) {
    *actual = host_path;
    return Status::Ok();
  }
  const bool absolute = !host_path.empty() && host_path[0] == '/';
  std::vector<std::string> resolved;
  for (const std::string& part : SplitComponents(host_path)) {
    const std::string folder = Join(absolute ? "/" : ".", resolved);
    std::string name = part;
    if (part != "." && part != ".." && !FileExists(Join(folder, {part}))) {
      name = MatchInFolder(folder, part);
      if (name.empty()) return Status::NotFound(host_path, "no such file");
    }
    resolved.push_back(name);
  }
  *actual = Join(absolute ? "/" : "", resolved);
  return Status::Ok();
}

}  // namespace talvera
