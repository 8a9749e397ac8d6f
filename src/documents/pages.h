// The operations on editor pages and their tabs.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "documents/editor_page.h"
#include "documents/page_host.h"

EditorPage* CurrentPage();
EditorPage* PageOfTab(int index);
int TabCount();
// The tab that carries the page, or -1.
int TabOfPage(const EditorPage* page);
// The page whose editor is the given window, or none.
EditorPage* PageOfEditor(HWND editor);
// A message for the current editor, or 0 when there is none.
LRESULT SendToCurrentEditor(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool IsEditorFocused();
void FocusCurrentEditor();

// Creates a page with its editor in the host's layout rectangle, appends its
// tab and makes it current. None when the editor or its tab cannot be made.
EditorPage* CreatePage(const std::optional<std::wstring>& path);
// A freshly filled page: undo on and empty, at its save point, caret at 0.
void ResetDocumentState(EditorPage& page);
// New "Untitled" page (command New, and start-up).
EditorPage* CreateUntitledPage();
void SetPagePath(EditorPage& page, const std::wstring& path);

void SelectTab(int index);
void OnTabSelectionChange();
// Ctrl+Tab (forwards) and Ctrl+Shift+Tab, wrapping at both ends.
void CycleTab(bool backwards);
// Writes the page's label (name and modified mark) to its tab and to its
// editor's caption, which is what a screen reader names the editor by.
void RelabelTab(int index);
void RelabelCurrentTab();
// A tab's label as shown, read into room for `capacity` characters with the
// terminator; empty when the tab does not exist.
std::wstring TabText(int index, size_t capacity);

// Notifications of the editor windows (WM_NOTIFY from a "Scintilla" window).
void OnEditorNotify(const NMHDR& header);

// Removes a page whatever its state: its tab (when it has one), its editor
// window and the page itself. No prompt; nothing else is selected.
void DiscardPage(int tab, EditorPage* page);
