#include "engine/with_editor/engine_beside_editor.h"

#include <algorithm>

#include "api/api_data_file.h"
#include "support/message_pump.h"
#include "support/text_lines.h"

std::wstring BuiltEnginePath() {
  wchar_t program[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::wstring tests(program);
  // The engine is built beside the programs' folder, in a folder of its own.
  const std::wstring relative = tests.substr(0, tests.rfind(L'\\') + 1) + L"..\\engine\\script_engine.dll";
  wchar_t full[MAX_PATH] = {};
  ::GetFullPathNameW(relative.c_str(), MAX_PATH, full, nullptr);
  return full;
}

EngineBesideEditor::EngineBesideEditor() {
  ::CreateDirectoryW(File(L"engine").c_str(), nullptr);
  ::CopyFileW(BuiltEnginePath().c_str(), EnginePath().c_str(), FALSE);
}

std::wstring EngineBesideEditor::EnginePath() const { return File(L"engine\\script_engine.dll"); }

namespace {
void WriteIni(const std::wstring& path, const std::vector<std::wstring>& lines) {
  std::wstring text = L"[Engine]\r\n";
  for (const std::wstring& line : lines) text += line + L"\r\n";
  WriteFileBytes(path, std::string(text.begin(), text.end()));
}
}  // namespace

void EngineBesideEditor::WriteEditorSettings(const std::wstring& libraryPath,
                                             const std::vector<std::wstring>& lines) const {
  std::vector<std::wstring> all{L"Dll Path=" + libraryPath};
  all.insert(all.end(), lines.begin(), lines.end());
  WriteIni(File(L"script_engine.ini"), all);
}

void EngineBesideEditor::WriteEngineSettings(const std::vector<std::wstring>& lines) const {
  WriteIni(File(L"engine\\script_engine.ini"), lines);
}

void EngineBesideEditor::WriteApiData(const std::vector<std::wstring>& functionNames) const {
  std::vector<uint8_t> payload;
  for (const std::wstring& name : functionNames) {
    for (wchar_t unit : L"HD|" + name + L"\r\nDS|A function of the screen reader.\r\n") {
      payload.push_back(static_cast<uint8_t>(unit & 0xFF));
      payload.push_back(static_cast<uint8_t>(unit >> 8));
    }
  }
  const std::vector<uint8_t> file = PackApiData(payload);
  WriteFileBytes(File(L"engine\\APIData.dat"), std::string(file.begin(), file.end()));
}

std::wstring EngineBesideEditor::WriteScript(const std::wstring& name, const std::string& text) const {
  const std::wstring path = File(name);
  WriteFileBytes(path, text);
  return path;
}

std::vector<std::wstring> TextLines(HWND window) {
  // WM_GETTEXT works across processes too.
  const LRESULT length = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(
      ::SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
  return SplitLines(text);
}

std::vector<std::wstring> ShownTrace::Lines() const { return pane_ ? TextLines(pane_) : std::vector<std::wstring>{}; }

bool ShownTrace::Has(const std::wstring& line) const {
  const std::vector<std::wstring> lines = Lines();
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool ShownTrace::WaitForLine(const std::wstring& line, DWORD milliseconds) const {
  return PumpMessagesUntil([&] { return Has(line); }, milliseconds);
}

bool ShownTrace::HasInOrder(const std::vector<std::wstring>& wanted) const {
  const std::vector<std::wstring> lines = Lines();
  auto at = lines.begin();
  for (const std::wstring& line : wanted) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}
