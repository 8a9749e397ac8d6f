// The operations on editor pages and their tabs.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>

#include "app/handles.h"

#include "documents/editor_page.h"

EditorPage* CurrentPage();
EditorPage* PageOfTab(int index);
int TabCount();
// The tab that carries the page, or -1.
int TabOfPage(const EditorPage* page);
// The page whose editor is the given window, or none.
EditorPage* PageOfEditor(HWND editor);
LRESULT SendToCurrentEditor(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
bool IsEditorFocused();
void FocusCurrentEditor();

// Creates a page with its editor in the given rectangle and makes it current.
HWND CreatePage(HWND parent, const RECT& rectangle, const std::optional<std::wstring>& path);
// A freshly filled editor: undo on and empty, at its save point, caret at 0.
void ResetDocumentState(HWND editor);
// New "Untitled" page (command New, and start-up).
void CreateUntitledPage();
void SetPagePath(EditorPage& page, const std::wstring& path);

void SelectTab(int index);
void OnTabSelectionChange();
void CycleTab(bool backwards);
// The tab that Ctrl+Tab (forwards) or Ctrl+Shift+Tab selects; -1 with no tabs.
int CycledTabIndex(int current, int count, bool backwards);
void UpdateTabLabel();
void UpdateTabLabelAt(int index);
// Writes a tab's label as given.
void SetTabText(int index, const std::wstring& text);
// A tab's label as shown, read into room for `capacity` characters with the
// terminator; empty when the tab does not exist.
std::wstring TabText(int index, size_t capacity);
void UpdateMenuState(EditorPage* page = nullptr);
void UpdateStatusBar();
void SyncFunctionList();
// Which function-list entry belongs to the caret line (counted from 1), given
// the zero-based definition lines of the entries in increasing order: the
// entry to select (-1 clears the selection), or none to keep the selection.
std::optional<int> FunctionListSelection(std::span<const long long> definitionLines, long long caretLine);
void OnEditorNotify(const NMHDR& header);

// WM_NOTIFY from the tab controls: tooltips and the tab context menu.
void OnTabTooltip(NMTTDISPINFOW& info);
void OnTabRightClick();
void ShowTabMenu(int x, int y, const std::wstring& label);
UniqueMenu BuildTabMenu(const std::wstring& label);

int ClosePage();  // acts on the tab context menu's tab; 0 when cancelled
void CloseOtherPages();
