#include "api/function_list.h"

#include <commctrl.h>

#include "app/main_window.h"
#include "documents/pages.h"
#include "documents/scintilla_editor.h"

namespace {

constexpr std::string_view kDefinitionStart = "function ";
// The bare event hook is a declaration the engine fills in, not a function
// the user can go to.
constexpr std::string_view kBareEventHook = "Event";
constexpr UINT_PTR kArrowKeySubclassId = 1;

LRESULT CALLBACK FunctionListKeys(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == WM_KEYDOWN && (wParam == VK_DOWN || wParam == VK_UP) &&
      !::SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) {
    ::SendMessageW(window, CB_SHOWDROPDOWN, TRUE, 0);
  }
  if (message == WM_NCDESTROY) ::RemoveWindowSubclass(window, FunctionListKeys, kArrowKeySubclassId);
  return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

std::vector<FunctionDefinition> FindFunctionDefinitions(std::string_view text) {
  std::vector<FunctionDefinition> definitions;
  int line = 0;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    // Only lines followed by a line end are examined.
    if (end == std::string_view::npos) break;
    const std::string_view content = text.substr(start, end - start);
    if (content.starts_with(kDefinitionStart)) {
      const std::string_view rest = content.substr(kDefinitionStart.size());
      if (rest != kBareEventHook) definitions.push_back({std::string(rest), line});
    }
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    start = end + (crLf ? 2 : 1);
    ++line;
  }
  return definitions;
}

void RefreshFunctionList(HWND editor) {
  HWND functionList = Main().functionList;
  if (!functionList) return;
  ::SendMessageW(functionList, CB_RESETCONTENT, 0, 0);
  const sptr_t length = editor ? Sci(editor, SCI_GETLENGTH) : 0;
  if (length > 0) {
    // The editor's own buffer, read in place: documents can be very large and
    // this runs on every load and tab switch. It stays valid until the text
    // changes, which nothing here does.
    const auto* text = reinterpret_cast<const char*>(Sci(editor, SCI_GETCHARACTERPOINTER));
    if (text) {
      for (const FunctionDefinition& definition :
           FindFunctionDefinitions(std::string_view(text, static_cast<size_t>(length)))) {
        const LRESULT index =
            ::SendMessageA(functionList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(definition.text.c_str()));
        if (index >= 0) ::SendMessageW(functionList, CB_SETITEMDATA, index, definition.line);
      }
    }
  }
  SyncFunctionList();
}

void OnFunctionListCloseUp() {
  HWND functionList = Main().functionList;
  if (!functionList) return;
  const LRESULT selection = ::SendMessageW(functionList, CB_GETCURSEL, 0, 0);
  const LRESULT line = ::SendMessageW(functionList, CB_GETITEMDATA, selection, 0);
  if (selection == CB_ERR || line == CB_ERR) return;
  EditorPage* page = CurrentPage();
  if (!page || !page->editor) return;
  FocusCurrentEditor();
  Sci(page->editor, SCI_GOTOLINE, line);
  Sci(page->editor, SCI_LINESCROLL, 0, line - Sci(page->editor, SCI_GETFIRSTVISIBLELINE));
}

void FocusFunctionList() {
  if (Main().functionList) ::SetFocus(Main().functionList);
}

void SubclassFunctionList(HWND functionList) {
  ::SetWindowSubclass(functionList, FunctionListKeys, kArrowKeySubclassId, 0);
}
