#include "documents/editor_page.h"

#include "app/text_helpers.h"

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

EditorPage::~EditorPage() {
  if (popupList) ::DestroyWindow(popupList);
  if (tipWindow) ::DestroyWindow(tipWindow);
  popupList = nullptr;
  tipWindow = nullptr;
  editor = nullptr;
}

std::wstring PageName(const EditorPage& page) {
  if (!page.path) return L"Untitled";
  return std::wstring(FileNameOf(*page.path));
}
