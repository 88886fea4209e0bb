#include "support/print_stand_ins.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace talvera::testing {

FakePrinter* UseFakePrinter(RunContext& ctx) {
  auto port = std::make_unique<FakePrinter>();
  FakePrinter* raw = port.get();
  ctx.printer = std::move(port);
  return raw;
}

std::vector<std::string> PrintFileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string bytes = buffer.str();
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(bytes.substr(at, end - at));
  }
  lines.push_back(bytes.substr(at));
  return lines;
}

OutsideProgram::OutsideProgram(const Installation& inst, RunContext& ctx)
    : log_(inst.drive_dir() + "/editor.log") {
  const std::string dir = inst.drive_dir() + "/BIN";
  std::filesystem::create_directories(dir);
  const std::string program = dir + "/EDITOR";
  std::ofstream(program) << "#!/bin/sh\necho \"$*\" >> '" << log_ << "'\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  ctx.mem.MMEMDIRWIN = "C:\\BIN\\EDITOR";
  ctx.mem.MMEMDIRWIN.resize(40, ' ');
}

std::vector<std::string> OutsideProgram::Calls() const {
  std::ifstream in(log_);
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  return calls;
}

}  // namespace talvera::testing
