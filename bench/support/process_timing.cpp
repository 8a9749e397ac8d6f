#include "support/process_timing.h"

#include <algorithm>
#include <cstdio>

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

Summary Summarise(std::vector<double> figures) {
  if (figures.empty()) return {};
  std::sort(figures.begin(), figures.end());
  const size_t n = figures.size();
  const double median = n % 2 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
  return {figures.front(), median};
}

std::wstring ProgramBeside(const wchar_t* fileName) {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  return folder.substr(0, folder.rfind(L'\\') + 1) + fileName;
}

ScratchFolder::ScratchFolder(const wchar_t* name) {
  wchar_t base[MAX_PATH + 1] = {};
  ::GetTempPathW(MAX_PATH, base);
  path_ = std::wstring(base) + name + L"-" + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(path_.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((path_ + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") ::DeleteFileW(File(name.c_str()).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  ::RemoveDirectoryW(path_.c_str());
}

std::wstring ScratchFolder::CopyProgram(const wchar_t* fileName) const {
  const std::wstring copy = File(fileName);
  return ::CopyFileW(ProgramBeside(fileName).c_str(), copy.c_str(), FALSE) ? copy : std::wstring();
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool whole =
      ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  return ::CloseHandle(file) && whole;
}

StartedProgram::StartedProgram(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
  std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &info))
    return;
  ::CloseHandle(info.hThread);
  process_ = info.hProcess;
  id_ = info.dwProcessId;
}

StartedProgram::~StartedProgram() {
  if (!process_) return;
  if (::WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_, 1);
  ::CloseHandle(process_);
}

std::optional<DWORD> StartedProgram::WaitForExit(DWORD timeoutMs) {
  if (!process_ || ::WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  ::GetExitCodeProcess(process_, &code);
  return code;
}

HWND StartedProgram::WaitForWindow(const wchar_t* windowClass, DWORD timeoutMs) const {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (::GetTickCount64() < deadline) {
    for (HWND window = ::FindWindowExW(nullptr, nullptr, windowClass, nullptr); window;
         window = ::FindWindowExW(nullptr, window, windowClass, nullptr)) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      if (owner == id_) return window;
    }
    if (::WaitForSingleObject(process_, 1) == WAIT_OBJECT_0) return nullptr;
  }
  return nullptr;
}

void Settle() { ::Sleep(150); }

bool WaitUntilIdle(HWND window, DWORD timeoutMs) {
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

void CloseAndWait(StartedProgram& program, HWND window) {
  if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
  program.WaitForExit(30000);
}

void PrintComparison(const char* what, const std::vector<double>& editor, const std::vector<double>& baseline) {
  const Summary e = Summarise(editor), b = Summarise(baseline);
  std::vector<double> ratios;
  for (size_t i = 0; i < editor.size() && i < baseline.size(); ++i)
    if (baseline[i] > 0) ratios.push_back(editor[i] / baseline[i]);
  const Summary r = Summarise(ratios);
  std::printf("%s: editor %.3f s (median %.3f), bare %.3f s (median %.3f), ratio min %.2f median %.2f\n", what, e.min,
              e.median, b.min, b.median, r.min, r.median);
}
