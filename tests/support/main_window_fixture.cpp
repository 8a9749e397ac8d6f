#include "support/main_window_fixture.h"

#include <commctrl.h>

#include <Scintilla.h>

#include "app/main_window.h"
#include "base/process_state.h"
#include "app/startup.h"
#include "config/settings_store.h"
#include "documents/pages.h"
#include "support/editor_messages.h"
#include "resources/resource_ids.h"

namespace {
HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

}  // namespace

bool RegisterWindowClasses() {
  static const bool registered = [] {
    Scintilla_RegisterClasses(Instance());
    return RegisterMainClass(Instance());
  }();
  return registered;
}

void MainWindowFixture::SetUp() {
  ASSERT_TRUE(RegisterWindowClasses());
  Process().instance = Instance();
  Process().closing = false;
  // As at start-up, the settings file is complete before the window exists.
  FillMissingSettings();
  HMENU placeholder = ::LoadMenuW(Instance(), MAKEINTRESOURCEW(IDR_MAIN_MENU));
  window_ = ::CreateWindowExW(0, kMainWindowClass, L"Test", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, placeholder,
                              Instance(), nullptr);
  ASSERT_NE(window_, nullptr);
  Process().mainWindow = window_;
  InstallMenuBar(window_);
}

void MainWindowFixture::TearDown() {
  if (window_ && ::IsWindow(window_)) {
    Process().closing = true;
    ::DestroyWindow(window_);
  }
  // The destruction handling ends the message loop; this test has none.
  MSG quit;
  while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  // Their editors went with the main window.
  while (EditorPage* page = FirstPage()) delete page;
  Process().closing = false;
  Process().mainWindow = nullptr;
  window_ = nullptr;
}

LRESULT MainWindowFixture::SendCommand(UINT id, LPARAM lParam, UINT notifyCode) const {
  return ::SendMessageW(window_, WM_COMMAND, MAKEWPARAM(id, notifyCode), lParam);
}

EditorPage* MainWindowFixture::AddPage(const std::optional<std::wstring>& path) const {
  return AddLoadedPage({}, path);
}

EditorPage* MainWindowFixture::AddLoadedPage(std::string_view text, const std::optional<std::wstring>& path) const {
  EditorPage* page = CreatePage(path);
  if (!page) return nullptr;
  const std::string terminated(text);
  ::SendMessageW(page->editor, SCI_SETTEXT, 0, reinterpret_cast<LPARAM>(terminated.c_str()));
  ResetDocumentState(*page);
  return page;
}

void MainWindowFixture::DiscardPage(int tab) {
  EditorPage* page = PageOfTab(tab);
  ASSERT_NE(page, nullptr) << "no page at tab " << tab;
  ::DiscardPage(tab, page);
}

void MainWindowFixture::Type(const EditorPage& page, const char* text) {
  ::SendMessageW(page.editor, SCI_ADDTEXT, strlen(text), reinterpret_cast<LPARAM>(text));
}

std::wstring MainWindowFixture::TabLabel(int index) {
  wchar_t label[260] = {};
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = label;
  item.cchTextMax = 260;
  ::SendMessageW(Pages().tabControl, TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
  return label;
}

std::string MainWindowFixture::EditorText(HWND editor) { return EditorTextOf(editor); }

UINT MainWindowFixture::MenuState(UINT id) const { return ::GetMenuState(::GetMenu(window_), id, MF_BYCOMMAND); }
