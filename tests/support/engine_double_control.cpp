#include "support/engine_double_control.h"

#include <windows.h>

#include <algorithm>

#include "support/child_process.h"
#include "support/text_lines.h"

namespace {
constexpr wchar_t kPrefix[] = L"ENGINE_DOUBLE_";

std::wstring FromUtf8(const std::string& bytes) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  return text;
}
}  // namespace

std::wstring EngineDoubleFolder() { return BesideTests(L"engine_double"); }
std::wstring EngineDoublePath() { return EngineDoubleFolder() + L"\\script_engine.dll"; }

EngineDouble::EngineDouble() : logPath_(folder_.File(L"engine.log")) { Set(L"LOG", logPath_); }

EngineDouble::~EngineDouble() {
  for (const std::wstring& name : names_) ::SetEnvironmentVariableW((kPrefix + name).c_str(), nullptr);
}

void EngineDouble::Set(const wchar_t* name, const std::wstring& value) {
  ::SetEnvironmentVariableW((kPrefix + std::wstring(name)).c_str(), value.c_str());
  if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
}

void EngineDouble::Set(const wchar_t* name, int value) { Set(name, std::to_wstring(value)); }

std::vector<std::wstring> EngineDouble::Log() const {
  // Nothing logged yet: no file.
  if (::GetFileAttributesW(logPath_.c_str()) == INVALID_FILE_ATTRIBUTES) return {};
  return SplitLines(FromUtf8(ReadFileString(logPath_)), L"\n");
}

std::vector<std::wstring> EngineDouble::Lines(std::wstring_view prefix) const {
  std::vector<std::wstring> matching;
  for (const std::wstring& line : Log()) {
    if (line.starts_with(prefix)) matching.push_back(line);
  }
  return matching;
}

void EngineDouble::ClearLog() const { ::DeleteFileW(logPath_.c_str()); }

void WriteEngineIni(const std::wstring& folder, const std::wstring& libraryPath, const std::wstring& packages,
                    const std::wstring& extensionsPath) {
  const std::wstring ini = folder + L"\\script_engine.ini";
  ::WritePrivateProfileStringW(L"Engine", L"Dll Path", libraryPath.c_str(), ini.c_str());
  ::WritePrivateProfileStringW(L"Engine", L"Packages", packages.c_str(), ini.c_str());
  ::WritePrivateProfileStringW(L"Engine", L"Extensions Path", extensionsPath.c_str(), ini.c_str());
}
