#include "support/main_window_process.h"

#include <commctrl.h>

#include <Scintilla.h>

#include "app/main_window.h"
#include "app/startup.h"
#include "base/handles.h"
#include "base/process_state.h"
#include "config/settings_store.h"
#include "documents/pages.h"
#include "resources/resource_ids.h"

bool PrepareMainWindowProcess(const std::wstring& settingsPath) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  Process().instance = instance;
  Scintilla_RegisterClasses(instance);
  if (!RegisterMainClass(instance)) return false;
  SetSettingsPath(settingsPath);
  FillMissingSettings();
  return true;
}

HWND CreateMainWindow() {
  HINSTANCE instance = Process().instance;
  UniqueMenu menu(::LoadMenuW(instance, MAKEINTRESOURCEW(IDR_MAIN_MENU)));
  HWND window = ::CreateWindowExW(0, kMainWindowClass, L"benchmark", WS_OVERLAPPEDWINDOW, 0, 0, 1000, 800, nullptr,
                                  menu.get(), instance, nullptr);
  if (!window) return nullptr;
  menu.release();  // the window owns it now
  Process().mainWindow = window;
  InstallMenuBar(window);
  return window;
}

void DestroyMainWindow(HWND window) {
  Process().closing = true;
  ::DestroyWindow(window);
  PumpQueued();
  MSG quit;
  while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  while (EditorPage* page = FirstPage()) delete page;
  Process().closing = false;
  Process().mainWindow = nullptr;
}

void PumpQueued() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}
