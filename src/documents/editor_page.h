// One open script: its editor window, its modified flag, its call-tip window
// and completion list, and its file path.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "documents/list.h"

class EditorPage : public List {
 public:
  EditorPage();   // linked in at the head of the page list
  ~EditorPage() override;

  HWND editor = nullptr;       // destroyed by whoever deletes the page, before deleting it
  int32_t modified = 1;        // 1 while the text differs from the last save point
  HWND tipWindow = nullptr;    // tracking tooltip for call tips, owned
  RECT tipRect{};              // screen rectangle of the shown tip, zero while hidden
  HWND popupList = nullptr;    // completion list, owned once created
  std::optional<std::wstring> path;   // none for an "Untitled" page
  TOOLINFOW tipInfo{};

  EditorPage* NextPage() const { return static_cast<EditorPage*>(next); }
};

// Head of the list of every open page; new pages go to its head.
List*& PageListHead();
inline EditorPage* FirstPage() { return static_cast<EditorPage*>(PageListHead()); }

// The label of a page: the text after the last backslash of its path, or
// "Untitled".
std::wstring PageName(const EditorPage& page);
