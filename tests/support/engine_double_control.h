// The test side of the script engine library's stand-in (built by the tests
// as engine_double/script_engine.dll beside them): where it is, how it is told
// what to answer, what it was asked, and the script_engine.ini a user would
// write for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_folder.h"

std::wstring EngineDoubleFolder();
std::wstring EngineDoublePath();

// For its lifetime the double logs into a file of a fresh folder and answers
// as told; every setting is cleared again at the end.
class EngineDouble {
 public:
  EngineDouble();
  ~EngineDouble();
  EngineDouble(const EngineDouble&) = delete;
  EngineDouble& operator=(const EngineDouble&) = delete;

  // ENGINE_DOUBLE_<name> (see engine_double.cpp for the names).
  void Set(const wchar_t* name, const std::wstring& value);
  void Set(const wchar_t* name, int value);

  // Every line logged so far; each ends with the thread it came from ("ui",
  // "worker" or "script").
  std::vector<std::wstring> Log() const;
  // The lines that begin with the prefix, in order.
  std::vector<std::wstring> Lines(std::wstring_view prefix) const;
  void ClearLog() const;

  const std::wstring& logPath() const { return logPath_; }

 private:
  TempFolder folder_;
  std::wstring logPath_;
  std::vector<std::wstring> names_;
};

// Writes <folder>\script_engine.ini with section "Engine".
void WriteEngineIni(const std::wstring& folder, const std::wstring& libraryPath, const std::wstring& packages,
                    const std::wstring& extensionsPath);
