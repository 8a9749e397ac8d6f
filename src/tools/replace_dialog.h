// Ctrl+H: the Replace dialog, made once and then hidden and shown again.
#pragma once

#include <windows.h>

class EditorPage;

// Opens the Replace dialog for the current page (nothing without one); an
// existing one comes back as it was, with the focus in its first box. Either
// way the current page becomes the page it works on.
void OpenReplaceDialog();
// The Replace dialog, shown or hidden, or none.
HWND ReplaceDialogWindow();
// The page its buttons work on, or none once that page has been closed.
EditorPage* ReplaceDialogTarget();
// The page is going: the dialog's buttons do nothing until it is opened
// for another page.
void ForgetReplaceTarget(const EditorPage& page);
