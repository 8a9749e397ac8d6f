#include "desktop/help.h"

#include <htmlhelp.h>

#include <cwchar>
#include <utility>

#include "base/handles.h"
#include "base/process_state.h"
#include "base/text_format.h"
#include "base/text_helpers.h"
#include "tools/word_at_caret.h"

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

constexpr long kHomeTopic = 1078;
// How long the index is given to show its keyword before Enter is pressed.
constexpr DWORD kIndexSettleMs = 100;

struct HelpState {
  std::wstring path;
  UniqueModule library;
  HtmlHelpFunction htmlHelp = nullptr;
  HWND helpWindow = nullptr;  // the help window last obtained from the library
};

HelpState& Help() {
  static HelpState state;
  return state;
}

HWND CallHelp(HWND owner, UINT command, DWORD_PTR data) {
  HelpState& help = Help();
  return help.htmlHelp(owner, help.path.c_str(), command, data);
}

// The window type the help is shown in: three panes with the navigation tabs
// on top, over the whole work area, with the usual buttons. Its strings must
// live until the library has taken them.
struct WindowType {
  std::wstring toc, index, home;
  HH_WINTYPE type{};
};

void FillWindowType(WindowType& window) {
  const HelpState& help = Help();
  window.toc = FormatWide(L"%s::/toc.hhc", help.path).value_or(L"");
  window.index = FormatWide(L"%s::/index.hhk", help.path).value_or(L"");
  window.home = FormatWide(L"%s::/%ld.htm", help.path, kHomeTopic).value_or(L"");
  HH_WINTYPE& type = window.type;
  type.cbStruct = sizeof type;
  type.fUniCodeStrings = TRUE;
  type.pszType = L"BODY";
  type.fsValidMembers = HHWIN_PARAM_PROPERTIES | HHWIN_PARAM_RECT | HHWIN_PARAM_TB_FLAGS | HHWIN_PARAM_TABPOS;
  type.fsWinProperties = HHWIN_PROP_TRI_PANE | HHWIN_PROP_AUTO_SYNC | HHWIN_PROP_TAB_SEARCH | HHWIN_PROP_TAB_FAVORITES;
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &type.rcWindowPos, 0);
  type.hwndHelp = help.helpWindow;
  type.pszToc = window.toc.c_str();
  type.pszIndex = window.index.c_str();
  type.pszFile = help.path.c_str();
  type.pszHome = window.home.c_str();
  type.fsToolBarFlags =
      HHWIN_BUTTON_BACK | HHWIN_BUTTON_FORWARD | HHWIN_BUTTON_HOME | HHWIN_BUTTON_OPTIONS | HHWIN_BUTTON_PRINT;
  type.tabpos = HHWIN_NAVTAB_TOP;
}

void PressEnter() {
  INPUT keys[2]{};
  keys[0].type = keys[1].type = INPUT_KEYBOARD;
  keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ::SendInput(2, keys, sizeof(INPUT));
}

}  // namespace

std::wstring ChooseHelpPath(const std::wstring& exeFolder, bool isVistaOrLater, const std::wstring& commonAppDataFolder,
                            const std::function<bool(const std::wstring&)>& isExistingFile) {
  std::optional<std::wstring> candidate;
  if (isVistaOrLater) {
    const size_t leafStart = exeFolder.rfind(L'\\');
    if (leafStart != std::wstring::npos) {
      const std::wstring_view leaf = std::wstring_view(exeFolder).substr(leafStart);
      candidate = FormatWide(L"%s\\Velmora%s\\Language\\%s", commonAppDataFolder, leaf, kHelpFileName);
    }
  } else {
    candidate = FormatWide(L"%s\\Language\\%s", exeFolder, kHelpFileName);
  }
  if (candidate && isExistingFile(*candidate)) return *candidate;
  return FormatWide(L"%s\\%s", exeFolder, kHelpFileName).value_or(kHelpFileName);
}

std::wstring LocateHelpFile(const std::wstring& exeFolder, bool isVistaOrLater,
                            const std::wstring& commonAppDataFolder) {
  return ChooseHelpPath(exeFolder, isVistaOrLater, commonAppDataFolder, IsExistingFile);
}

void InitHelp(const std::wstring& path) {
  HelpState& help = Help();
  help.path = path;
  if (help.library) return;
  UniqueModule library(::LoadLibraryW(L"hhctrl.ocx"));
  if (!library) return;
  auto htmlHelp = reinterpret_cast<HtmlHelpFunction>(::GetProcAddress(library.get(), "HtmlHelpW"));
  if (!htmlHelp) return;  // the library goes again: help is there with both or not at all
  help.library = std::move(library);
  help.htmlHelp = htmlHelp;
}

bool IsHelpAvailable() { return Help().htmlHelp && !Help().path.empty(); }

void ShowHelp(HWND owner, HelpKind kind, const std::optional<std::wstring>& keyword) {
  if (!IsHelpAvailable()) return;
  HelpState& help = Help();
  WindowType window;
  FillWindowType(window);
  help.helpWindow = CallHelp(owner, HH_SET_WIN_TYPE, reinterpret_cast<DWORD_PTR>(&window.type));

  HWND shown = nullptr;
  switch (kind) {
    case HelpKind::Search: {
      HH_FTS_QUERY query{};
      query.cbStruct = sizeof query;
      shown = CallHelp(nullptr, HH_DISPLAY_SEARCH, reinterpret_cast<DWORD_PTR>(&query));
      break;
    }
    case HelpKind::Index:
      shown = CallHelp(nullptr, HH_DISPLAY_INDEX, reinterpret_cast<DWORD_PTR>(keyword ? keyword->c_str() : nullptr));
      // The index has selected the keyword's entry; Enter opens its topic.
      // The key goes to whatever is in front, so it is pressed only when that
      // is the help window: never into another program or a message box.
      ::Sleep(kIndexSettleMs);
      if (IsOwnHelpWindow(::GetForegroundWindow())) PressEnter();
      break;
    case HelpKind::Contents:
      shown = CallHelp(nullptr, HH_DISPLAY_TOC, 0);
      break;
  }
  if (!help.helpWindow) help.helpWindow = shown;
}

std::optional<std::wstring> HelpIndexKeyword(Editor& editor) {
  if (IsClosing()) return std::nullopt;
  if (editor.SelectionEnd() > editor.SelectionStart()) return WideFromAnsi(editor.GetSelText());
  std::optional<std::string> word = WordAtCaret(editor);
  if (!word) return std::nullopt;
  // The word at the caret runs to the end of its line, line end included;
  // the index's keyword box holds one line, and a keyword ending in CR LF
  // would find nothing.
  while (!word->empty() && (word->back() == '\n' || word->back() == '\r')) word->pop_back();
  if (word->empty()) return std::nullopt;
  return WideFromAnsi(*word);
}

bool IsOwnHelpWindow(HWND window) {
  if (!window) return false;
  wchar_t className[12] = {};
  if (!::GetClassNameW(window, className, 12) || std::wcscmp(className, kHelpWindowClass) != 0) return false;
  DWORD process = 0;
  return ::GetWindowThreadProcessId(window, &process) && process == ::GetCurrentProcessId();
}

void CloseHelpWindow() {
  HelpState& help = Help();
  // The user may have closed the help long ago, and the handle may now name
  // another window, even one of another program.
  if (help.library && IsOwnHelpWindow(help.helpWindow)) ::PostMessageW(help.helpWindow, WM_CLOSE, 0, 0);
  help.helpWindow = nullptr;
}

void UnloadHelp() {
  HelpState& help = Help();
  help.htmlHelp = nullptr;
  help.library.reset();
  help.path.clear();
}
