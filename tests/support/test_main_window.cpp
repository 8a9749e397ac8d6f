#include "support/test_main_window.h"

#include <commctrl.h>

#include <Scintilla.h>

#include "app/main_window.h"
#include "documents/editor_page.h"
#include "documents/pages.h"
#include "documents/scintilla_editor.h"
#include "resources/resource_ids.h"

namespace {

constexpr wchar_t kTestMainClass[] = L"TestMainWindowClass";

LRESULT CALLBACK TestMainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY || message == WM_COMMAND) return MainWndProc(window, message, wParam, lParam);
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// The menu bar as the localised build leaves it: the resource's plain View
// item is not part of it, so the Window menu is the fifth item.
HMENU CreateTestMenuBar() {
  HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_MAIN_MENU));
  if (menu) ::DeleteMenu(menu, CMD_VIEW, MF_BYCOMMAND);
  return menu;
}

}  // namespace

void RegisterEditorClasses() {
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&controls);
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    Scintilla_RegisterClasses(instance);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = TestMainProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kTestMainClass;
    return ::RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

TestMainWindow::TestMainWindow() {
  RegisterEditorClasses();
  window_ = ::CreateWindowExW(0, kTestMainClass, L"Test", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                              CreateTestMenuBar(), ::GetModuleHandleW(nullptr), nullptr);
  if (window_) CreateMainChildren(window_);
}

TestMainWindow::~TestMainWindow() {
  if (Main().tabControl) ::SendMessageW(Main().tabControl, TCM_DELETEALLITEMS, 0, 0);
  while (EditorPage* page = FirstPage()) {
    if (page->editor) ::DestroyWindow(page->editor);
    delete page;
  }
  Main() = MainWindow{};
  if (window_) ::DestroyWindow(window_);
}

HWND TestMainWindow::AddPage(std::string_view text, const std::optional<std::wstring>& path) {
  HWND editor = CreatePage(Main().window, Main().layoutRect, path);
  if (!editor) return nullptr;
  const std::string copy(text);
  Sci(editor, SCI_SETTEXT, 0, reinterpret_cast<sptr_t>(copy.c_str()));
  ResetDocumentState(editor);
  return editor;
}
