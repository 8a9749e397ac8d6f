#include "documents/editor_page.h"

#include "base/text_helpers.h"

namespace {
// The tracking tool's text until the call tips point it at their own.
wchar_t emptyTipText[] = L"";
}  // namespace

List*& PageListHead() {
  static List* head = nullptr;
  return head;
}

EditorPage::EditorPage() : List(&PageListHead()) {
  tipWindow = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  tipInfo.cbSize = sizeof(tipInfo);
  tipInfo.uFlags = TTF_TRACK;
  tipInfo.lpszText = emptyTipText;
  if (tipWindow) ::SendMessageW(tipWindow, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tipInfo));
}

void EditorPage::AttachEditor(HWND window) {
  editor = window;
  sci = Editor(window);
}

EditorPage::~EditorPage() {
  if (popupList) ::DestroyWindow(popupList);
  if (tipWindow) ::DestroyWindow(tipWindow);
  popupList = nullptr;
  tipWindow = nullptr;
  AttachEditor(nullptr);
}

std::wstring PageName(const EditorPage& page) {
  if (!page.path) return L"Untitled";
  return std::wstring(FileNameOf(*page.path));
}

std::wstring PageLabel(const EditorPage& page) { return page.modified ? PageName(page) + L" *" : PageName(page); }
