// The least a second instance does to hand a script to the running editor:
// find its window, send it the full path with WM_COPYDATA (which returns once
// the editor has opened it), bring it to the front and end.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr wchar_t kEditorWindowClass[] = L"VelmoraScriptMainWClass";
constexpr ULONG_PTR kOpenFileRequest = 4404;

std::wstring FullPath(const wchar_t* path) {
  DWORD n = ::GetFullPathNameW(path, 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  n = ::GetFullPathNameW(path, n, full.data(), nullptr);
  full.resize(n < full.size() ? n : 0);
  return full;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  HWND editor = ::FindWindowW(kEditorWindowClass, nullptr);
  if (!editor) return 1;
  for (int i = 1; i < __argc; ++i) {
    const std::wstring path = FullPath(__wargv[i]);
    COPYDATASTRUCT data{};
    data.dwData = kOpenFileRequest;
    data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(path.c_str());
    ::SendMessageW(editor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  }
  if (::IsIconic(editor)) ::ShowWindow(editor, SW_RESTORE);
  ::SetForegroundWindow(editor);
  return 0;
}
