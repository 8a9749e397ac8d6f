#include "scripting/script_reload.h"

#include "scripting/output_report.h"
#include "scripting/test_client.h"

ReloadAnswer AskReaderToReload(const std::wstring& path) {
  HWND reader = ::FindWindowW(kReaderWindowClass, nullptr);
  if (!reader) return ReloadAnswer::NoReader;
  COPYDATASTRUCT data{};
  data.dwData = kReloadRequestCode;
  data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(path.c_str());
  DWORD_PTR answer = 0;
  if (!::SendMessageTimeoutW(reader, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                             kReloadTimeoutMs, &answer)) {
    return ReloadAnswer::TimedOut;
  }
  return answer != 0 ? ReloadAnswer::Reloaded : ReloadAnswer::NotReloaded;
}

void ReloadScript(const std::wstring& path) {
  if (IsTestClientMode()) {
    TestClientReloadScript(path);
    return;
  }
  // Fixed texts: no language file changes them.
  switch (AskReaderToReload(path)) {
    case ReloadAnswer::NoReader:
      ReportOutput(L"Couldn't connect to Velmora screenreader.\n");
      break;
    case ReloadAnswer::TimedOut:
      ReportOutput(L"Refresh request timed out.\n");
      break;
    case ReloadAnswer::Reloaded:
      ReportOutput(L"Reloaded %s OK.\n", path);
      break;
    case ReloadAnswer::NotReloaded:
      ReportOutput(L"Couldn't reload %s.\n", path);
      break;
  }
}
