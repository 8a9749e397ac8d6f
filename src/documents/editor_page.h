// One open script: its editor window, its modified flag, its call-tip window
// and completion list, and its file path.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/scintilla_editor.h"
#include "documents/list.h"

// What a page holds, which decides how it is saved and which tools apply.
enum class PageContent {
  Script,            // a script's bytes, as they are on disk
  Settings,          // an 8-bit ".ini" file: editable bytes, coloured as settings
  ReadOnlySettings,  // a UTF-16 ".ini" file shown read-only as UTF-8
};

class EditorPage : public List {
 public:
  EditorPage();  // linked in at the head of the page list
  ~EditorPage() override;

  // Binds the page to its editor window (none to forget it); every call the
  // program makes to the editor then goes through `sci`.
  void AttachEditor(HWND window);

  HWND editor = nullptr;             // destroyed by whoever deletes the page, before deleting it
  Editor sci;                        // typed calls to `editor`
  int32_t modified = 1;              // 1 while the text differs from the last save point
  HWND tipWindow = nullptr;          // tracking tooltip for call tips, owned
  RECT tipRect{};                    // screen rectangle of the shown tip, zero while hidden
  HWND popupList = nullptr;          // completion list, owned once created
  std::optional<std::wstring> path;  // none for an "Untitled" page
  TOOLINFOW tipInfo{};
  PageContent content = PageContent::Script;

  EditorPage* NextPage() const { return static_cast<EditorPage*>(next); }
};

// Head of the list of every open page; new pages go to its head.
List*& PageListHead();
inline EditorPage* FirstPage() { return static_cast<EditorPage*>(PageListHead()); }

// The name of a page: the text after the last backslash of its path, or
// "Untitled".
std::wstring PageName(const EditorPage& page);
// Its tab label: the name, with " *" while the page is modified.
std::wstring PageLabel(const EditorPage& page);
