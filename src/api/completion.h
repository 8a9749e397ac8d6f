// Member lists, constant lists and call tips in the editors, drawn from the
// API database.
//
// Every editor window gets the editor subclass procedure when its page is
// created: it watches keys, characters and the focus for the lists and tips,
// drops control characters and opens the editor context menu. The lists are
// popup list boxes that never take the activation; what they select and what a
// tip shows is announced to screen readers through WinEvents.
#pragma once

#include <windows.h>

class EditorPage;
class PageListener;

// Installs the editor subclass on each new page.
PageListener& CompletionPageListener();

// The editor context menu, shown by the shell's editing tools at a screen
// point. Until one is installed the editor's own menu is left to it.
using EditorContextMenuHandler = void (*)(EditorPage& page, POINT screenPoint);
void SetEditorContextMenuHandler(EditorContextMenuHandler handler);

// Which completion started last; decides what a key release refreshes.
enum class CompletionMode { None = 0, MemberList = 1, CallTip = 2, ConstantList = 3 };
CompletionMode LastCompletionMode();

// These act on the current page and do nothing without one, or while the main
// window closes.
void ShowMemberList();
void ShowConstantList();  // command 40222 (Ctrl+F2)
void ShowCallTip();
void HideCallTip();
void ClosePopupList();
void AcceptCompletion();

// Closes the list of every page (their entries point into the database).
void CloseEveryPopupList();

// The key release that refreshes an open list.
bool IsWordKey(unsigned virtualKey);

// Installs or removes the subclass on one editor (tests and benchmarks
// compare an editor with and without it).
void AttachCompletion(EditorPage& page);
void DetachCompletion(EditorPage& page);
