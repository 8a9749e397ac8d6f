// The engine's own keys in section "Engine" of script_engine.ini, beside the
// "Dll Path", "Packages" and "Extensions Path" the editor reads there.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

struct EngineSettings {
  // A script's main chunk or called function is stopped after this long;
  // 0 lets it run as long as it likes. Key "Time Limit", whole seconds.
  int timeLimitSeconds = 10;
  // Memory one script's state may hold. Key "Memory Limit", megabytes.
  int memoryLimitMegabytes = 256;
  // "Function Trace": entry and exit records of the script's functions.
  bool functionTrace = true;
  // "Call Trace": each call of a screen-reader function stub is traced.
  bool callTrace = true;
  // "Timer Function": the stub that starts a timer; when it is due the
  // editor is asked to run the script's "EventApplicationTimer".
  std::string timerFunction = "StartTimer";
};

// Reads a value of one key; the default stands for a missing key or one that
// does not read as the key's kind (whole number in range, "ON" or "OFF").
struct EngineSettingValues {
  std::wstring timeLimit, memoryLimit, functionTrace, callTrace, timerFunction;
};
EngineSettings ParseEngineSettings(const EngineSettingValues& values);
EngineSettings ReadEngineSettings(const std::wstring& iniPath);
// script_engine.ini beside the engine library when there is one there, else
// the one beside the program (where the editor keeps it).
std::wstring EngineSettingsPath(HMODULE engineModule);
