#include "support/headless.h"

#include <map>

#include "platform/codepage.h"

namespace talvera::testing {
namespace {

const std::map<std::string, Key>& KeyNames() {
  static const std::map<std::string, Key> names = {
      {"Enter", kEnter}, {"Esc", kEsc},     {"Ins", kIns},     {"Del", kDel},
      {"Home", kHome},   {"End", kEnd},     {"PgUp", kPgUp},   {"PgDn", kPgDn},
      {"Up", kUp},       {"Down", kDown},   {"Left", kLeft},   {"Right", kRight},
      {"Bksp", kBackspace}, {"Tab", kTab},  {"ShiftTab", kShiftTab},
      {"F1", kF1},       {"F2", kF1 + 1},   {"F3", kF1 + 2},   {"F4", kF1 + 3},
      {"F5", kF1 + 4},   {"F6", kF1 + 5},   {"F7", kF1 + 6},   {"F8", kF1 + 7},
      {"F9", kF1 + 8},   {"F10", kF1 + 9},  {"F11", kF1 + 10}, {"F12", kF1 + 11},
  };
  return names;
}

}  // namespace

std::vector<Key> ParseKeys(std::string_view script) {
  std::vector<Key> keys;
  size_t i = 0;
  while (i < script.size()) {
    if (script[i] == '{') {
      if (i + 1 < script.size() && script[i + 1] == '{') {
        keys.push_back('{');
        i += 2;
        continue;
      }
      const size_t close = script.find('}', i);
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
      std::string name(script.substr(i + 1, close - i - 1));
      int repeat = 1;
      if (auto star = name.find('*'); star != std::string::npos) {
        repeat = std::stoi(name.substr(star + 1));
        name = name.substr(0, star);
      }
      auto it = KeyNames().find(name);
      if (it == KeyNames().end()) throw std::invalid_argument("unknown key {" + name + "}");
      for (int r = 0; r < repeat; ++r) keys.push_back(it->second);
      i = close + 1;
      continue;
    }
    // One UTF-8 character.
    size_t len = 1;
    const auto b = static_cast<unsigned char>(script[i]);
    if (b >= 0xF0) len = 4;
    else if (b >= 0xE0) len = 3;
    else if (b >= 0xC0) len = 2;
    const std::string cp = Utf8ToCp850(script.substr(i, len));
    keys.push_back(static_cast<unsigned char>(cp[0]));
    i += len;
  }
  return keys;
}

void ScriptedKeys::Type(std::string_view script) {
  for (Key k : ParseKeys(script)) Push(k);
}

Key ScriptedKeys::WaitKey() {
  for (;;) {
    if (keys_.empty()) throw ScriptExhausted();
    Entry entry = std::move(keys_.front());
    keys_.pop_front();
    if (!entry.action) return entry.key;
    entry.action();
  }
}

}  // namespace talvera::testing
