// UM_INSERTTEXT: the program asks its main window to insert a text at the
// caret of the current page. lParam points into the sender's memory, so the
// window acts on the message only while this program's own SendInsertText
// sends it on the window's thread: a message posted, or sent from another
// thread or process, is ignored.
#pragma once

#include <windows.h>

// Sends the text to the window, which must belong to the calling thread;
// 0 when it does not.
LRESULT SendInsertText(HWND mainWindow, const wchar_t* text);
// True while SendInsertText is sending on this thread.
bool IsSendingInsertText();
