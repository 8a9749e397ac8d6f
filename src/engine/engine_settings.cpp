#include "engine/engine_settings.h"

#include <optional>

#include "engine/engine_files.h"
#include "engine/engine_text.h"
#include "base/script_engine_interface.h"

namespace {
std::optional<int> WholeNumber(std::wstring_view text, int lowest, int highest) {
  while (!text.empty() && text.front() == L' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == L' ') text.remove_suffix(1);
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    value = value * 10 + (c - L'0');
  }
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

void ReadSwitch(std::wstring_view text, bool& value) {
  if (text == L"ON") value = true;
  if (text == L"OFF") value = false;
}

std::wstring ReadKey(const std::wstring& iniPath, const wchar_t* key) {
  std::wstring value(256, L'\0');
  for (;;) {
    DWORD length = GetPrivateProfileStringW(kScriptEngineIniSection, key, L"", value.data(),
                                            static_cast<DWORD>(value.size()), iniPath.c_str());
    if (length + 1 < value.size() || value.size() >= 32768) {
      value.resize(length);
      return value;
    }
    value.resize(value.size() * 2);
  }
}
}  // namespace

EngineSettings ParseEngineSettings(const EngineSettingValues& values) {
  EngineSettings settings;
  if (auto seconds = WholeNumber(values.timeLimit, 0, 24 * 60 * 60)) settings.timeLimitSeconds = *seconds;
  if (auto megabytes = WholeNumber(values.memoryLimit, 1, 1024 * 1024)) settings.memoryLimitMegabytes = *megabytes;
  ReadSwitch(values.functionTrace, settings.functionTrace);
  ReadSwitch(values.callTrace, settings.callTrace);
  if (!values.timerFunction.empty()) settings.timerFunction = AnsiFromWide(values.timerFunction);
  return settings;
}

EngineSettings ReadEngineSettings(const std::wstring& iniPath) {
  EngineSettingValues values;
  if (!iniPath.empty()) {
    values.timeLimit = ReadKey(iniPath, L"Time Limit");
    values.memoryLimit = ReadKey(iniPath, L"Memory Limit");
    values.functionTrace = ReadKey(iniPath, L"Function Trace");
    values.callTrace = ReadKey(iniPath, L"Call Trace");
    values.timerFunction = ReadKey(iniPath, L"Timer Function");
  }
  return ParseEngineSettings(values);
}

std::wstring EngineSettingsPath(HMODULE engineModule) {
  std::wstring besideEngine = ModuleFolder(engineModule) + kScriptEngineIni;
  if (FileExists(besideEngine)) return besideEngine;
  return ModuleFolder(nullptr) + kScriptEngineIni;
}
